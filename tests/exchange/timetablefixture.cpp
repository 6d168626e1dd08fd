/*
 * Builds the small timetable in the global model before a test, puts the global state back after
 * it, and runs command-line tools whose output the tests read. SetUp works from the top down:
 * settings, messages and calendar first, then types, programme, rooms, tutors and groups, and last
 * the courses and lessons, which need the ids returned earlier. Both PDF helpers go through
 * runTool, which reduces a finished process to a status and its output.
 */
#include "timetablefixture.h"

#include "model/calendar.h"
#include "model/messages.h"
#include "platform/sys.h"
#include "platform/text.h"

namespace vt::test {

std::string cp(const char* utf8) { return vt::text::utf8ToCp1250(utf8).text; }

void TimetableTest::SetUp()
{
    // Copied before anything is changed, because settings() is global and TearDown assigns this
    // copy back.
    savedSettings = settings();
    MessageBundle bundle;
    ASSERT_EQ(0, OpenMessageBundle(bundle, vt::sys::findShippedFile("lng/lng2.ini"), 2));
    ASSERT_EQ(0, LoadAllMessages(bundle));
    settings().displayFlags |= FIRST_IS_FIRST_NAME;
    settings().settingsFlags &= ~(FIRST_IS_SUNDAY | SHOW_SATURDAYS | SHOW_SUNDAYS);
    settings().settingsFlags |= TUTOR_SHOW_MODE;
    settings().longDateFormat = "%dd.%mm.%yyyy";
    settings().shortDateFormat = "%d.%m";
    SetDayOrder();
    LoadDays(false);
    ASSERT_EQ(0, setSchoolYearData(1, 9, 2025));

    ClearTimeList(&P().timeList);
    const char* labels[] = {"08:00", "09:00", "10:00", "11:00", "12:00", "13:00", "14:00", "15:00", "16:00", "17:00", "18:00"};
    // Neighbouring labels make one slot, so eleven labels give ten slots; i = 9 gives 17:00-18:00.
    for (int i = 0; i < 10; ++i) AddToTimeList(&P().timeList, labels[i], labels[i + 1]);

    lecture = b.execType(cp("Predavanje"));
    exercise = b.execType(cp("Vaje"));
    b.program("-", 0);
    prog = b.program(cp("Računalništvo in matematika"), 3);
    br = b.branch(prog, cp("Prvi letnik"), 1);
    room1 = b.room(cp("Učilnica 1"), 30);
    room2 = b.room(cp("Predavalnica Ž"), 120);
    crtomir = b.tutor(cp("Črtomir"), cp("Šuštar"));
    ziva = b.tutor(cp("Živa"), cp("Ćorić"));
    ana = b.tutor("Ana", "Nova");
    getTutorById(crtomir)->email = "crtomir@sola.test";
    getTutorById(crtomir)->password = "geslo-1";
    getTutorById(ziva)->email = "ziva@sola.test";
    getTutorById(ana)->email = "ana@sola.test";
    year1 = b.group(cp("1. letnik"), br);
    groupA = b.group("Skupina A", br, year1);
    groupB = b.group("Skupina B", br, year1);

    math = b.course("Matematika", {br});
    // One turn part holds both groups, so a single lesson serves them together.
    const int mathTp = b.turnPart(b.turn(b.coursePart(math, lecture), {crtomir}), {groupA, groupB});
    mathLesson = b.lesson(math, mathTp, room1, 0, 0, 2, 1, 15);
    computing = b.course(cp("Računalništvo"), {br});
    const int compTp = b.turnPart(b.turn(b.coursePart(computing, exercise), {crtomir}), {groupA});
    computingLesson = b.lesson(computing, compTp, room2, 2, 2, 1, 1, 15);
    GetScheduleById(computingLesson)->week_flags[3] = 'D';
    physics = b.course("Fizika", {br});
    const int physTp = b.turnPart(b.turn(b.coursePart(physics, exercise), {ziva}), {groupB});
    // Day, start slot, length, first and last week: day 1, slot 1 and length 2 mean Tuesday
    // 09:00-11:00.
    physicsLesson = b.lesson(physics, physTp, room2, 1, 1, 2, 1, 15);
}

void TimetableTest::TearDown()
{
    settings() = savedSettings;
    setSchoolYearData(4, 10, 2014);
    DiscardMessages();
    LoadDays(false);
}

ToolRun runTool(const std::vector<std::string>& argv)
{
    vt::sys::RunOptions o;
    o.captureOutput = true;
    o.timeout = std::chrono::seconds(60);
    const vt::sys::RunResult r = vt::sys::runProgram(argv, o);
    // A process that did not exit by itself gives -1, while the output is still passed on.
    return {r.status == vt::sys::RunResult::Exited ? r.exitCode : -1, r.output};
}

std::string pdfText(const std::string& path) { return runTool({"pdftotext", "-raw", "-enc", "UTF-8", path, "-"}).output; }

int pdfPages(const std::string& path)
{
    const std::string info = runTool({"pdfinfo", path}).output;
    const size_t at = info.find("Pages:");
    // "Pages:" is six characters long and stoi skips the blanks after it; output without that
    // label gives -1.
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

}  // namespace vt::test
