// The screens of the engine's tools driven as a user does: hours not placed
// (with the occupancy screen opened from a row), substitutions, the exam
// planner with its proctor and e-mail screens, and the planning-board
// command's messages.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/planboard.h"
#include "model/calendar.h"
#include "model/durations.h"
#include "model/hours.h"
#include "model/messages.h"
#include "model/model.h"
#include "model/services.h"
#include "model/settings.h"
#include "model/textformat.h"
#include "platform/sys.h"
#include "platform/ui/testdriver.h"
#include "platform/ui/ui.h"
#include "project/configini.h"
#include "project/langpacks.h"
#include "shellfixture.h"
#include "support/mailstub.h"
#include "support/modelbuilder.h"
#include "support/testsupport.h"
#include "workspace/examscreens.h"
#include "workspace/notallocatedscreen.h"
#include "workspace/occupancyscreen.h"
#include "workspace/planboardcommand.h"
#include "workspace/shell.h"
#include "workspace/substitutionsscreen.h"

namespace ui = vt::ui;

namespace {

// The week in which the tests take place. It lies inside weeks 1-14 of both lessons built below,
// so Kos has a lecture to be replaced in and Novak has his clash. The substitution test also uses
// it as the index into week_flags.
constexpr int kWeek = 5;

// Physics (PH1); tutors Kos Ana, Lah Bor, Novak Cene; group A; room R1.
// Mechanics: lecture of Kos, 2 h in weeks 1-14 on Mondays (slots 2-3);
// Novak's Optics lesson meets it, Lah is free.
class EngineScreens : public ::testing::Test {
protected:
    // Defaults, language bundle and screen callbacks are put in place before the driver and the
    // model are made. The lessons come last but one, because the closing refresh has to count
    // them.
    void SetUp() override
    {
        ui::ensureApplication();
        SetMiscDefaults();
        SetDefaultColorScheme();
        DiscardConfig();
        Config().language = 1;
        ASSERT_EQ(LoadResourceBundle(1), 0);
        InstallPanelLoader();
        installServiceHooks();
        RegisterNotAllocatedCallbacks();
        RegisterSubstitutionsCallbacks();
        RegisterExamCallbacks();
        RegisterPlanBoardCallbacks();
        driver = std::make_unique<ui::TestDriver>();
        NeedToBeSaved(0);
        // Monday of week 5.
        int d = 0, m = 0;
        // findWeek yields a day and a month but no year. The clock below adds the start year of
        // the school year, which fits because week 5 comes before the turn of the year.
        findWeek(kWeek, &d, &m, nullptr, nullptr);
        // The day and month are captured by value because the clock function is still called after
        // SetUp has returned. TearDown replaces it with an empty one.
        vt::sys::setClock([d, m] {
            vt::sys::DateTime t;
            t.year = schoolYearData().startYear;
            t.month = m;
            t.day = d;
            t.hour = 9;
            return t;
        });

        lecture = b.execType("Lecture");
        ph = b.program("Physics");
        ph1 = b.branch(ph, "PH1", 1);
        kos = b.tutor("Ana", "Kos");
        lah = b.tutor("Bor", "Lah");
        novak = b.tutor("Cene", "Novak");
        room = b.room("R1");
        gA = b.group("A", ph1);
        mechanics = b.course("Mechanics", {ph1});
        const int part = b.coursePart(mechanics, lecture);
        // Novak is a possible tutor as well, so when the substitution search leaves him out, the
        // reason is his Optics lesson and not a missing entry here.
        getCoursePartById(part)->possible_tutors = IntList{kos, lah, novak};
        turn = b.turn(part, {kos});
        // One hour in each of weeks 1-14 makes 14 hours. The lesson below is two slots long, which
        // the screens show as 1.0h, so at first the turn part is fully placed.
        insertDurationForPeriod(&getTurnById(turn)->durations, 1, 14, "1");
        tp = b.turnPart(turn, {gA});
        covered = b.lesson(mechanics, tp, room, 0, 2, 2, 1, 14);
        const int optics = b.course("Optics", {ph1});
        const int ot = b.turn(b.coursePart(optics, lecture), {novak});
        insertDurationForPeriod(&getTurnById(ot)->durations, 1, 14, "1");
        // Optics starts one slot later than Mechanics on the same day: slots 3-4 against slots
        // 2-3. The shared slot 3 is enough to make Novak busy.
        b.lesson(optics, b.turnPart(ot, {b.group("B", ph1)}), room, 0, 3, 2, 1, 14);
        // The allocation figures are recounted after the lessons have been added. The tests
        // compare placed with required hours and rely on these figures being current.
        RefreshProcessAllocationInfo();
    }
    // Pending waits are dropped first and the driver goes before the panels are discarded. The
    // clock, changed flag, messages, config and settings are then reset, so that the next test
    // does not inherit them.
    void TearDown() override
    {
        shelltest::cancelWaits();
        driver.reset();
        for (int p : ui::panels()) ui::discardPanel(p);
        ui::processSystemEvents();
        vt::sys::setClock({});
        NeedToBeSaved(0);
        DiscardMessages();
        DiscardConfig();
        SetMiscDefaults();
    }
    // Returns the labels in list order, so a comparison with a vector checks the order and the
    // number of entries as well as their texts.
    std::vector<std::string> items(int panel, const char* list)
    {
        std::vector<std::string> v;
        for (int i = 0; i < ui::itemCount(panel, list); ++i) v.push_back(ui::itemLabel(panel, list, i));
        return v;
    }
    // Gives an empty string when no popup was shown. A missing popup then fails the comparison,
    // where back() on an empty list would be undefined.
    std::string lastPopup() const
    {
        return driver->popupsShown().empty() ? std::string() : driver->popupsShown().back().message;
    }

    // Declared first, so the data folder exists before the other members are built and is released
    // after them.
    vt::test::ScopedDataFolder data;
    vt::test::TempDir dir;
    std::unique_ptr<ui::TestDriver> driver;
    vt::test::ModelBuilder b;
    int lecture = 0, ph = 0, ph1 = 0, kos = 0, lah = 0, novak = 0, room = 0, gA = 0;
    int mechanics = 0, turn = 0, tp = 0, covered = 0;
};

TEST_F(EngineScreens, HoursNotPlacedListsTheShortTurnPartsAndOpensTheOccupancy)
{
    // Week 7 is given away and not made up: one hour missing there.
    GetScheduleById(covered)->toWeek = 6;
    // The first lesson now ends in week 6 and this one starts in week 8 at the same time. That
    // places 6 + 7 = 13 of the 14 hours, which the row shows as "14", "13" and "7 (1)".
    b.lesson(mechanics, tp, room, 0, 2, 2, 8, 14);
    const int undefined = b.course("Undefined", {ph1});
    // This turn has no tutor and its hours are not placed at all. It stays out of the table until
    // SHOW_UNDEFINED is on, which is why the row count goes from 1 to 2 and back.
    const int ut = b.turn(b.coursePart(undefined, lecture), {});
    insertDurationForPeriod(&getTurnById(ut)->durations, 1, 2, "2");
    b.turnPart(ut, {gA});

    bool occupancy = false, reached = false;
    std::vector<std::string> first, withUndefined;
    shelltest::whenModal("NOT_ALLOC", [&](int p) {
        // An ASSERT that fails inside the handler leaves only the handler. The flag is checked
        // after the screen has closed, so a handler that did not run cannot pass unnoticed.
        reached = true;
        ASSERT_EQ(ui::rowCount(p, "TABLE"), 1);
        for (int c = 1; c <= 5; ++c) first.push_back(ui::cellText(p, "TABLE", 1, c));
        EXPECT_EQ(ui::text(p, "NUMBER"), "1");
        ASSERT_TRUE(driver->click(p, "SHOW_UNDEFINED"));
        EXPECT_EQ(ui::rowCount(p, "TABLE"), 2);
        EXPECT_TRUE(settings().displayFlags & SHOW_UNDEFINED);
        ASSERT_TRUE(driver->click(p, "SHOW_UNDEFINED"));
        ASSERT_EQ(ui::rowCount(p, "TABLE"), 1);
        // The click goes to column 2 while the colour is read from column 1, which shows that the
        // whole row is marked and not just the cell.
        ASSERT_TRUE(driver->clickCell(p, "TABLE", 1, 2));
        EXPECT_EQ(ui::cellBackColor(p, "TABLE", 1, 1), settings().colors.OccuColor);
        // The second handler is armed from within the first, while the outer screen is still open,
        // and before INSERT opens the occupancy screen on top of it.
        shelltest::whenModal("OCCUPANCY", [&](int o) {
            occupancy = true;
            EXPECT_EQ(items(o, "SEL_TUTORS"), (std::vector<std::string>{"Kos Ana"}));
            EXPECT_EQ(items(o, "SEL_GROUPS"), (std::vector<std::string>{"A"}));
            EXPECT_EQ(ui::intValue(o, "COURSE", 0), mechanics);
            EXPECT_EQ(ui::intValue(o, "TURNPART", 0), tp);
            // Both ends of the range are the missing week 7, taken over from the selected row
            // together with its course, turn part, tutor and group.
            EXPECT_EQ(ui::intValue(o, "FROM", 0), 7);
            EXPECT_EQ(ui::intValue(o, "TO", 0), 7);
            EXPECT_TRUE(driver->click(o, "QUIT"));
        });
        ASSERT_TRUE(driver->click(p, "INSERT"));
        EXPECT_TRUE(occupancy);
        // The occupancy screen was left without placing anything, so the missing hour is still
        // there and the refilled table has the same single row.
        EXPECT_EQ(ui::rowCount(p, "TABLE"), 1) << "refilled";
        EXPECT_TRUE(driver->click(p, "QUIT"));
    });
    ASSERT_EQ(ShowNotAllocatedScreen(), 0);
    ASSERT_TRUE(reached);
    EXPECT_EQ(first, (std::vector<std::string>{"Mechanics, Lecture, Kos (20 students)", "14", "13", "7 (1)",
                                               std::to_string(tp)}));
    // The option was changed and set back: the machine settings were saved.
    EXPECT_TRUE(vt::sys::fileExists(data.file("qmz.settings")));
}

TEST_F(EngineScreens, SubstitutionsOfferTheFreeTutorAndBookIt)
{
    bool reached = false;
    // The number of lessons before the booking. A successful booking must add exactly one to it.
    const size_t lessons = P().scheduleArray.size();
    shelltest::whenModal("SUBS", [&](int p) {
        reached = true;
        EXPECT_EQ(items(p, "RING"), (std::vector<std::string>{"Kos Ana", "Lah Bor", "Novak Cene"}));
        // The fixed clock stands on the Monday of week 5, the day of the lecture, so a search for
        // today finds one obligation of Kos.
        EXPECT_EQ(ui::intValue(p, "TODAY", 0), 1);
        ASSERT_TRUE(driver->chooseItem(p, "RING", 0));
        ASSERT_TRUE(driver->click(p, "SEARCH"));
        EXPECT_EQ(items(p, "OBLIGATIONS"), (std::vector<std::string>{"08:00 (1.0h) Mechanics (A)"}));
        EXPECT_EQ(ui::text(p, "TOGETHER"), "1.0");
        // Kos is the absent tutor and Novak teaches in slot 3, so of the three possible tutors Lah
        // alone remains.
        ASSERT_EQ(ui::rowCount(p, "RESULTS"), 1);
        EXPECT_EQ(ui::cellText(p, "RESULTS", 1, 1), "Lah Bor");
        // All tutors: Novak stays busy, Kos is the absent one.
        ASSERT_TRUE(driver->click(p, "ALL"));
        EXPECT_EQ(ui::rowCount(p, "RESULTS"), 1);
        ASSERT_TRUE(driver->clickCell(p, "RESULTS", 1, 2));
        // A tutor row and a checked obligation are both chosen before CONFIRM. Checking the
        // obligation raises the substituted hours to 1.0, the length of the one lesson.
        ASSERT_TRUE(driver->toggleItemCheck(p, "OBLIGATIONS", 0));
        EXPECT_EQ(ui::text(p, "SUBSTITUTED"), "1.0");
        EXPECT_EQ(ui::cellBackColor(p, "RESULTS", 1, 1), settings().colors.SelAllocColor);
        EXPECT_TRUE(driver->click(p, "CONFIRM"));
    });
    ShowSubstitutionsScreen();
    ASSERT_TRUE(reached);
    ASSERT_EQ(P().scheduleArray.size(), lessons + 1);
    // The original lesson stays in the timetable with week 5 marked 'D'. The replacement is a
    // separate lesson at the end of the array that starts in that week.
    EXPECT_EQ(GetScheduleById(covered)->week_flags[kWeek], 'D');
    const Schedule& fresh = P().scheduleArray.back();
    EXPECT_EQ(fresh.fromWeek, kWeek);
    // The tutor is not read from the lesson itself: its course and turn part lead to the turn, and
    // that turn must list Lah and nobody else.
    EXPECT_EQ(getTurnPartByCourseAndId(fresh.course_id, fresh.turn_part_id)->turn->tutors, (IntList{lah}));
    EXPECT_TRUE(IsProjectChanged());
    // The value 2 equals the two slots of the one week marked 'D', so the count is in slots and
    // not in hours.
    EXPECT_EQ(getTurnPartById(tp)->allocatedD, 2) << "the allocation was recounted";
}

TEST_F(EngineScreens, ARefusedBookingSaysWhy)
{
    bool reached = false;
    shelltest::whenModal("SUBS", [&](int p) {
        reached = true;
        ASSERT_TRUE(driver->chooseItem(p, "RING", 0));
        ASSERT_TRUE(driver->click(p, "SEARCH"));
        ASSERT_TRUE(driver->clickCell(p, "RESULTS", 1, 1));
        ASSERT_TRUE(driver->toggleItemCheck(p, "OBLIGATIONS", 0));
        // Meanwhile the lesson lost its turn part.
        GetScheduleById(covered)->turn_part_id = 424242;
        // The answer is queued before the click, because the popup appears while NEXT is still
        // being handled.
        driver->answerPopup(1);
        EXPECT_TRUE(driver->click(p, "NEXT"));
        EXPECT_EQ(lastPopup(), fmtMsg(SUB_NO_TURN_PART, "Mechanics"));
        EXPECT_EQ(ui::itemCount(p, "OBLIGATIONS"), 0) << "the lists start again";
        EXPECT_TRUE(driver->click(p, "CANCEL"));
    });
    const size_t lessons = P().scheduleArray.size();
    ShowSubstitutionsScreen();
    ASSERT_TRUE(reached);
    // A refused booking must leave no trace: the number of lessons is the same and the project
    // does not count as changed.
    EXPECT_EQ(P().scheduleArray.size(), lessons);
    EXPECT_FALSE(IsProjectChanged());
}

// The exam planner: Math (supervisor Kos) with Bergant and Cerar in hall H
// (5 x 1), one date with one period.
class ExamScreens : public EngineScreens {
protected:
    // The base SetUp runs first, since the exam data hangs on its branch ph1 and its tutor kos.
    void SetUp() override
    {
        EngineScreens::SetUp();
        Room* h = getRoomById(b.room("H"));
        h->final_exam = 1;
        // Five columns by one row give five seats, enough to put both students into this one hall.
        h->seats_columns = 5;
        h->seats_rows = 1;
        Course* math = getCourseById(b.course("Math", {ph1}));
        math->flags = COURSE_FLAG_NEED_FINAL_EXAM;
        math->exam_supervisor = kos;
        // Kos is the one person given a mail address here. The mail test depends on that: Lah's
        // file says the address is unknown, and the mail screen lists Kos alone.
        getTutorById(kos)->email = "kos@x.si";
        for (auto [name, enrol] : {std::pair{"Bergant", "1"}, std::pair{"Cerar", "2"}}) {
            Student* s = getStudentById(b.student(name, {}, {{math->id, -1}}));
            s->enrol_num = enrol;
        }
        // The exam panel is not waited for like the modal screens. Its handle is fetched once, and
        // the tests act on it directly after ShowExamsScreen has returned.
        panel = examsPanelHandle();
        ASSERT_GT(panel, 0);
    }
    // Fills in the smallest plan that can be generated. The date is added before the period
    // because periods belong to a date. A failed ASSERT in here ends this helper but not the
    // calling test.
    void plan()
    {
        ASSERT_EQ(ShowExamsScreen(), 0);
        ASSERT_TRUE(driver->typeText(panel, "PROJECT", "june"));
        ASSERT_TRUE(driver->typeText(panel, "DATE", "12.6."));
        ASSERT_TRUE(driver->click(panel, "ADD"));
        ASSERT_TRUE(driver->typeText(panel, "PERIOD", "9:00"));
        ASSERT_TRUE(driver->click(panel, "ADD_PERIOD"));
    }
    int panel = 0;
};

TEST_F(ExamScreens, GenerationWritesTheFilesAndTheFilterFindsThem)
{
    plan();
    // Dialog answers are queued in advance in the order they will be needed: first the target
    // folder, then the closing popup.
    driver->answerFile(ui::FILE_EXISTING, dir.path());
    driver->answerPopup(1);  // done
    ASSERT_TRUE(driver->click(panel, "GENERATE"));
    EXPECT_EQ(lastPopup(), OPERATION_SUCCESS);
    EXPECT_TRUE(vt::sys::fileExists(dir.file("june_settings.txt")));
    // The period is typed as 9:00 but appears as 9-00 in the file name. The hall and the date are
    // part of the name too.
    EXPECT_TRUE(vt::sys::fileExists(dir.file("june_r_H_12.6.(9-00).csv")));
    // The project name is remembered in the config, and that is how a later opening of the screen
    // can find the same project again.
    EXPECT_EQ(Config().last_exam_project_prefix.value_or(""), "june");
    // The course file is shown.
    EXPECT_NE(ui::text(panel, "TABLE_TITLE").find("june_c_schedules.csv"), std::string::npos);
    ASSERT_EQ(ui::rowCount(panel, "TABLE"), 1);
    EXPECT_EQ(ui::cellText(panel, "TABLE", 1, 1), "Math");
    EXPECT_EQ(ui::columnLabel(panel, "TABLE", 3), "3.Hall");
    // One hall and professor file, two students.
    EXPECT_EQ(ui::label(panel, "COMMANDBUTTON_8"), "Hall (1)");
    EXPECT_FALSE(ui::isDimmed(panel, "COMMANDBUTTON_8"));
    EXPECT_EQ(ui::label(panel, "COMMANDBUTTON_6"), "Student (2)");
    EXPECT_TRUE(ui::isDimmed(panel, "COMMANDBUTTON_6"));
    ASSERT_TRUE(driver->click(panel, "COMMANDBUTTON_8"));
    EXPECT_EQ(ui::rowLabel(panel, "TABLE", 1), "1");
    EXPECT_EQ(ui::cellText(panel, "TABLE", 1, 1), "S Bergant");
    // The filter is typed in lower case and still finds Cerar. It narrows the students from 2 to
    // 1, which makes that button usable, and leaves no hall file.
    ASSERT_TRUE(driver->typeText(panel, "STRING_2", "cerar"));
    EXPECT_EQ(ui::label(panel, "COMMANDBUTTON_6"), "Student (1)");
    EXPECT_EQ(ui::label(panel, "COMMANDBUTTON_8"), "Hall (0)");
    ASSERT_TRUE(driver->click(panel, "COMMANDBUTTON_6"));
    EXPECT_NE(ui::text(panel, "TABLE_TITLE").find("Cerar"), std::string::npos);

    // Again into the same folder: declining the overwrite writes nothing.
    const std::string before = vt::test::readFile(dir.file("june_settings.txt"));
    ASSERT_TRUE(driver->click(panel, "DISTRIBUTE_ALL"));
    driver->answerFile(ui::FILE_EXISTING, dir.path());
    // Answer 2 declines, where 1 was used to accept. The popup has to name the file that would be
    // overwritten, and the content read before must be unchanged.
    driver->answerPopup(2);
    ASSERT_TRUE(driver->click(panel, "GENERATE"));
    EXPECT_NE(lastPopup().find("june_settings.txt"), std::string::npos);
    EXPECT_EQ(vt::test::readFile(dir.file("june_settings.txt")), before);
    // The two checks belong together: no prepared answer is left over, and no dialog came up
    // without one.
    EXPECT_TRUE(driver->scriptUsedUp());
    EXPECT_EQ(driver->unexpected(), 0);
}

TEST_F(ExamScreens, AnEmptyProjectNameAsksForOne)
{
    ASSERT_EQ(ShowExamsScreen(), 0);
    driver->answerPopup(1);
    ASSERT_TRUE(driver->click(panel, "GENERATE"));
    EXPECT_EQ(lastPopup(), MAIN_EXAMS_PROJECT);
    // No file or folder dialog was opened, so the project name is checked before the target folder
    // is asked for.
    EXPECT_TRUE(driver->filesAsked().empty());
}

TEST_F(ExamScreens, ProctorsAndMailWorkOnTheFilesOfTheProject)
{
    plan();
    driver->answerFile(ui::FILE_EXISTING, dir.path());
    driver->answerPopup(1);
    ASSERT_TRUE(driver->click(panel, "GENERATE"));

    bool proctors = false;
    shelltest::whenModal("PROCTORS", [&](int p) {
        proctors = true;
        EXPECT_EQ(items(p, "HALLS"), (std::vector<std::string>{"H"}));
        // The mark > stands before the supervisor. DEL_PROCTOR refuses to remove him, and Lah,
        // added further down, is listed without the mark.
        EXPECT_EQ(items(p, "PROFESSORS"), (std::vector<std::string>{">Kos Ana"}));
        driver->answerPopup(1);
        ASSERT_TRUE(driver->click(p, "DEL_PROCTOR"));
        EXPECT_EQ(lastPopup(), MAIN_CANNOT_DELETE_SUPERVISOR);
        // The list is addressed by position while the test knows the tutor's id, so the id is
        // first turned into an index.
        ASSERT_TRUE(driver->chooseItem(p, "ADD_PROFESSOR", ui::indexOfValue(p, "ADD_PROFESSOR", lah)));
        ASSERT_TRUE(driver->click(p, "ADD_PROCTOR"));
        EXPECT_EQ(items(p, "PROFESSORS"), (std::vector<std::string>{">Kos Ana", "Lah Bor"}));
        ASSERT_TRUE(driver->click(p, "CONFIRM"));
    });
    ASSERT_TRUE(driver->click(panel, "COMMANDBUTTON_9"));
    EXPECT_TRUE(proctors);
    const std::string hall = vt::test::readFile(dir.file("june_r_H_12.6.(9-00).csv"));
    // Confirming rewrites the hall file: the supervisor is entered as 1.P and the added proctor as
    // 2.A.
    EXPECT_NE(hall.find("1.P;Kos Ana\n2.A;Lah Bor\n"), std::string::npos);
    // Lah had no part in the exam before, so this file comes from the confirmed change. Its first
    // line reports the address the fixture did not give him.
    EXPECT_EQ(vt::test::readFile(dir.file("june_p_Lah Bor.csv")), "Unknown email\nProctor: H, 12.6.(9-00)\n");

    // Mail through the outside mail program (a recording stub).
    vt::test::TempDir mailDir;
    // The setting points at the stub before the mail screen is opened. SetMiscDefaults in TearDown
    // puts the settings back.
    settings().advanced.MailProgram = vt::test::writeMailStub(mailDir.path(), 0);
    bool mail = false;
    shelltest::whenModal("EMAIL", [&](int p) {
        mail = true;
        EXPECT_EQ(items(p, "LIST_PROF"), (std::vector<std::string>{"Kos Ana"}));
        EXPECT_EQ(ui::itemCount(p, "LIST_STUD"), 0);
        ASSERT_TRUE(driver->click(p, "SEL_ALL_P"));
        EXPECT_TRUE(ui::isItemChecked(p, "LIST_PROF", 0));
        ASSERT_TRUE(driver->typeText(p, "SUBJECT", "Exams"));
        driver->answerPopup(1);
        ASSERT_TRUE(driver->click(p, "SEND_PROF"));
        EXPECT_EQ(lastPopup(), fmtMsg(EML_SENT, 1));
        ASSERT_TRUE(driver->click(p, "CLOSE"));
    });
    ASSERT_TRUE(driver->click(panel, "COMMANDBUTTON_5"));
    EXPECT_TRUE(mail);
    const std::string argv = vt::test::readFile(mailDir.file("call1/argv"));
    // The first recorded argument is the recipient, so the text up to the first line break is
    // compared on its own.
    EXPECT_EQ(argv.substr(0, argv.find('\n')), "kos@x.si");
    EXPECT_NE(argv.find("Exams\n"), std::string::npos);
    // The attachment goes out under a general name, but its content must equal the professor's own
    // file from the project folder. The missing second call folder shows that one message was
    // sent.
    EXPECT_EQ(vt::test::readFile(mailDir.file("call1/Final exams.csv")), vt::test::readFile(dir.file("june_p_Kos Ana.csv")));
    EXPECT_FALSE(vt::sys::folderExists(mailDir.file("call2")));
}

TEST_F(ExamScreens, TheRememberedProjectIsShownOnOpening)
{
    plan();
    // The second date is added without a period of its own, which makes the empty period list at
    // the end of the test meaningful.
    ASSERT_TRUE(driver->typeText(panel, "DATE", "13.6."));
    ASSERT_TRUE(driver->click(panel, "ADD"));
    driver->answerFile(ui::FILE_EXISTING, dir.path());
    driver->answerPopup(1);  // sure?
    driver->answerPopup(1);  // written
    ASSERT_TRUE(driver->click(panel, "SAVE"));
    ui::hidePanel(panel);
    // The panel keeps its contents while hidden. The dates are cleared by hand so that those seen
    // after reopening must have been read from the saved project.
    ui::clearItems(panel, "DATES");
    ASSERT_EQ(ShowExamsScreen(), 0);
    EXPECT_EQ(ui::text(panel, "PROJECT"), "june");
    EXPECT_EQ(items(panel, "DATES"), (std::vector<std::string>{"12.6.", "13.6."}));
    EXPECT_EQ(items(panel, "PERIODS"), (std::vector<std::string>{"9:00"}));
    // Deleting the first date keeps the second one's own periods.
    ASSERT_TRUE(driver->chooseItem(panel, "DATES", 0));
    ASSERT_TRUE(driver->click(panel, "DEL_DATE"));
    EXPECT_EQ(items(panel, "DATES"), (std::vector<std::string>{"13.6."}));
    EXPECT_EQ(ui::itemCount(panel, "PERIODS"), 0);
}

TEST_F(ExamScreens, LoadingAMissingOrCutSettingsFileSaysSo)
{
    ASSERT_EQ(ShowExamsScreen(), 0);
    // A settings file that is gone: nothing is shown.
    driver->answerFile(ui::FILE_EXISTING, dir.file("gone_settings.txt"));
    driver->answerPopup(1);
    ASSERT_TRUE(driver->click(panel, "LOAD"));
    EXPECT_NE(lastPopup().find("gone_settings.txt"), std::string::npos);
    // The failed load must leave the screen empty, so the next part of the test starts without
    // dates and the one it finds comes from the cut file.
    EXPECT_EQ(ui::itemCount(panel, "DATES"), 0);

    // One that ends after its first date: that date is shown, and the
    // message names the file.
    vt::test::writeFile(dir.file("cut_settings.txt"), "5;1\n2\n1;12.6.\n");
    driver->answerFile(ui::FILE_EXISTING, dir.file("cut_settings.txt"));
    driver->answerPopup(1);
    ASSERT_TRUE(driver->click(panel, "LOAD"));
    EXPECT_EQ(lastPopup(), fmtMsg(EXAM_SETTINGS_INCOMPLETE, dir.file("cut_settings.txt")));
    // The project name is the file name without its _settings.txt ending, so cut_settings.txt
    // gives "cut" even though the file is incomplete.
    EXPECT_EQ(ui::text(panel, "PROJECT"), "cut");
    EXPECT_EQ(items(panel, "DATES"), (std::vector<std::string>{"12.6."}));
    EXPECT_TRUE(driver->scriptUsedUp());
    EXPECT_EQ(driver->unexpected(), 0);
}

TEST_F(EngineScreens, ThePlanningBoardCommandSaysWhatWentWrong)
{
    // The path lies in this test's own temporary folder, where no such program was created, so the
    // start is bound to fail on any machine.
    settings().advanced.FennoplanProgram = dir.file("no such program");
    driver->answerPopup(1);
    const FennoResult r = RunFennoTable();
    EXPECT_EQ(r.status, FennoStatus::StartFailed);
    EXPECT_EQ(lastPopup(), MAIN_ERR_FENNO);
    // The lesson is still on day 0, where SetUp placed it: a command that could not start leaves
    // the timetable as it was.
    EXPECT_EQ(GetScheduleById(covered)->day, 0);
}

}  // namespace
