// The course-sheet CSV command of the main window and the date-range picker,
// driven offscreen in the running program.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "exchange/csvcourses.h"
#include "exchange/csvexports.h"
#include "model/services.h"
#include "model/calendar.h"
#include "model/messages.h"
#include "model/model.h"
#include "model/settings.h"
#include "platform/ui/ui.h"
#include "shellfixture.h"
#include "support/modelbuilder.h"
#include "support/testsupport.h"
#include "workspace/csvcommands.h"
#include "workspace/datepicker.h"
#include "workspace/shell.h"

namespace ui = vt::ui;
using shelltest::ShellTest;

namespace {

// Drives the CSV and calendar commands of the main window through menu items and dialogs, then
// compares the written files with a direct call of the exporter or looks at the imported model.
// Answers for file dialogs and popups are queued before the menu item is chosen, because the
// command goes through its dialogs before chooseMenuItem returns. The date picker is modal, so its
// steps are handed to whenPicker beforehand. filesAsked() and popupsShown() keep growing during a
// test, so later counts and indexes include the earlier commands.
const char* const kFileTitle = "Enter file name to save";

// Runs `action` once the picker's modal loop runs.
void whenPicker(std::function<void(int panel)> action)
{
    // Asks about the loop once the panel has a nonzero handle, and looks the handle up again when
    // the action runs. The action is copied into the lambda because it runs after this function
    // has returned; the locals that callers capture by reference must therefore live until the
    // picker closes.
    shelltest::when(
        [] {
            int p = shelltest::visiblePanel("DATEPICKER");
            return p && ui::panelLoopRunning(p);
        },
        [action] { action(shelltest::visiblePanel("DATEPICKER")); });
}

// Fixture that builds a small, fully known project inside the running program and puts the changed
// settings back afterwards. Tests pass their code to run(), which calls build() first, so a
// setting that build() resets has to be changed inside the test body.
class CsvCommands : public ShellTest {
protected:
    void TearDown() override
    {
        // The pointer is still null if build() was never reached, and then there is nothing to
        // restore. The school year is set separately from the Settings copy, so it needs its own
        // call below.
        if (saved) settings() = *saved;
        setSchoolYearData(4, 10, 2014);
        ShellTest::TearDown();
    }

    void run(std::function<void()> body)
    {
        // A failed ASSERT in build() returns from build() alone, so the body still runs after it.
        runInLoop(1, [&] {
            build();
            body();
        });
    }

    // Mechanics (lecture, Tuesday weeks 1-5) in year 1 of Physics, Optics
    // (seminar, Monday every week) in year 2; school year from Monday 1.9.2025.
    void build()
    {
        // The copy has to come before the first change below, or TearDown would restore the
        // altered values.
        saved = std::make_unique<Settings>(settings());
        // With the flag cleared ALL_COURSES asks for no date range; the period test sets it again
        // in its body.
        settings().advancedFlags &= ~ADV_EXPORT_COURSES_FROM_PERIOD;
        // The date texts expected below depend on fixed formats: 17 September, for example, shows
        // as "17.9" in the picker.
        settings().shortDateFormat = "%d.%m";
        settings().longDateFormat = "%dd.%mm.%yyyy";
        // Weeks start on Monday, so day index 0 is Monday and 6 is Sunday in the range checks.
        settings().settingsFlags &= ~FIRST_IS_SUNDAY;
        // 1.9.2025 is a Monday, so week 1 starts on that very day and dates can be worked out as
        // whole weeks from it.
        ASSERT_EQ(0, setSchoolYearData(1, 9, 2025));
        vt::test::ModelBuilder b;
        const int lecture = b.execType("P_Lecture");
        const int seminar = b.execType("S_Seminar");
        b.program("-", 0);
        const int prog = b.program("Physics", 2);
        const int br1 = b.branch(prog, "Physics 1", 1);
        const int br2 = b.branch(prog, "Physics 2", 2);
        const int r1 = b.room("R1");
        const int t1 = b.tutor("Ana", "Kos");
        const int g = b.group("A", br1);
        const int mech = b.course("Mechanics", {br1});
        const int mechTp = b.turnPart(b.turn(b.coursePart(mech, lecture), {t1}), {g});
        // Day index 1 is Tuesday and the last two numbers are the weeks, 1 to 5. The Optics lesson
        // below has day 0 and weeks 1 to 52, which puts it on both Mondays of the period test.
        b.lesson(mech, mechTp, r1, 1, 0, 2, 1, 5);
        const int opt = b.course("Optics", {br2});
        const int optTp = b.turnPart(b.turn(b.coursePart(opt, seminar), {t1}), {g});
        b.lesson(opt, optTp, r1, 0, 1, 1, 1, 52);
    }

    std::unique_ptr<Settings> saved;
    vt::test::TempDir dir;
};

}  // namespace

TEST_F(CsvCommands, AllCoursesWritesTheSheetsToTheChosenFile)
{
    run([&] {
        const std::string path = dir.file("courses.csv");
        driver->answerFile(ui::FILE_NEW, path);
        driver->answerPopup(1);
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "ALL_COURSES"));
        ASSERT_EQ(1u, driver->filesAsked().size());
        EXPECT_TRUE(driver->filesAsked()[0].save);
        EXPECT_EQ("*.csv", driver->filesAsked()[0].filter);
        EXPECT_EQ(kFileTitle, driver->filesAsked()[0].title);
        ASSERT_EQ(1u, driver->popupsShown().size());
        EXPECT_EQ(MESSAGE_TITLE, driver->popupsShown()[0].title);
        EXPECT_EQ(CSV_SUCCESS, driver->popupsShown()[0].message);
        EXPECT_FALSE(ui::waitCursorOn());

        const std::string reference = dir.file("reference.csv");
        // Calling the exporter directly gives the expected content, so the comparison shows that
        // the command wrote that sheet to the chosen path. The searches below are still needed,
        // since two empty files would also be equal.
        ASSERT_EQ(0, ExportCoursesToCSV(reference));
        const std::string text = vt::test::readFile(path);
        EXPECT_EQ(vt::test::readFile(reference), text);
        // Position 0 means that the sheet opens with the first course, with nothing written before
        // it.
        EXPECT_EQ(0u, text.find("\"Mechanics\""));
        EXPECT_NE(std::string::npos, text.find("\"" + CSV_LECTURER + "\""));
        EXPECT_NE(std::string::npos, text.find("\"Optics\""));
        EXPECT_EQ(0, shelltest::visiblePanel("DATEPICKER")) << "no range asked without the setting";
        EXPECT_EQ(0, driver->unexpected());
    });
}

TEST_F(CsvCommands, NoFileOrAFailedWriteLeavesFilesAlone)
{
    run([&] {
        const std::string path = dir.file("kept.csv");
        // The old content makes an unwanted write visible; an absent file would not show that an
        // existing one is left alone.
        vt::test::writeFile(path, "old");
        // FILE_NONE stands for a cancelled dialog, so the path passed with it must not be used.
        driver->answerFile(ui::FILE_NONE, path);
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "ALL_COURSES"));
        EXPECT_EQ(1u, driver->filesAsked().size());
        EXPECT_TRUE(driver->popupsShown().empty());
        EXPECT_EQ("old", vt::test::readFile(path));

        // The folder "missing" is not there, so opening the file fails. The command must then name
        // the path in its error and still take the wait cursor off.
        const std::string bad = dir.file("missing/courses.csv");
        driver->answerFile(ui::FILE_NEW, bad);
        driver->answerPopup(1);
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "ALL_COURSES"));
        // One popup in total: the cancelled dialog before it added none.
        ASSERT_EQ(1u, driver->popupsShown().size());
        EXPECT_EQ(ERROR_TITLE, driver->popupsShown()[0].title);
        EXPECT_NE(std::string::npos, driver->popupsShown()[0].message.find(bad));
        EXPECT_FALSE(ui::waitCursorOn());
        EXPECT_EQ(0, driver->unexpected());
    });
}

TEST_F(CsvCommands, FromPeriodAsksForTheRangeOfTheSelectedWeekFirst)
{
    run([&] {
        settings().advancedFlags |= ADV_EXPORT_COURSES_FROM_PERIOD;
        // The selected week decides the range the picker opens with: week 2, Monday (0) to Sunday
        // (6), which gives the values 2, 0, 2, 6 checked below.
        SetSelectedWeek(2);
        const std::string path = dir.file("period.csv");
        int seen[4] = {0, 0, 0, 0};
        whenPicker([&](int p) {
            seen[0] = ui::intValue(p, "FROM_WEEK");
            seen[1] = ui::intValue(p, "FROM_DOW", -1);
            seen[2] = ui::intValue(p, "TO_WEEK");
            seen[3] = ui::intValue(p, "TO_DOW", -1);
            // From Monday of week 1 (the from side moves down with it) to Monday of week 2.
            EXPECT_TRUE(driver->chooseItem(p, "TO_DOW", 0));
            // List positions count from 0 while weeks count from 1, so position 0 is week 1.
            // Lowering the from-week leaves the range in order, and the to side stays at week 2.
            EXPECT_TRUE(driver->chooseItem(p, "FROM_WEEK", 0));
            EXPECT_TRUE(driver->click(p, "CONFIRM"));
        });
        driver->answerFile(ui::FILE_NEW, path);
        driver->answerPopup(1);
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "ALL_COURSES"));
        EXPECT_EQ(2, seen[0]);
        EXPECT_EQ(0, seen[1]);
        EXPECT_EQ(2, seen[2]);
        EXPECT_EQ(6, seen[3]);
        ASSERT_EQ(1u, driver->filesAsked().size());
        ASSERT_EQ(1u, driver->popupsShown().size());
        EXPECT_EQ(CSV_SUCCESS, driver->popupsShown()[0].message);

        const std::string reference = dir.file("reference.csv");
        // The range runs as from-week, from-day, to-week, to-day: week 1 Monday to week 2 Monday,
        // the same as was picked above.
        ASSERT_EQ(0, ExportCoursesFromPeriodToCSV(reference, 1, 0, 2, 0));
        const std::string text = vt::test::readFile(path);
        EXPECT_EQ(vt::test::readFile(reference), text);
        EXPECT_EQ(0u, text.find("Dan;Datum;Ura;"));
        // Optics on both Mondays, Mechanics on the Tuesday between.
        const size_t mon1 = text.find(";01.09.2025;"), tue = text.find(";02.09.2025;"), mon2 = text.find(";08.09.2025;");
        // Checking mon2 alone is enough. A missing date has position npos, the largest value, so
        // either of the two comparisons below would fail if mon1 or tue were not found.
        ASSERT_NE(std::string::npos, mon2);
        EXPECT_LT(mon1, tue);
        EXPECT_LT(tue, mon2);
        EXPECT_NE(std::string::npos, text.find(";Mechanics\r\n", tue));
        size_t lines = 0;
        for (char c : text) lines += c == '\n';
        // The heading plus three lessons: Optics on 1.9, Mechanics on 2.9 and Optics on 8.9. The
        // next Mechanics lesson, on 9.9, lies one day past the range.
        EXPECT_EQ(4u, lines);

        // Cancelling the range asks for no file.
        whenPicker([&](int p) { EXPECT_TRUE(driver->click(p, "CANCEL")); });
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "ALL_COURSES"));
        // Both counts stay at 1 from the first export, so the cancelled picker led to neither a
        // file dialog nor a popup.
        EXPECT_EQ(1u, driver->filesAsked().size());
        EXPECT_EQ(1u, driver->popupsShown().size());
        EXPECT_EQ(0, driver->unexpected());
    });
}

TEST_F(CsvCommands, PickerKeepsTheRangeInOrderAndRestoresBadDates)
{
    run([&] {
        int p0 = 0;
        std::string fromDate, afterToWeek, afterToDay, afterBadDate;
        unsigned labelBack = 0;
        bool dayShown = false;
        whenPicker([&](int p) {
            // Kept so that the panel can be checked as gone after PickDateRange has returned.
            p0 = p;
            fromDate = ui::text(p, "FROM_DATE");
            labelBack = ui::backColor(p, "FROM_LABEL");
            dayShown = ui::isVisible(p, "FROM_DOW") && ui::isVisible(p, "TO_DATE");
            // To-week 3 below from-week 5: the from side moves down to week 3.
            EXPECT_TRUE(driver->chooseItem(p, "TO_WEEK", 2));
            afterToWeek = ui::text(p, "FROM_DATE");
            EXPECT_EQ(3, ui::intValue(p, "FROM_WEEK"));
            // Same week, to-day Tuesday below from-day Wednesday.
            EXPECT_TRUE(driver->chooseItem(p, "TO_DOW", 1));
            EXPECT_EQ(1, ui::intValue(p, "FROM_DOW"));
            afterToDay = ui::text(p, "FROM_DATE");
            // 31 February is no date: the text comes back from the week and day.
            ui::setText(p, "TO_DATE", "31.2");
            EXPECT_TRUE(driver->key(p, "TO_DATE", ui::KEY_ENTER));
            // The to side was at Tuesday of week 3, so the rejected text is replaced by "16.9" and
            // the week stays 3.
            afterBadDate = ui::text(p, "TO_DATE");
            EXPECT_EQ(3, ui::intValue(p, "TO_WEEK"));
            // A real date sets week and day.
            ui::setText(p, "TO_DATE", "24.9");
            EXPECT_TRUE(driver->key(p, "TO_DATE", ui::KEY_ENTER));
            EXPECT_TRUE(driver->click(p, "CONFIRM"));
        });
        int fw = 0, fd = 0, tw = 0, td = 0;
        // Returns 0 when confirmed and 1 when left in another way. The outputs are written on
        // confirmation, as the cases below show.
        EXPECT_EQ(0, PickDateRange(5, 2, 7, 3, &fw, &fd, &tw, &td));
        ASSERT_NE(0, p0);
        EXPECT_FALSE(ui::isPanel(p0));
        // Week 5 starts 28 days after 1.9, on 29.9, and its Wednesday is 1.10.
        EXPECT_EQ("1.10", fromDate);  // week 5 Wednesday
        EXPECT_EQ(settings().colors.BkGrColor, labelBack);
        EXPECT_TRUE(dayShown);
        EXPECT_EQ("17.9", afterToWeek);
        EXPECT_EQ("16.9", afterToDay);
        EXPECT_EQ("16.9", afterBadDate);
        EXPECT_EQ(3, fw);
        EXPECT_EQ(1, fd);
        EXPECT_EQ(4, tw);
        EXPECT_EQ(2, td);

        // Weeks only: no day controls; cancel, close box and Esc leave the outputs.
        for (int how = 0; how < 3; ++how) {
            bool hidden = false;
            // The callback takes how by value and the flag by reference; hidden is read after the
            // picker has closed, while it is still in scope.
            whenPicker([&, how](int p) {
                hidden = !ui::isVisible(p, "FROM_DOW") && !ui::isVisible(p, "TO_DATE");
                bool done = how == 0 ? driver->click(p, "CANCEL")
                            : how == 1 ? driver->closeBox(p)
                                       : driver->key(p, 0, ui::KEY_ESC);
                EXPECT_TRUE(done);
            });
            // -7 is no possible week, so finding it again proves that the outputs were not
            // touched.
            int a = -7, z = -7;
            EXPECT_EQ(1, PickWeekRange(2, 4, &a, &z)) << how;
            EXPECT_TRUE(hidden);
            EXPECT_EQ(-7, a);
            EXPECT_EQ(-7, z);
        }
        whenPicker([&](int p) {
            // Here the to side gives way: position 9 is week 10, above the to-week of 4, so that
            // one rises to 10 too. The side the user changes wins and the other follows.
            EXPECT_TRUE(driver->chooseItem(p, "FROM_WEEK", 9));  // week 10 pushes the to-week up
            EXPECT_TRUE(driver->click(p, "CONFIRM"));
        });
        int a = 0, z = 0;
        EXPECT_EQ(0, PickWeekRange(2, 4, &a, &z));
        EXPECT_EQ(10, a);
        EXPECT_EQ(10, z);
        EXPECT_EQ(0, driver->unexpected());
    });
}

TEST_F(CsvCommands, TheStudentsItemImportsTheFileWithoutADefaultBranch)
{
    run([&] {
        const std::string path = dir.file("students.csv");
        vt::test::writeFile(path, "ID;Name;Surname;E-mail;Branch;Year\n88001;Eva;Horvat;eva@x.si;B1;1\n\n88002;Gal\n");
        driver->answerFile(ui::FILE_EXISTING, path);
        driver->answerPopup(1);
        EXPECT_FALSE(ui::isMenuItemDimmed(mainMenuBar, "IMPORT_STUDENTS"));
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "IMPORT_STUDENTS"));
        ASSERT_EQ(1u, driver->popupsShown().size());
        EXPECT_EQ(ERROR_TITLE, driver->popupsShown()[0].title);
        EXPECT_EQ(MAIN_IO_ERROR + " : 4\nthe line has fewer than 3 fields", driver->popupsShown()[0].message);
        const Student* eva = nullptr;
        for (const Student& s : P().studentArray)
            if (s.enrol_num == "88001") eva = &s;
        // Eva's line comes before the faulty one and stays imported although the command ends with
        // an error.
        ASSERT_NE(nullptr, eva);
        EXPECT_EQ("Horvat", eva->surname);
        EXPECT_EQ("B1", eva->branch_code);
        EXPECT_EQ(1, eva->year);
        // The project counts as changed because of the student already added, even though an error
        // was reported.
        EXPECT_TRUE(IsProjectChanged());
    });
}

TEST_F(CsvCommands, ImportMenuItemsImportAndReportTheLinesPassedOver)
{
    run([&] {
        const std::string path = dir.file("rooms.csv");
        vt::test::writeFile(path, "R9;40;Board\r\n\"R8;3\r\nR1;25\r\n");
        driver->answerFile(ui::FILE_EXISTING, path);
        driver->answerPopup(1);
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "IMPORT_ROOMS"));
        ASSERT_EQ(1u, driver->filesAsked().size());
        EXPECT_FALSE(driver->filesAsked()[0].save);
        EXPECT_EQ("*.csv", driver->filesAsked()[0].filter);
        ASSERT_EQ(1u, driver->popupsShown().size());
        // Passed-over room lines are listed below the normal finishing message; the title is not
        // the error title.
        EXPECT_EQ(MESSAGE_TITLE, driver->popupsShown()[0].title);
        EXPECT_EQ(MAIN_IMPORT_FINISHED + " - " + MAIN_ROOMS + " (" + path + ")\n2: field 1: the quote is never closed",
                  driver->popupsShown()[0].message);
        ASSERT_NE(nullptr, findRoomByName("R9"));
        EXPECT_EQ(25, findRoomByName("R1")->num_of_seats);
        EXPECT_TRUE(IsProjectChanged());
        EXPECT_FALSE(ui::waitCursorOn());

        // A course file that stops names the line; a cancelled dialog imports nothing.
        const std::string courses = dir.file("courses.csv");
        // The third field is the year: 1 on the first line and 10 on the second, which is outside
        // 1 to 9 and stops the import there.
        vt::test::writeFile(courses, "P;C;1;B;C;Kept;;K;L;1;2;2;Ana;Kos;\nP;C;10;B;C;X;;X;L;1;2;2;Ana;Kos;\n");
        driver->answerFile(ui::FILE_EXISTING, courses);
        driver->answerPopup(1);
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "IMPORT_COURSES"));
        ASSERT_EQ(2u, driver->popupsShown().size());
        EXPECT_EQ(ERROR_TITLE, driver->popupsShown()[1].title);
        EXPECT_EQ(MAIN_IO_ERROR + " : 2\nthe year '10' is not 1 to 9", driver->popupsShown()[1].message);
        driver->answerFile(ui::FILE_NONE, "");
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "IMPORT_TUTORS"));
        // Still two popups, so the cancelled import reported nothing.
        EXPECT_EQ(2u, driver->popupsShown().size());
        EXPECT_EQ(0, driver->unexpected());
    });
}

TEST_F(CsvCommands, RangeExportsAndCalendarsOfEveryTutor)
{
    run([&] {
        SetSelectedWeek(1);
        // Confirmed unchanged, the picker returns the selected week 1 from Monday to Sunday, which
        // is the 1, 0, 1, 6 of the reference export below.
        whenPicker([&](int p) { EXPECT_TRUE(driver->click(p, "CONFIRM")); });
        const std::string path = dir.file("dates.csv");
        driver->answerFile(ui::FILE_NEW, path);
        driver->answerPopup(1);
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "ROOMS_DATES"));
        ASSERT_EQ(1u, driver->popupsShown().size());
        EXPECT_EQ(CSV_SUCCESS, driver->popupsShown()[0].message);
        const std::string reference = dir.file("reference.csv");
        ASSERT_EQ(0, runExportRoomDatePeriod(reference, 1, 0, 1, 6));
        EXPECT_EQ(vt::test::readFile(reference), vt::test::readFile(path));
        EXPECT_NE(std::string::npos, vt::test::readFile(path).find("\"Mechanics\""));

        whenPicker([&](int p) { EXPECT_TRUE(driver->click(p, "CONFIRM")); });
        vt::test::TempDir folder;
        // This command asks for a folder instead of a file and names the calendar files in it
        // itself, here after the tutor: "Ana Kos.ics".
        driver->answerFile(ui::FILE_EXISTING, folder.path());
        driver->answerPopup(1);
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "ICAL_ALL"));
        ASSERT_EQ(2u, driver->filesAsked().size());
        EXPECT_TRUE(driver->filesAsked()[1].chooseFolder);
        ASSERT_EQ(2u, driver->popupsShown().size());
        EXPECT_EQ(CSV_SUCCESS, driver->popupsShown()[1].message);
        const std::string ics = vt::test::readFile(folder.file("Ana Kos.ics"));
        EXPECT_EQ(0u, ics.find("BEGIN:VCALENDAR\r\n"));
        // A comma inside an iCalendar text value has to be written with a backslash before it, and
        // lines end in CR LF.
        EXPECT_NE(std::string::npos, ics.find("SUMMARY:QMZ: Mechanics\\, R1\r\n"));

        // A folder that cannot be written to is reported, not a success.
        whenPicker([&](int p) { EXPECT_TRUE(driver->click(p, "CONFIRM")); });
        // Neither "none" nor "deeper" exists, so no calendar can be created in the answered
        // folder.
        driver->answerFile(ui::FILE_EXISTING, folder.file("none/deeper"));
        driver->answerPopup(1);
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "ICAL_ALL_ROOMS"));
        ASSERT_EQ(3u, driver->popupsShown().size());
        EXPECT_EQ(ERROR_TITLE, driver->popupsShown()[2].title);
        EXPECT_EQ(0, driver->unexpected());
    });
}
