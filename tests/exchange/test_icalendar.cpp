/*
 * Exports timetables of tutors and rooms as iCalendar files and reads them back with an
 * independent parser. The fixture builds two lessons, a holiday week, a single holiday and three
 * room blocks of different types; each test then exports a date range and compares one printed
 * line per event. Some checks look at the raw bytes instead, because the parser undoes folding and
 * escaping. Model and settings are shared within a test, so later exports see the changes made
 * before them.
 */
#include <gtest/gtest.h>

#include "csvfixture.h"
#include "exchange/icalendar.h"
#include "model/reservations.h"
#include "platform/sys.h"
#include "support/testsupport.h"

using vt::test::CsvModelTest;

namespace {

// Reads a file with the icalendar package of Debian (python3-icalendar) and prints one line per event:
// start|end|summary|description|has uid and dtstamp.
const char* kParser = R"(
import sys, icalendar
cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())
print('PRODID=' + str(cal.get('PRODID')))
for e in cal.walk('VEVENT'):
    d = e.get('DESCRIPTION')
    ok = 'UID' in e and 'DTSTAMP' in e
    print('%s|%s|%s|%s|%s' % (e.decoded('DTSTART').strftime('%Y%m%dT%H%M'), e.decoded('DTEND').strftime('%H%M'),
                             str(e.get('SUMMARY')), '' if d is None else str(d), 'ok' if ok else 'missing'))
)";

class ICalTest : public CsvModelTest {
protected:
    void SetUp() override
    {
        CsvModelTest::SetUp();
        vt::test::writeFile(out.file("parse.py"), kParser);
        const int c = b.course("Optics, I", {br1});
        const int tp = b.turnPart(b.turn(b.coursePart(c, lecture), {t1}), {g1, g2});
        const int c2 = b.course("Waves", {br1});
        const int tp2 = b.turnPart(b.turn(b.coursePart(c2, tutorial), {t2}), {g1});
        // Monday 08:00-10:00 in weeks 1 to 3; week 2 is marked as a holiday
        // week and Monday 15.9.2025 (week 3) is a holiday of the project.
        l1 = b.lesson(c, tp, r1, 0, 0, 2, 1, 3);
        GetScheduleById(l1)->week_flags[2] = 'H';
        AddToIntList(&P().holidayDays, 15);
        AddToIntList(&P().holidayMonths, 9);
        // Tuesday 09:00-11:00 in every week, in the same room.
        b.lesson(c2, tp2, r1, 1, 1, 2, 1, 52);
        // Adds a block for the first room and first tutor in week 1. Start 1 and length 1 give
        // 09:00 to 10:00, and days count from Monday as 0, so days 2 to 3 are 3 and 4 September.
        auto block = [&](int type, const char* note, int fromDay, int toDay) {
            const int id = b.reservation({r1}, {t1}, {}, 1, 1);
            Reservation* r = GetReservationById(&P().reservationMap, id);
            r->type = type;
            r->note = note;
            r->fromDay = fromDay;
            r->toDay = toDay;
            r->start = 1;
            r->duration = 1;
        };
        block(4, "Meeting\r\nroom, a;b", 2, 3);
        block(5, "Own time", 4, 4);
        block(1, "Closed", 4, 4);
    }
    std::vector<std::string> parse(const std::string& path)
    {
        vt::sys::RunOptions o;
        o.captureOutput = true;
        o.timeout = std::chrono::milliseconds(20000);
        auto r = vt::sys::runProgram({"/usr/bin/python3", out.file("parse.py"), path}, o);
        // A non-fatal check, since the fatal ones return without a value and cannot be used in a
        // function that returns the lines. On failure the parser's output is shown.
        EXPECT_TRUE(r.ok()) << r.output << r.error;
        std::vector<std::string> lines;
        size_t pos = 0;
        while (pos < r.output.size()) {
            size_t e = r.output.find('\n', pos);
            // Output that lacks a final line break still gives its last line; pos then passes the
            // end and the loop stops.
            if (e == std::string::npos) e = r.output.size();
            lines.push_back(r.output.substr(pos, e - pos));
            pos = e + 1;
        }
        return lines;
    }
    int l1 = 0;
    // Three full weeks, from Monday 1 September to Sunday 21 September, so week 1 of the timetable
    // begins on the first day.
    const CalendarDate first{1, 9, 2025}, last{21, 9, 2025};
};

}  // namespace

TEST_F(ICalTest, TutorCalendarSkipsHolidaysAndKeepsOwnBlocks)
{
    const std::string path = out.file("tutor.ics");
    // Of the three Mondays only 1 September is left: the 8th is in the marked week and the 15th is
    // a holiday. Of the blocks, only the one of type 4 belongs in the tutor's calendar. The line
    // break in its note comes back as a space and a semicolon.
    ASSERT_EQ(0, runExportICAL(path, first, last, t1));
    EXPECT_EQ((std::vector<std::string>{
                  "PRODID=VESK TIMETABLE - Ana Novak",
                  "20250901T0800|1000|QMZ: Optics, I, R1|P_Lecture, G1, G2|ok",
                  "20250903T0900|1000|QMZ: Meeting ;room, a;b||ok",
                  "20250904T0900|1000|QMZ: Meeting ;room, a;b||ok",
              }),
              parse(path));

    // Folded at 75 octets, CRLF everywhere, commas of values escaped.
    const std::string text = vt::test::readFile(path);
    size_t pos = 0;
    while (pos < text.size()) {
        size_t e = text.find("\r\n", pos);
        ASSERT_NE(std::string::npos, e);
        // The 75 octets do not include the line break, so the distance to CR LF is compared
        // directly.
        EXPECT_LE(e - pos, 75u);
        // A lone line feed inside a line would mean that not every line ends with CR LF.
        EXPECT_EQ(std::string::npos, text.substr(pos, e - pos).find('\n'));
        pos = e + 2;
    }
    EXPECT_NE(std::string::npos, text.find("SUMMARY:QMZ: Optics\\, I\\, R1\r\n"));

    settings().advancedFlags |= ADV_ICALENDAR_FORMAT_EXEC_TYPE;
    // With the format flag set, the summary holds the name of the execution type and the course
    // moves to the description. As no type has the lesson's id any more, "unknown" is written and
    // the event is kept.
    P().executionTypeList.items[0].id = 999;  // the lecture type is gone
    ASSERT_EQ(0, runExportICAL(path, first, first, t1));
    // Entry 0 is the PRODID line, so the first event is entry 1.
    EXPECT_EQ("20250901T0800|1000|unknown|Optics, I, R1, G1, G2|ok", parse(path).at(1));
}

TEST_F(ICalTest, RoomCalendarHasEveryLessonAndTheTutorsOwnBlocks)
{
    const std::string path = out.file("room.ics");
    // The 0 picks the first room. In nine days the Tuesday lesson falls on the 2nd and the 9th,
    // while Monday the 8th is left out by the week mark. Lessons come before blocks, so the events
    // are not in date order. The block of type 5 shows here, unlike in the tutor's calendar, and
    // type 1 shows in neither.
    ASSERT_EQ(0, runExportICALRoom(path, first, CalendarDate{9, 9, 2025}, 0));
    EXPECT_EQ((std::vector<std::string>{
                  "PRODID=VESK TIMETABLE - R1",
                  "20250901T0800|1000| Optics, I|G1, G2, P_Lecture, Novak|ok",
                  "20250902T0900|1100| Waves|G1, V_Tutorial, Kos|ok",
                  "20250909T0900|1100| Waves|G1, V_Tutorial, Kos|ok",
                  "20250903T0900|1000| Meeting ;room, a;b||ok",
                  "20250904T0900|1000| Meeting ;room, a;b||ok",
                  "20250905T0900|1000| Own time||ok",
              }),
              parse(path));
}

TEST_F(ICalTest, CentralEuropeanTextIsUtf8AndLongLinesFold)
{
    P().roomArray[0].name = "U\xE8ilnica \x8Ai\x9Aka";
    Reservation* r = GetReservationByIndex(&P().reservationMap, 0);
    // Each of these bytes takes two in UTF-8, so the 511 characters that are kept fill 1022 bytes
    // and must fold many times. Reading them back whole shows that no fold spoils a character.
    r->note = std::string(600, '\x9E');
    const std::string path = out.file("room.ics");
    ASSERT_EQ(0, runExportICALRoom(path, first, first, 0));
    const std::vector<std::string> events = parse(path);
    EXPECT_EQ("PRODID=VESK TIMETABLE - U\xC4\x8Dilnica \xC5\xA0i\xC5\xA1ka", events.at(0));
    // The note is cut at 511 characters.
    std::string zz;
    for (int i = 0; i < 511; ++i) zz += "\xC5\xBE";
    EXPECT_EQ("20250903T0900|1000| " + zz + "||ok", events.at(2));
}

TEST_F(ICalTest, AllTutorsAndRoomsGetSafeFileNamesAndFailuresAreCounted)
{
    // Path characters in a name must not lead out of the chosen folder: the dots and slashes go
    // and "etc.ics" remains.
    getTutorById(t2)->name = "../..";
    getTutorById(t2)->surname = "/etc";
    // Same name as the first tutor; the number in brackets keeps the second file from replacing
    // the first.
    b.tutor("Ana", "Novak");
    ICalBatchResult r = exportICALAllTutors(out.path(), first, last);
    EXPECT_EQ(3, r.written);
    EXPECT_TRUE(r.failed.empty());
    EXPECT_TRUE(vt::sys::fileExists(out.file("Ana Novak.ics")));
    EXPECT_TRUE(vt::sys::fileExists(out.file("Ana Novak (3).ics")));
    EXPECT_TRUE(vt::sys::fileExists(out.file("etc.ics")));
    // Nothing usable is left of this name, so the second argument becomes the file name.
    EXPECT_EQ("tutor2.ics", iCalFileName("../..", "tutor2"));
    EXPECT_EQ("a b.ics", iCalFileName("a/b", "x"));

    ICalBatchResult rooms = exportICALAllRooms(out.file("no/such/folder"), first, last);
    EXPECT_EQ(0, rooms.written);
    // Both rooms are tried and counted; the first failure does not end the batch.
    EXPECT_EQ(2u, rooms.failed.size());
    std::string error;
    EXPECT_EQ(-1, runExportICAL(out.file("x.ics"), first, last, 999, &error));
    EXPECT_EQ("no tutor is chosen", error);
}
