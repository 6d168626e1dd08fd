/*
 * Feeds small hand-written XML texts to LoadXmlBytes and checks what comes out: the Project, its
 * header, the LoadReport and the log lines. Many tests go through load(), which wraps a body in a
 * root element and hands back everything the loader filled in; tests of refusals, section choice
 * and saving call LoadXmlBytes themselves. The round-trip tests write a project with
 * ProjectToXmlBytes, read it back and compare. Input text is UTF-8 while the strings in memory are
 * CP1250, so expected values hold single high bytes. A LogCapture has to exist before the load
 * whose messages it is asked about.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "model/course.h"
#include "platform/xml.h"
#include "project/projectfile.h"
#include "project/schoolyear.h"
#include "support/testsupport.h"

using vt::test::FixedClock;
using vt::test::LogCapture;

namespace {

// Everything one load writes to, kept together so that a test can look at the project, the header
// and the report after the call.
struct Loaded {
    Project p;
    // Starts from the current header, the same values that tests compare with when an attribute is
    // ignored or absent.
    ProjectFileHeader h = ProjectFileHeader::current();
    LoadReport r;
    int result = 0;
};

// Wraps the body in a root element behind the creator element and loads it. The default build,
// 2656, lies above the numbers at which BuildNumberRules sees old-file handling; a test of old
// files passes its own creator. Nothing is asserted here, so the caller has to check result
// itself.
std::unique_ptr<Loaded> load(const std::string& body, const std::string& creator = "<creator build=\"2656\"/>")
{
    auto l = std::make_unique<Loaded>();
    l->result = LoadXmlBytes("<root>" + creator + body + "</root>", "t.xml", l->p, l->h, LoadSections{}, &l->r);
    return l;
}

// A course with one turn part (id 5) for lessons to stand on.
const std::string kCourse =
    "<courses><course id=\"1\" name=\"C\" type=\"0\" branches=\"1\"><course_part type=\"1\">"
    "<turn period=\"1-15\"><turn_part id=\"5\" groups=\"\"/></turn></course_part></course></courses>";

// Builds one lesson of course 1 on turn part 5, so the body must also hold kCourse or the turn
// part is not found. Day, slot, duration and weeks come from attrs.
std::string lesson(const std::string& attrs)
{
    return "<schedule course_id=\"1\" turn_part_id=\"5\" room_id=\"0\" " + attrs + "/>";
}

}  // namespace

// The clock of a slot comes from its hour and minute attributes if given, otherwise from the start
// label. Labels are free text, so one that is no time of day still has to leave a usable clock.
TEST(ProjectLoadTest, TimeSlotsFallBackToTheLabelsAndReadBaseTen)
{
    // Slot by slot: a colon and a dot both separate hours from minutes; 25:70 is no time and gives
    // 7:00; the attributes 09 and 08 win over the label 9-05. Read with base detection, 09 and 08
    // would be broken octal numbers, so base ten matters here.
    auto l = load("<timeslots><slot from=\"08:30\" to=\"09:00\"/><slot from=\"8.15\" to=\"9\"/>"
                  "<slot from=\"25:70\" to=\"x\"/><slot from=\"9-05\" to=\"y\" hour=\"09\" minute=\"08\"/>"
                  "<slot from=\"7\" to=\"z\"/></timeslots>");
    ASSERT_EQ(0, l->result) << l->r.error;
    ASSERT_EQ(5, l->p.timeList.count);
    // The label itself stays as written, with its dot; only the clock is worked out from it.
    EXPECT_EQ("8.15", l->p.timeList.startLabels[1]);
    struct Expect {
        int hour, minute;
    } expect[] = {{8, 30}, {8, 15}, {7, 0}, {9, 8}, {7, 0}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(expect[i].hour, l->p.timeSlotClock[i].hour) << i;
        EXPECT_EQ(expect[i].minute, l->p.timeSlotClock[i].minute) << i;
    }
}

// The misc element stands before the timeslots, yet its hour ranges are limited by the number of
// slots. The clamp therefore depends on the slots being known, whatever the order in the file.
TEST(ProjectLoadTest, AtMost96SlotsAndPrimaryHoursClampedToTheDay)
{
    std::string slots;
    for (int i = 0; i < 100; ++i) slots += "<slot from=\"07:00\" to=\"07:30\"/>";
    // The flags value has all 32 bits set, which a signed 32-bit read could not hold.
    auto l = load("<misc primary=\"08-120\" secondary=\"1-09\" flags=\"4294967295\"/><timeslots>" + slots + "</timeslots>");
    ASSERT_EQ(0, l->result);
    EXPECT_EQ(96, l->p.timeList.count);
    EXPECT_EQ(8, l->h.misc.primaryFrom);
    // 120 is brought down to 95, the index of the last of 96 slots.
    EXPECT_EQ(95, l->h.misc.primaryTo);
    EXPECT_EQ(9, l->h.misc.secondaryTo);
    EXPECT_EQ(4294967295u, l->h.misc.settingsFlags);

    // With two slots the last index is 1, so 25 becomes 1. The second shift is not mentioned in
    // the file, but its end is brought down to 1 as well.
    auto few = load("<misc primary=\"2-25\"/><timeslots><slot from=\"a\" to=\"b\"/><slot from=\"c\" to=\"d\"/></timeslots>");
    EXPECT_EQ(1, few->h.misc.primaryTo);
    EXPECT_EQ(1, few->h.misc.secondShiftTo);
}

// Old files list start and end labels separately, and in basic mode each pair spreads over two
// slots. The pair's text goes to the first of the two and the second has an empty label.
TEST(ProjectLoadTest, OldTimeLabelsInBasicMode)
{
    LogCapture log;
    // The third start label is over the limit, and the 10:00 behind it does not become a slot
    // either. What remains is 07:00 to 08:00 and 08:00 to 09:00, doubled to four slots.
    auto l = load("<start_times><t>07:00</t><t>08:00</t><t>this label is too long</t><t>10:00</t></start_times>"
                  "<end_times><t>08:00</t><t>09:00</t><t>10:00</t></end_times>",
                  "<creator build=\"500\" mode=\"basic\"/>");
    ASSERT_EQ(0, l->result);
    EXPECT_TRUE(log.contains("Entering timeslot reading compatibility mode"));
    EXPECT_TRUE(log.contains("time label too long", LOG_INFO));
    ASSERT_EQ(4, l->p.timeList.count);  // two labels read, each filling two slots
    EXPECT_EQ("07:00", l->p.timeList.startLabels[0]);
    EXPECT_EQ("", l->p.timeList.startLabels[1]);
    // Slot 2 is the first half of the second pair, hence 08:00 and not a third label.
    EXPECT_EQ("08:00", l->p.timeList.startLabels[2]);
    EXPECT_EQ("09:00", l->p.timeList.endLabels[2]);
    EXPECT_EQ(8, l->p.timeSlotClock[2].hour);
}

// Dates are written day first, so 6.10. is 6 October, and leading zeros as in 17.01. or 01-15 do
// not change the number.
TEST(ProjectLoadTest, SettingsHolidaysAndRequiredAttributes)
{
    LogCapture log;
    auto l = load("<settings year=\"2025\" winter_semester=\"6.10. - 17.01.\" summer_semester=\"16.2. - 31.5.\" "
                  "org_name=\"Fakulteta \xC4\x8D\" term1_name=\"Zimski\" term1_weeks=\"01-15\" term2_weeks=\"7\"/>"
                  "<holidays><holiday>08.09.</holiday><holiday>25.12.</holiday></holidays>"
                  "<rooms><room name=\"R\" num_of_seats=\"10\"/></rooms>");
    ASSERT_EQ(0, l->result);
    const SchoolYearSettings& s = l->h.schoolYear;
    EXPECT_EQ(2025, s.schoolYear);
    EXPECT_TRUE((Semester{6, 10, 17, 1} == s.winterSemester));
    EXPECT_TRUE((Semester{16, 2, 31, 5} == s.summerSemester));
    // The two UTF-8 bytes C4 8D are one letter, held in CP1250 as the single byte E8.
    EXPECT_EQ("Fakulteta \xE8", s.orgName);
    EXPECT_EQ("Zimski", s.termNames[0]);
    EXPECT_EQ(1, s.termFromWeek[0]);
    EXPECT_EQ(15, s.termToWeek[0]);
    EXPECT_EQ(ProjectFileHeader::current().schoolYear.termToWeek[1], s.termToWeek[1]);  // no '-': ignored
    // Days and months are parallel lists: entry 0 of both is 8 September, entry 1 is 25 December.
    // A change that adds to one must add to the other.
    EXPECT_EQ((IntList{8, 25}), l->p.holidayDays);
    EXPECT_EQ((IntList{9, 12}), l->p.holidayMonths);
    // A missing required attribute is only warned about; the room is still stored and the load
    // still succeeds.
    EXPECT_TRUE(log.contains("Required attribute missing! [element: 'room', attribute: 'id']", LOG_WARNING));
    ASSERT_EQ(1u, l->p.roomArray.size());
    EXPECT_EQ(-1, l->p.roomArray[0].id);  // the cleared value
}

// A missing attribute leaves the value of a cleared record of its kind.
TEST(ProjectLoadTest, RecordsAreReadIntoClearedRecords)
{
    // A seats value of 30 is what a cleared room holds, and hours is the text a cleared tutor has
    // in misc_flags, taken from the hour limit in the header.
    struct Case {
        const char* name;
        std::string body;
        int seats;
        std::string hours;
    };
    // Without a misc element the limit is the one of the current header, so the expected text is
    // computed and not written out as a number.
    const std::string machineHours = std::to_string(ProjectFileHeader::current().misc.maxTutHrs);
    const Case cases[] = {
        {"no seats, no hours", "<rooms><room id=\"1\" name=\"R\"/></rooms><tutors><tutor id=\"1\" name=\"A\" "
         "surname=\"B\"/></tutors>", 30, machineHours},
        {"the file's hour limit", "<misc max_tut_hrs=\"17\"/><rooms><room id=\"1\" name=\"R\"/></rooms>"
         "<tutors><tutor id=\"1\" name=\"A\" surname=\"B\"/></tutors>", 30, "17"},
        {"values given", "<rooms><room id=\"1\" name=\"R\" num_of_seats=\"0\"/></rooms><tutors><tutor id=\"1\" "
         "name=\"A\" surname=\"B\" misc_flags=\"4+2\"/></tutors>", 0, "4+2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        auto l = load(c.body);
        ASSERT_EQ(0, l->result) << l->r.error;
        ASSERT_EQ(1u, l->p.roomArray.size());
        ASSERT_EQ(1u, l->p.tutorArray.size());
        EXPECT_EQ(c.seats, l->p.roomArray[0].num_of_seats);
        EXPECT_EQ(c.hours, l->p.tutorArray[0].misc_flags);
        // Works because no case writes 30 in the file: 30 means the attribute was absent and must
        // be warned about. An explicit 0 is a value like others, so it is kept without a warning.
        EXPECT_EQ(c.seats == 30, log.contains("[element: 'room', attribute: 'num_of_seats']", LOG_WARNING));
    }
}

// A school year or a programme's year count outside a sane range reads as
// the default, with a warning.
TEST(ProjectLoadTest, SchoolYearAndProgrammeYearsOutsideTheirRangesTakeTheDefault)
{
    // Taken from the defaults at run time, so the table holds no fixed year for the replaced
    // values.
    const int thisYear = DefaultSchoolYearSettings().schoolYear;
    // One text goes into both attributes, so a row has two separate answers. 1900 is accepted as a
    // school year but gives 4 as a number of years, while 20 is accepted as years and replaced as
    // a school year.
    struct Case {
        const char* value;
        int year;    // as the school year
        int years;   // as a programme's years
    };
    // The rows sit on both sides of the limits: 1899 and 1900, 9999 and 10000 for the school year,
    // 0 and 1, 20 and 21 for the years. The two extreme values still fit an int, so the atoi calls
    // below are well defined.
    const Case cases[] = {
        {"2147483647", thisYear, 4}, {"-2147483648", thisYear, 4}, {"1899", thisYear, 4}, {"10000", thisYear, 4},
        {"0", thisYear, 4},          {"1900", 1900, 4},            {"9999", 9999, 4},     {"2025", 2025, 4},
        {"1", thisYear, 1},          {"20", thisYear, 20},         {"21", thisYear, 4},   {"9", thisYear, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        LogCapture log;
        auto l = load(std::string("<settings year=\"") + c.value +
                      "\" winter_semester=\"1.10. - 15.1.\" summer_semester=\"15.2. - 31.5.\"/>"
                      "<programs><program id=\"1\" name=\"P\" years=\"" + c.value + "\"/></programs>");
        ASSERT_EQ(0, l->result) << l->r.error;
        EXPECT_EQ(c.year, l->h.schoolYear.schoolYear);
        // Entry 0 is the default programme that the loader supplies, so the programme from the
        // file is entry 1.
        ASSERT_EQ(2u, l->p.programArray.size());
        EXPECT_EQ(c.years, l->p.programArray[1].years);
        // If the expected number differs from the written one, the default was taken, and exactly
        // then a warning must be in the log.
        EXPECT_EQ(c.year != std::atoi(c.value), log.contains("The school year", LOG_WARNING));
        EXPECT_EQ(c.years != std::atoi(c.value), log.contains("Programme 1 has", LOG_WARNING));
    }
}

TEST(ProjectLoadTest, PropertyListsKeepKnownIdsAndPasswordsComeFromTheirAttribute)
{
    PropertyList list;
    for (int id : {2, 5, 9}) {
        Property pr;
        pr.id = id;
        pr.name = "P" + std::to_string(id);
        list.items.push_back(pr);
    }
    struct Case {
        const char* text;
        IntList ids;
    };
    // The result follows the order of the text, not of the property list: from 5,2,7,5,9 the
    // unknown 7 and the second 5 fall out, which leaves 5,2,9. Empty and null text both give an
    // empty list.
    const Case cases[] = {
        {"5,2,7,5,9", {5, 2, 9}}, {"", {}}, {"7,8", {}}, {"9", {9}}, {nullptr, {}},
    };
    // The null case needs its own text in the message, because streaming a null character pointer
    // is not allowed.
    for (const Case& c : cases) EXPECT_EQ(c.ids, propertyStringToIntList(c.text, list)) << (c.text ? c.text : "null");

    vt::xml::Document doc;
    // Three elements for three situations: a password, an empty one, and no attribute. The
    // apostrophe also ends the hex escape; a digit directly behind it would be read as part of the
    // escape.
    ASSERT_TRUE(doc.loadBytes("<r><t password=\"s\xC4\x8D'1\"/><t password=\"\"/><t/></r>"));
    std::string pw = "old";
    EXPECT_EQ(1, ReadPassword(doc.root().childAt(0), pw));
    EXPECT_EQ("s\xE8'1", pw);
    // An empty attribute counts as present: the call returns 1 and overwrites the old password
    // with nothing.
    EXPECT_EQ(1, ReadPassword(doc.root().childAt(1), pw));
    EXPECT_EQ("", pw);
    pw = "kept";
    // Without the attribute the call returns 0 and leaves the string alone, so the caller can tell
    // no password given from an empty one.
    EXPECT_EQ(0, ReadPassword(doc.root().childAt(2), pw));
    EXPECT_EQ("kept", pw);

    // Both as the loader uses them.
    auto l = load("<room_properties><property id=\"3\" name=\"A\"/></room_properties>"
                  "<rooms><room id=\"1\" name=\"R\" num_of_seats=\"5\" room_properties=\"4,3,3\"/></rooms>"
                  "<tutors><tutor id=\"1\" name=\"A\" surname=\"B\" password=\"pw\"/></tutors>");
    ASSERT_EQ(0, l->result);
    // Only property 3 is defined in the file, so 4 is dropped, and the repeated 3 is held once.
    EXPECT_EQ((IntList{3}), l->p.roomArray.at(0).room_properties);
    EXPECT_EQ("pw", l->p.tutorArray.at(0).password);
}

TEST(ProjectLoadTest, BuildNumberRules)
{
    // Group 3 exists and group 99 does not; how the turn part's list treats 99 shows which rule
    // the build number selected.
    const std::string body = "<groups><group id=\"3\" name=\"G\" size=\"1\"/></groups>"
                             "<courses><course id=\"1\" name=\"C\" type=\"0\" branches=\"1\"><course_part type=\"1\">"
                             "<turn><turn_part id=\"5\" groups=\"3,99\"/></turn></course_part></course></courses>";
    // Returns a copy of the group list of the first turn part, reached through the first course,
    // part and turn.
    auto groupsOf = [](Loaded& l) { return l.p.courseMap.at(0)->courseParts.at(0)->turns.at(0)->turnParts.at(0)->groups; };
    auto old = load(body, "<creator build=\"999\"/>");
    // At build 999 ids of undefined groups are removed from the turn part; at build 2420 they stay
    // in the list.
    EXPECT_EQ((IntList{3}), groupsOf(*old));
    EXPECT_TRUE(old->h.misc.settingsFlags & ALLOW_MOBILE_EXPORT);
    auto b2420 = load(body, "<creator build=\"2420\"/>");
    EXPECT_EQ((IntList{3, 99}), groupsOf(*b2420));
    EXPECT_TRUE(b2420->h.misc.settingsFlags & ALLOW_MOBILE_EXPORT);
    // The flags are written as 0 so that the file decides and not a header default. Build 2421
    // leaves that 0 alone, whereas 2420 and 999 end up with mobile export allowed.
    auto b2421 = load(body + "<misc flags=\"0\"/>", "<creator build=\"2421\"/>");
    EXPECT_FALSE(b2421->h.misc.settingsFlags & ALLOW_MOBILE_EXPORT);
    EXPECT_EQ(2421, b2421->h.build);
}

// When an id comes twice the later record takes over, and it stands at its own later place: the
// order is 8, 7 and not 7, 8. Reservations do it the other way round and keep the first.
TEST(ProjectLoadTest, DuplicateStudentsKeepTheLaterOneWithTheEarlierGroups)
{
    auto l = load("<students>"
                  "<student id=\"7\" name=\"A\" surname=\"S\" enrol_num=\"1\" code=\"X\" year=\"1\" group_id=\"4,5\"/>"
                  "<student id=\"8\" name=\"B\" surname=\"S\" enrol_num=\"2\" code=\"X\" year=\"1\" group_id=\"6\"/>"
                  "<student id=\"7\" name=\"C\" surname=\"S\" enrol_num=\"3\" code=\"X\" year=\"2\" group_id=\"\" "
                  "course_id=\"10,11\" course_part_id=\"2\"/>"
                  "</students>");
    ASSERT_EQ(2u, l->p.studentArray.size());
    EXPECT_EQ(8, l->p.studentArray[0].id);
    const Student& s = l->p.studentArray[1];
    EXPECT_EQ(7, s.id);
    EXPECT_EQ("C", s.name);
    // The later record names no groups, so the list 4,5 of the earlier one is carried over to it.
    EXPECT_EQ((IntList{4, 5}), s.groups);
    EXPECT_EQ((IntList{10, 11}), s.courses);
    // Two courses but one course part id: the gap is filled with -1, so that index i of both lists
    // still speaks of the same course.
    EXPECT_EQ((IntList{2, -1}), s.courseTypes);  // kept parallel to the courses
}

// The large block covers weeks 1 to 52, days 0 to 4 and slots 2 to 7; the small one weeks 2 to 3,
// day 1 and slots 3 to 4, so it lies inside in every direction. A different type does not save it,
// but a different note does, and the order of the rooms does not matter.
TEST(ProjectLoadTest, ContainedReservationsForTheSameEntitiesAreDropped)
{
    struct Case {
        const char* name;
        std::string body;
        std::vector<int> kept;
        // Part of the expected warning, or null where no line is looked for. Skipping means the
        // contained block came second and was not stored; deleting means it was stored first and
        // had to go once the larger one was read.
        const char* line;
    } cases[] = {
        {"small after large",
         "<res id=\"1\" type=\"1\" from_week=\"1\" to_week=\"52\" from_day=\"0\" to_day=\"4\" units_in_day=\"2\" "
         "duration=\"6\" rooms=\"3\"/><res id=\"2\" type=\"5\" from_week=\"2\" to_week=\"3\" from_day=\"1\" to_day=\"1\" "
         "units_in_day=\"3\" duration=\"2\" rooms=\"3\"/>",
         {1}, "Reservation 2 is contained in reservation 1 - skipping 2"},
        {"large after small",
         "<res id=\"2\" from_week=\"2\" to_week=\"3\" from_day=\"1\" to_day=\"1\" units_in_day=\"3\" duration=\"2\" "
         "rooms=\"3\"/><res id=\"1\" from_week=\"1\" to_week=\"52\" from_day=\"0\" to_day=\"4\" units_in_day=\"2\" "
         "duration=\"6\" rooms=\"3\"/>",
         {1}, "Reservation 2 is contained in reservation 1 - deleting 2"},
        {"other note",
         "<res id=\"1\" from_week=\"1\" to_week=\"52\" from_day=\"0\" to_day=\"4\" units_in_day=\"2\" duration=\"6\" "
         "rooms=\"3\"/><res id=\"2\" from_week=\"2\" to_week=\"3\" from_day=\"1\" to_day=\"1\" units_in_day=\"3\" "
         "duration=\"2\" rooms=\"3\">Exam</res>",
         {1, 2}, nullptr},
        {"same rooms other order",
         "<res id=\"1\" from_week=\"1\" to_week=\"52\" from_day=\"0\" to_day=\"4\" units_in_day=\"2\" duration=\"6\" "
         "rooms=\"1,2\"/><res id=\"2\" from_week=\"2\" to_week=\"3\" from_day=\"1\" to_day=\"1\" units_in_day=\"3\" "
         "duration=\"2\" rooms=\"2,1\"/>",
         {1}, "skipping 2"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        auto l = load("<reservations>" + c.body + "</reservations>");
        std::vector<int> ids(l->p.reservationMap.ids.begin(), l->p.reservationMap.ids.end());
        EXPECT_EQ(c.kept, ids) << c.name;
        if (c.line) {
            EXPECT_TRUE(log.contains(c.line, LOG_WARNING)) << c.name;
        }
    }
}

// No timeslots are given, so the day has the default 30 slots, 0 to 29. Day numbers run from 0 to
// 6, which turns -3 into 0 and 9 into 6.
TEST(ProjectLoadTest, ReservationPositionsAreClampedAndEmptyOnesSkipped)
{
    LogCapture log;
    auto l = load("<reservations>"
                  "<res id=\"1\" from_week=\"1\" to_week=\"2\" from_day=\"-3\" to_day=\"9\" units_in_day=\"28\" "
                  "duration=\"10\" tutors=\"4,4,5\">Note \xC5\xA1</res>"
                  "<res id=\"2\" from_week=\"1\" to_week=\"2\" from_day=\"0\" to_day=\"0\" units_in_day=\"0\" duration=\"0\"/>"
                  "<res id=\"1\" from_week=\"1\" to_week=\"2\" from_day=\"0\" to_day=\"0\" units_in_day=\"0\" duration=\"1\"/>"
                  "</reservations>");
    ASSERT_EQ(1, l->p.reservationMap.count());
    const Reservation* r = l->p.reservationMap.at(0);
    EXPECT_EQ(0, r->fromDay);
    EXPECT_EQ(6, r->toDay);
    EXPECT_EQ(28, r->start);
    // Slots 28 and 29 are all that is left of the ten asked for.
    EXPECT_EQ(2, r->duration);  // up to the day's last slot
    EXPECT_EQ((IntList{4, 5}), r->tutors);
    // The letter written as C5 A1 in UTF-8 is the byte 9A in CP1250.
    EXPECT_EQ("Note \x9A", r->note);
    // The second block with id 1 is refused and the first stays. The map must hold an id once,
    // since records are looked up by it.
    EXPECT_TRUE(log.contains("Skipping reservation ID 1 because it was already existing", LOG_WARNING));
    // A block of no length is passed over silently; it must not fill the log.
    EXPECT_FALSE(log.contains("ID 2"));
}

// Course part ids are handed out by the loader while it reads, and the order of a course comes
// from its position in the file if none is usable. A dropped course uses up a position but no part
// id, which is what the last checks tell apart.
TEST(ProjectLoadTest, CoursesWithoutBranchesAreDroppedAndPartsNumberedOn)
{
    LogCapture log;
    auto l = load("<rooms/><room_properties><property id=\"1\" name=\"P\"/></room_properties><courses>"
                  "<course id=\"10\" name=\" First \" type=\"0\" branches=\"1,1\" filter_aid=\"XYZ\" selectable=\"1\">"
                  "<course_part type=\"1\" prerequisites=\"1,9\" possible_tutors=\"3,3\"><turn tutors=\"4\"/><turn tutors=\"3\"/></course_part>"
                  "<course_part type=\"2\" dur_str=\"1-10:2\" period=\"0-60\" no_pauses=\"1\"><turn period=\"5-6\"/></course_part>"
                  "</course>"
                  "<course id=\"11\" name=\"Lost\" type=\"0\" branches=\"\"><course_part type=\"1\"><turn/></course_part></course>"
                  "<course id=\"12\" name=\"Third\" type=\"0\" branches=\"2\" order=\"0\" novice_level=\"2\">"
                  "<course_part type=\"1\"><turn flags=\"1\"/></course_part></course>"
                  "</courses>");
    ASSERT_EQ(0, l->result);
    EXPECT_TRUE(log.contains("Course 'Lost' with id 11 is not part of any branch", LOG_WARNING));
    ASSERT_EQ(2, l->p.courseMap.count());
    const Course* first = l->p.courseMap.at(0);
    EXPECT_EQ("First", first->name);
    // Here 1,1 collapses to one branch, the blanks around the name are gone and XYZ is cut to its
    // first character.
    EXPECT_EQ((IntList{1}), first->branches);
    EXPECT_EQ("X", first->filter_aid);
    EXPECT_EQ(1, first->order);
    EXPECT_EQ(COURSE_FLAG_SELECTABLE, first->flags);
    const CoursePart* lecture = first->courseParts.at(0);
    EXPECT_EQ(1, lecture->id);
    // 9 is not among the defined properties and is dropped.
    EXPECT_EQ((IntList{1}), lecture->prerequisites);
    // Starts from 3,3, which is one tutor; the turns then bring 4, which is new, and 3, which is
    // already there.
    EXPECT_EQ((IntList{3, 4}), lecture->possible_tutors);  // turn tutors connected, no repeats
    EXPECT_EQ(0, lecture->turns.at(0)->index);
    EXPECT_EQ(1, lecture->turns.at(1)->index);
    // Each turn points back to its part. The pointer must be that of the stored part, not of a
    // temporary one used while reading.
    EXPECT_EQ(lecture, lecture->turns.at(1)->coursePart);
    const CoursePart* tutorial = first->courseParts.at(1);
    EXPECT_EQ(2, tutorial->id);
    // In the old form the period, the pauses and the durations stood on the course part. The
    // loader hands them down to the turn, so 0-60 replaces the turn's own 5-6 before the limits
    // are applied.
    const Turn* t = tutorial->turns.at(0);
    EXPECT_EQ(1, t->fromWeek);  // the old course-part period wins, brought into 1..52
    EXPECT_EQ(52, t->toWeek);
    EXPECT_EQ(1, t->no_pauses);
    ASSERT_EQ(1, t->durations.count());
    EXPECT_EQ("2", t->durations.items[0].text);
    const Course* third = l->p.courseMap.at(1);
    EXPECT_EQ(3, third->order);  // position from 1 (the dropped course counted)
    EXPECT_EQ(COURSE_FLAG_SELECTABLE, third->flags);
    EXPECT_EQ(3, third->courseParts.at(0)->id);  // numbered on from the first course's
    EXPECT_EQ(3, l->p.coursePartIdsIssued);
}

// Lessons get their ids by position in the file, counted from 1, and a dropped lesson still uses
// up its number. Of nine lessons the first, fifth and ninth stay, so the ids are 1, 5 and 9.
TEST(ProjectLoadTest, LessonsOutsideTheGridOrWeeksAreDropped)
{
    LogCapture log;
    auto l = load(kCourse + "<schedules>" + lesson("day=\"0\" units_in_day=\"28\" duration=\"2\" period=\"1-15\"") +
                  lesson("day=\"7\" units_in_day=\"0\" duration=\"2\" period=\"1-15\"") +
                  lesson("day=\"1\" units_in_day=\"-2\" duration=\"2\" period=\"1-15\"") +
                  lesson("day=\"1\" units_in_day=\"29\" duration=\"2\" period=\"1-15\"") +
                  lesson("day=\"1\" units_in_day=\"4\" duration=\"-3\" period=\"01-09\" week_flags=\"NNH\" flags=\"1\"") +
                  lesson("day=\"1\" units_in_day=\"4\" duration=\"2\" period=\"0-3\"") +
                  "<schedule course_id=\"1\" turn_part_id=\"77\" day=\"0\" units_in_day=\"0\" duration=\"2\" "
                  "room_id=\"0\" period=\"0-3\"/>" +
                  "<schedule course_id=\"1\" turn_part_id=\"77\" day=\"0\" units_in_day=\"0\" duration=\"2\" "
                  "room_id=\"0\" period=\"1-3\"/>" +
                  lesson("day=\"2\" units_in_day=\"0\" duration=\"2\" period=\"1-2\" week_flags=\"" +
                         std::string(60, 'F') + "\"") +
                  "</schedules>");
    ASSERT_EQ(0, l->result);
    ASSERT_EQ(3u, l->p.scheduleArray.size());
    // First in the store; its name refers to the last slots of the day. 28 plus 2 is 30, which
    // just fits, while the lesson starting at 29 would need a slot 30.
    const Schedule& last = l->p.scheduleArray[0];
    EXPECT_EQ(1, last.id);
    EXPECT_EQ(28, last.start);  // ends at the day's last slot
    const Schedule& abs = l->p.scheduleArray[1];
    EXPECT_EQ(5, abs.id);
    // A negative duration is read by its size: -3 becomes 3.
    EXPECT_EQ(3, abs.duration);
    EXPECT_EQ(9, abs.toWeek);
    // The week flags hold exactly 53 characters. Shorter text is filled up with N, and the 60
    // letters of the ninth lesson are cut to 53.
    EXPECT_EQ("NNH" + std::string(50, 'N'), abs.week_flags);
    EXPECT_EQ(SCHEDULE_FLAG_LOCKED, abs.flags);
    EXPECT_EQ(std::string(53, 'F'), l->p.scheduleArray[2].week_flags);
    EXPECT_EQ(9, l->p.scheduleArray[2].id);
    // The missing turn part with invalid weeks: logged twice, dropped with the slot reason.
    EXPECT_TRUE(log.contains("Loading schedule id=7 was skipped because its turn part 77 is not defined."));
    EXPECT_TRUE(log.contains("Loading schedule id=7 was skipped because end and begin week are not valid"));
    EXPECT_TRUE(log.contains("week from 0 to 3, day 0 hour 0. Reason: When loading xml but it exceeds available time "
                             "slots - probably end time slots where deleted"));
    EXPECT_TRUE(log.contains("week from 1 to 3, day 0 hour 0. Reason: When loading xml but turn part is not found"));
    EXPECT_TRUE(log.contains("Loading schedule id=2 was skipped because it exceeds last time slot available"));
}

// A full store does not fail the load: the result stays 0, and the loss is told through the report
// and the log. The three rooms over the limit must be counted, not just the first that found no
// place.
TEST(ProjectLoadTest, FullStoresStopTheSectionAndAreReported)
{
    std::string rooms;
    for (int i = 1; i <= MAX_ROOMS + 3; ++i)
        rooms += "<room id=\"" + std::to_string(i) + "\" name=\"R\" num_of_seats=\"1\"/>";
    LogCapture log;
    auto l = load("<rooms>" + rooms + "</rooms>");
    ASSERT_EQ(0, l->result);
    EXPECT_EQ(static_cast<size_t>(MAX_ROOMS), l->p.roomArray.size());
    EXPECT_EQ(3, l->r.leftOut);
    ASSERT_EQ(1u, l->r.leftOutSections.size());
    EXPECT_EQ("rooms: 3", l->r.leftOutSections[0]);
    EXPECT_TRUE(log.contains("The rooms store is full", LOG_MAJOR));
}

// In the blocks text a comma starts the next day, the position is the slot and the digit is the
// type. On day 0 the 1s stand at slots 1 to 4, the 2s at 6 and 7, the 3s at 12 and 13; on day 1
// the 5 stands at slot 6. Only the 1s touch a day of three slots.
TEST(ProjectLoadTest, OldBlocksAndNotesOutsideTheDayAreLeftOutAndTheFileReadsBackWhole)
{
    // Three time slots: a block over slots 1..4 is cut at slot 2, blocks and
    // notes from slot 3 on lie outside the day.
    LogCapture log;
    auto l = load("<timeslots><slot from=\"08:00\" to=\"09:00\"/><slot from=\"09:00\" to=\"10:00\"/>"
                  "<slot from=\"10:00\" to=\"11:00\"/></timeslots>"
                  "<tutors><tutor id=\"2\" name=\"A\" surname=\"B\">"
                  "<reservation period=\"1-15\" blocks=\"01111022000033,0000005\"/>"
                  "<comment period=\"1-15\"><note day=\"1\" units_in_day=\"1\">in</note>"
                  "<note day=\"1\" units_in_day=\"8\">out</note></comment>"
                  "</tutor></tutors>");
    ASSERT_EQ(0, l->result) << l->r.error;
    ASSERT_EQ(3, l->p.timeList.count);
    std::vector<const Reservation*> r;
    for (const Reservation* x : l->p.reservationMap) r.push_back(x);
    ASSERT_EQ(2u, r.size());
    EXPECT_EQ(1, r[0]->type);
    EXPECT_EQ(1, r[0]->start);
    // Slots 1 and 2 remain of the four.
    EXPECT_EQ(2, r[0]->duration);
    // The note at day 1, slot 1 has no block under it and gets one of type 4. The note at slot 8
    // is left out like the blocks.
    EXPECT_EQ(4, r[1]->type);
    EXPECT_EQ(1, r[1]->fromDay);
    EXPECT_EQ("in", r[1]->note);
    EXPECT_TRUE(log.contains("lie outside the day's 3 time slots", LOG_WARNING));

    // Saved and loaded again, nothing more is lost.
    Loaded back;
    ASSERT_EQ(0, LoadXmlBytes(ProjectToXmlBytes(l->p, l->h), "t.xml", back.p, back.h));
    EXPECT_EQ(2, back.p.reservationMap.count());
}

// Old files keep reservations inside the room or tutor they belong to. The loader turns each run
// of slots into a reservation of that entity and then hangs the notes on them.
TEST(ProjectLoadTest, OldPerEntityBlocksAndNotes)
{
    auto l = load("<rooms><room id=\"4\" name=\"R\" num_of_seats=\"1\" room_properties=\"7\">"
                  "<reservation period=\"2-10\" blocks=\"0011600,,2\"/>"
                  "<reservation period=\"1-52\" weektable=\"" + std::string(40, '3') + "\"/>"
                  "<comment period=\"2-10\"><note day=\"0\" units_in_day=\"3\">Vaje \xC5\xBE</note>"
                  "<note day=\"3\" units_in_day=\"5\">Sestanek</note></comment>"
                  "</room></rooms>");
    ASSERT_EQ(0, l->result);
    EXPECT_EQ(0, l->p.roomArray[0].room_properties.count());  // no such property
    std::vector<const Reservation*> r;
    for (const Reservation* x : l->p.reservationMap) r.push_back(x);
    ASSERT_EQ(4u, r.size());
    // Monday: "0011600" is slots 2..4 of type 1; Wednesday: "2" is slot 0 of type 2.
    EXPECT_EQ(1, r[0]->type);
    EXPECT_EQ(2, r[0]->start);
    // Three slots, because the 6 at slot 4 is taken into the block that the 1s began.
    EXPECT_EQ(3, r[0]->duration);
    EXPECT_EQ(2, r[0]->fromWeek);
    EXPECT_EQ(10, r[0]->toWeek);
    EXPECT_EQ((IntList{4}), r[0]->rooms);
    // The note is added behind a line break even though the block had no text yet, hence the
    // leading one.
    EXPECT_EQ("\nVaje \x9E", r[0]->note);  // the note joined the block holding its slot
    // The empty text between the two commas is day 1 without blocks, so the 2 belongs to day 2.
    EXPECT_EQ(2, r[1]->fromDay);
    EXPECT_EQ(2, r[1]->type);
    // The weektable runs backwards from slot 29; positions past 29 lie outside the grid.
    EXPECT_EQ(3, r[2]->type);
    EXPECT_EQ(0, r[2]->start);
    // 40 digits were given and the day has 30 slots, so the block fills the day and the other ten
    // are ignored.
    EXPECT_EQ(30, r[2]->duration);
    EXPECT_EQ(4, r[3]->type);  // a note without a block gets its own
    EXPECT_EQ(3, r[3]->fromDay);
    EXPECT_EQ(5, r[3]->start);
    EXPECT_EQ(1, r[3]->duration);
    EXPECT_EQ("Sestanek", r[3]->note);
}

// A file that cannot be read returns -2, and the report holds a text fit to show. The wrong root
// is well-formed XML and must still be refused.
TEST(ProjectLoadTest, RefusalsNameTheFileAndTheProblem)
{
    struct Case {
        const char* name;
        std::string bytes;
        const char* fragment;
    } cases[] = {
        {"wrong root", "<project><rooms/></project>", "its root element is 'project'"},
        {"not xml", "hello", "t.xml"},
        {"truncated", "<root><rooms><room id=\"1\"", "t.xml"},
        {"unknown encoding", "<?xml version=\"1.0\" encoding=\"klingon\"?><root/>", "unknown encoding 'klingon'"},
    };
    for (const Case& c : cases) {
        Project p;
        ProjectFileHeader h;
        LoadReport r;
        EXPECT_EQ(-2, LoadXmlBytes(c.bytes, "t.xml", p, h, LoadSections{}, &r)) << c.name;
        EXPECT_NE(std::string::npos, r.error.find(c.fragment)) << c.name << ": " << r.error;
    }
}

// Replacement goes by character, not by byte: three UTF-8 bytes become one question mark. The
// report counts both replaced characters, while the log gets a single line for the whole load.
TEST(ProjectLoadTest, CharactersCp1250CannotHoldAreCountedOnce)
{
    LogCapture log;
    auto l = load("<tutors><tutor id=\"1\" name=\"\xE6\x97\xA5\" surname=\"\xE2\x98\x83 Novak\"/></tutors>");
    ASSERT_EQ(0, l->result);
    EXPECT_EQ("?", l->p.tutorArray[0].name);
    EXPECT_EQ("? Novak", l->p.tutorArray[0].surname);
    EXPECT_EQ(2, l->r.replacedChars);
    int lines = 0;
    for (const auto& e : log.entries())
        if (e.message.find("have no form in CP1250") != std::string::npos) ++lines;
    EXPECT_EQ(1, lines);
}

TEST(ProjectLoadTest, SectionsCanBeLeftOut)
{
    Project p;
    ProjectFileHeader h;
    LoadSections only;
    // Switches these sections off and leaves the others at their default, so groups are still
    // read. A section left out is not an error.
    only.header = only.rooms = only.tutors = only.courses = only.schedules = false;
    ASSERT_EQ(0, LoadXmlBytes("<root><rooms><room id=\"1\" name=\"R\" num_of_seats=\"1\"/></rooms>"
                              "<groups><group id=\"2\" name=\"G\" size=\"3\"/></groups></root>",
                              "t.xml", p, h, only));
    EXPECT_EQ(0u, p.roomArray.size());
    EXPECT_EQ(1, p.groupMap.count());
}

// The lesson at slot 20 proves the point: with a day of no slots it would lie outside the grid and
// be dropped.
TEST(ProjectLoadTest, AnEmptyDayKeepsTheDefaultSlots)
{
    LogCapture log;
    auto l = load("<timeslots/>" + kCourse + "<schedules>" +
                  lesson("day=\"0\" units_in_day=\"20\" duration=\"2\" period=\"1-15\"") + "</schedules>");
    ASSERT_EQ(0, l->result);
    EXPECT_EQ(30, l->p.timeList.count);
    EXPECT_EQ(1u, l->p.scheduleArray.size());
    EXPECT_TRUE(log.contains("holds no time slot", LOG_WARNING));
}

TEST(ProjectLoadTest, TextsKeepLineBreaksAndLoseForbiddenControls)
{
    Project p;
    auto g = std::make_unique<Group>();
    g->id = 1;
    g->name = "G";
    g->note = "line 1\nline 2";
    // The length is given by hand: four letters, the control character and four letters make 9.
    // The character is replaced by one space, so the text keeps its length.
    g->pushnote = std::string("bell\x07here", 9);
    InsertElement(&p.groupMap, std::move(g));
    Tutor t;
    t.id = 1;
    t.name = "A";
    t.surname = "B";
    t.note = "first\nsecond\ttab";
    p.tutorArray.push_back(t);
    LogCapture log;
    std::string bytes = ProjectToXmlBytes(p, ProjectFileHeader::current());
    EXPECT_TRUE(log.contains("1 control characters that XML cannot hold were written as spaces", LOG_WARNING));
    Project back;
    ProjectFileHeader h;
    ASSERT_EQ(0, LoadXmlBytes(bytes, "t.xml", back, h));
    // XML turns a plain line break inside an attribute into a space, so this note survives only if
    // the writer escapes the break.
    EXPECT_EQ("line 1\nline 2", back.groupMap.at(0)->note);
    EXPECT_EQ("bell here", back.groupMap.at(0)->pushnote);
    EXPECT_EQ("first\nsecond\ttab", back.tutorArray[0].note);
}

// Notes read back byte for byte, whether written as element text (tutor
// and reservation notes) or as an attribute (group notes).
TEST(ProjectLoadTest, NotesReadBackByteForByte)
{
    FixedClock clock;  // two saves, one timestamp
    // A carriage return is the hard case, since XML readers turn it into a line feed unless it was
    // written escaped. Texts of blanks alone check that nothing trims them or takes them for
    // layout.
    const std::vector<std::string> notes = {
        "line 1\r\nline 2", "\r\n", "\r", "a\r\rb\n\r", "   ", " ", "\t", "\n", "\n\n", " lead and trail ",
        "  \r\n  ", "plain",
    };
    Project p;
    for (size_t i = 0; i < notes.size(); ++i) {
        const int id = static_cast<int>(i) + 1;
        Tutor t;
        t.id = id;
        t.name = "A";
        t.surname = "B";
        t.note = notes[i];
        p.tutorArray.push_back(t);
        auto g = std::make_unique<Group>();
        g->id = id;
        g->name = "G";
        g->note = notes[i];
        InsertElement(&p.groupMap, std::move(g));
        // Reservations of different rooms, so none contains another.
        auto r = std::make_unique<Reservation>();
        r->id = id;
        r->fromWeek = 1;
        r->toWeek = 2;
        r->duration = 2;
        r->note = notes[i];
        AddToIntList(&r->rooms, id);
        InsertElement(&p.reservationMap, std::move(r));
    }
    // One block inside another of the same room: kept apart only by notes
    // that differ in a carriage return.
    for (int k = 0; k < 2; ++k) {
        auto r = std::make_unique<Reservation>();
        r->id = 100 + k;
        r->fromWeek = 1;
        // Block 100 covers weeks 1 to 10 over six slots, block 101 weeks 1 to 2 over two, both
        // from the same start. If the carriage return were lost the notes would be equal, and 101
        // would be dropped as contained in 100.
        r->toWeek = k ? 2 : 10;
        r->duration = k ? 2 : 6;
        r->note = k ? "x\r\ny" : "x\ny";
        AddToIntList(&r->rooms, 99);
        InsertElement(&p.reservationMap, std::move(r));
    }
    const std::string bytes = ProjectToXmlBytes(p, ProjectFileHeader::current());
    Project back;
    ProjectFileHeader h;
    LogCapture log;
    ASSERT_EQ(0, LoadXmlBytes(bytes, "t.xml", back, h));
    ASSERT_EQ(notes.size(), back.tutorArray.size());
    ASSERT_EQ(static_cast<int>(notes.size()) + 2, back.reservationMap.count()) << "both blocks of room 99 stay";
    for (size_t i = 0; i < notes.size(); ++i) {
        const int id = static_cast<int>(i) + 1;
        EXPECT_EQ(notes[i], back.tutorArray[i].note) << "tutor " << id;
        ASSERT_NE(nullptr, GetElementById(&back.groupMap, id));
        EXPECT_EQ(notes[i], GetElementById(&back.groupMap, id)->note) << "group " << id;
        ASSERT_NE(nullptr, GetElementById(&back.reservationMap, id));
        EXPECT_EQ(notes[i], GetElementById(&back.reservationMap, id)->note) << "reservation " << id;
    }
    EXPECT_EQ("x\r\ny", GetElementById(&back.reservationMap, 101)->note);
    EXPECT_FALSE(log.contains("is contained in"));
    // Compares the whole file, so the header read into h has to survive as well as the records.
    EXPECT_EQ(bytes, ProjectToXmlBytes(back, h)) << "a second save writes the same file";
}

// The default programme is left out of the file by what it is (the first
// programme of id 0), not by its place in the store.
TEST(ProjectLoadTest, OnlyTheDefaultProgrammeIsLeftOutOfTheFile)
{
    // ids is the store before saving, saved what the file should hold. In the last case two
    // programmes have id 0: the first is the default and stays out, the second is written.
    struct Case {
        const char* name;
        std::vector<int> ids;  // store order
        std::vector<int> saved;
    };
    const Case cases[] = {
        {"default first", {0, 5, 6}, {5, 6}},
        {"default elsewhere", {5, 0, 6}, {5, 6}},
        {"no default", {5, 6}, {5, 6}},
        {"only the default", {0}, {}},
        {"a file's programme of id 0 after the default", {0, 0, 5}, {0, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Project p;
        for (int id : c.ids) {
            Program g;
            g.id = id;
            g.name = "P" + std::to_string(id);
            g.years = 3;
            p.programArray.push_back(g);
        }
        const std::string bytes = ProjectToXmlBytes(p, ProjectFileHeader::current());
        Project back;
        ProjectFileHeader h;
        ASSERT_EQ(0, LoadXmlBytes(bytes, "t.xml", back, h));
        std::vector<int> ids;
        for (const Program& g : back.programArray) ids.push_back(g.id);
        // The loader puts its own default programme in front, so even a file without programmes
        // reads back as a store of one.
        std::vector<int> expected = {0};
        expected.insert(expected.end(), c.saved.begin(), c.saved.end());
        EXPECT_EQ(expected, ids) << "the default programme, then the saved ones";
        // Begins at 1 because the name of entry 0 comes from the loader and not from the file.
        for (size_t i = 1; i < back.programArray.size(); ++i)
            EXPECT_EQ("P" + std::to_string(back.programArray[i].id), back.programArray[i].name);
    }
}

TEST(ProjectLoadTest, NamesCutAtTheirLimitEndWithoutBlanksAndReadBackTheSame)
{
    FixedClock clock;  // two saves, one timestamp
    // Each name is "X", blanks up to past its limit, then "Y": the cut keeps
    // "X" and blanks, which must not stay at the end.
    auto name = [](size_t limit) { return "  X" + std::string(limit, ' ') + "Y  "; };
    auto l = load("<tutors><tutor id=\"1\" name=\"" + name(TUTOR_NAME_LEN) + "\" surname=\"" +
                  name(TUTOR_NAME_LEN) + "\"/></tutors>"
                  "<programs><program id=\"1\" name=\"" + name(PROGRAM_NAME_LEN) + "\" years=\"3\"/></programs>"
                  "<branches><branch id=\"1\" name=\"" + name(BRANCH_NAME_LEN) +
                  "\" code=\"B\" year=\"1\" students=\"10\" program_id=\"1\" order=\"1\"/></branches>");
    ASSERT_EQ(0, l->result) << l->r.error;
    ASSERT_EQ(1u, l->p.tutorArray.size());
    ASSERT_EQ(2u, l->p.programArray.size());
    ASSERT_EQ(1u, l->p.branchArray.size());
    const std::string* names[] = {&l->p.tutorArray[0].name, &l->p.tutorArray[0].surname, &l->p.programArray[1].name,
                                  &l->p.branchArray[0].name};
    // With a limit of 5 the trimmed text is X, five blanks and Y; the cut leaves X and four
    // blanks, and only a second trim after the cut gives X.
    for (const std::string* n : names) EXPECT_EQ("X", *n);

    Loaded back;
    std::string bytes = ProjectToXmlBytes(l->p, l->h);
    ASSERT_EQ(0, LoadXmlBytes(bytes, "t.xml", back.p, back.h));
    // If blanks stayed at the end, the first save would hold them and the reload would trim them,
    // so the two saves would differ.
    EXPECT_EQ(bytes, ProjectToXmlBytes(back.p, back.h));
}

// A file that stops parsing says where: the line and column of the report
// match the error text; a file that parses reports none.
TEST(ProjectLoadTest, ParseFailuresReportTheirPosition)
{
    struct Case {
        const char* name;
        std::string bytes;
        // Both count from 1. In the first case the third line has 21 characters and the text ends
        // at the last; in the second, column 5 is the name behind the two blanks and the opening
        // of the end tag; in the third, column 16 is the 1 that has no quotes.
        int line, column;
    };
    const std::vector<Case> cases = {
        {"unclosed tag on line 3", "<root>\n<rooms>\n<room id=\"1\" name=\"R\"", 3, 21},
        {"mismatched end on line 2", "<root><rooms>\n  </room></root>", 2, 5},
        {"attribute without quotes", "<root><rooms a=1/></root>", 1, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Project p;
        ProjectFileHeader h = ProjectFileHeader::current();
        LoadReport r;
        EXPECT_EQ(-2, LoadXmlBytes(c.bytes, "t.xml", p, h, LoadSections{}, &r));
        EXPECT_EQ(c.line, r.errorLine);
        EXPECT_EQ(c.column, r.errorColumn);
        EXPECT_NE(std::string::npos,
                  r.error.find("line " + std::to_string(c.line) + ", column " + std::to_string(c.column)))
            << r.error;
    }
    auto ok = load("<rooms/>");
    EXPECT_EQ(0, ok->result);
    // As positions count from 1, a 0 can stand for no position.
    EXPECT_EQ(0, ok->r.errorLine);
    EXPECT_EQ(0, ok->r.errorColumn);
}
