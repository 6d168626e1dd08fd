// Printing of the main window's grid: one page, preview, two on one sheet,
// print all and the tutor's period, printed offscreen to a PDF file and read
// back with pdftotext and pdfinfo; the pieces of a page (group lines, cells,
// pagination, headers, paper offsets).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "model/calendar.h"
#include "model/course.h"
#include "model/group.h"
#include "model/hours.h"
#include "model/messages.h"
#include "model/program.h"
#include "model/project.h"
#include "model/room.h"
#include "model/schedule.h"
#include "model/services.h"
#include "model/settings.h"
#include "model/tutor.h"
#include "platform/sys.h"
#include "platform/text.h"
#include "platform/ui/ui.h"
#include "project/langpanels.h"
#include "shellfixture.h"
#include "support/modelbuilder.h"
#include "workspace/grid.h"
#include "workspace/printing.h"
#include "workspace/shell.h"

namespace ui = vt::ui;
using shelltest::ShellTest;

namespace {

using vt::test::pdfPageCount;
using vt::test::programOutput;

// Text without blanks and line breaks, ligatures spelled out: what is on a
// page reads the same wherever a cell wrapped.
std::string squeezed(std::string text)
{
    // Each of these ligatures takes three bytes in UTF-8, which is why the replacement below
    // removes exactly 3. An entry of another length would need that number changed.
    const std::pair<const char*, const char*> ligatures[] = {
        {"\xEF\xAC\x80", "ff"}, {"\xEF\xAC\x81", "fi"}, {"\xEF\xAC\x82", "fl"}, {"\xEF\xAC\x83", "ffi"}, {"\xEF\xAC\x84", "ffl"}};
    for (auto [from, to] : ligatures)
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) text.replace(at, 3, to);
    // Only blanks, line feeds and carriage returns go. Expected texts have to pass through the
    // same function, or a name with a blank in it would never be found.
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\n' || c == '\r'; }),
               text.end());
    return text;
}

// The pages of a PDF, each squeezed.
std::vector<std::string> pdfPageTexts(const std::string& path)
{
    // pdftotext ends each page with a form feed, which is what the text is cut at. A page without
    // text still gets its entry, so the index is the page's number less one and the size can be
    // compared with the page count.
    std::vector<std::string> pages;
    std::string text = programOutput({"pdftotext", "-raw", "-enc", "UTF-8", path, "-"});
    size_t from = 0;
    for (size_t ff = text.find('\f'); ff != std::string::npos; ff = text.find('\f', from)) {
        pages.push_back(squeezed(text.substr(from, ff - from)));
        from = ff + 1;
    }
    // What follows the last form feed counts as a page only if something is left after squeezing;
    // a bare line break would otherwise add one page too many.
    if (from < text.size() && !squeezed(text.substr(from)).empty()) pages.push_back(squeezed(text.substr(from)));
    return pages;
}

// A model text as the PDF spells it.
std::string inPdf(const std::string& cp1250) { return squeezed(vt::text::cp1250ToUtf8(cp1250)); }

// Counts without overlap, going on behind each hit. `part` must not be empty: the search would
// then find the same place again and never end.
int occurrences(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// The row label as the grid's time column prints it, before squeezing; the tests use it to see
// which rows are on which page.
std::string slotLabel(int slot) { return std::string(GetStartTime(slot)) + " - " + GetEndTime(slot); }

// Rooms, tutors and groups of a small faculty, names with CP1250 letters.
struct PrintFaculty {
    // All members but the last are ids given by the model builder. `lessons` holds the schedule
    // ids in the order they are made, and the tests rely on it: 0 Mechanics, 1 the optics course,
    // 2 and 3 Waves.
    int lecture = 0, tutorial = 0;
    int prog = 0, branch = 0;
    int r1 = 0, r2 = 0, r3 = 0;
    int t1 = 0, t2 = 0;
    int g1 = 0, g2 = 0;
    int mech = 0, optics = 0, waves = 0;
    int mechTp = 0, opticsTp = 0, wavesTp = 0;
    std::vector<int> lessons;
};

// Fills the project's global model and returns the ids. Names are written in CP1250, one byte per
// letter, so a test that searches a PDF for them has to convert them with inPdf().
PrintFaculty buildPrintFaculty()
{
    vt::test::ModelBuilder b;
    PrintFaculty f;
    f.lecture = b.execType("Lecture");
    f.tutorial = b.execType("Tutorial");
    b.program("-", 0);
    f.prog = b.program("Physics", 2);
    f.branch = b.branch(f.prog, "Physics 1", 1);
    f.r1 = b.room("Velika predavalnica \x8A" "\xC8");  // "... ŠČ"
    f.r2 = b.room("R2");
    f.r3 = b.room("Lab 3");
    f.t1 = b.tutor("Ana", "Kos");
    // The literal is split because a hex escape takes in all hex digits that follow: the 'e' and
    // 'b' of "ebular" would otherwise become part of the escape.
    f.t2 = b.tutor("\x8Eiga", "\xC8" "ebular");  // Žiga Čebular
    f.g1 = b.group("1a", f.branch);
    f.g2 = b.group("1b", f.branch);
    f.mech = b.course("Mechanics", {f.branch});
    getCourseById(f.mech)->code = "MECH-1";
    f.optics = b.course("\xC8udovita optika", {f.branch});  // Čudovita optika
    // An empty code, beside the "MECH-1" of Mechanics, lets the tests see what a group line shows
    // when there is no code.
    getCourseById(f.optics)->code.clear();
    f.waves = b.course("Waves", {f.branch});
    // The turns decide who meets whom: Kos has Mechanics and Waves, the second tutor Mechanics and
    // optics; group 1a has Mechanics and optics, 1b Mechanics and Waves. The expected pages of the
    // tests follow from this.
    f.mechTp = b.turnPart(b.turn(b.coursePart(f.mech, f.lecture), {f.t1, f.t2}), {f.g1, f.g2});
    f.opticsTp = b.turnPart(b.turn(b.coursePart(f.optics, f.tutorial), {f.t2}), {f.g1});
    f.wavesTp = b.turnPart(b.turn(b.coursePart(f.waves, f.lecture), {f.t1}), {f.g2});
    // Monday, Tuesday and Wednesday in r1; Thursday in r2; weeks 1 to 10.
    f.lessons.push_back(b.lesson(f.mech, f.mechTp, f.r1, 0, 2, 4, 1, 10));
    // After the room come day, first slot, length in slots, first and last week: this is Tuesday
    // from slot 6, two slots long. Two slots are printed as "1h".
    f.lessons.push_back(b.lesson(f.optics, f.opticsTp, f.r1, 1, 6, 2, 1, 10));
    f.lessons.push_back(b.lesson(f.waves, f.wavesTp, f.r1, 2, 20, 2, 1, 10));
    f.lessons.push_back(b.lesson(f.waves, f.wavesTp, f.r2, 3, 4, 2, 1, 10));
    return f;
}

class Printing : public ShellTest {
protected:
    void TearDown() override
    {
        // Print attributes are kept by the ui layer and not by the fixture, so the output file set
        // in run() would otherwise carry over to the next test.
        ui::setPrintAttributes(ui::PrintAttributes{});
        ShellTest::TearDown();
    }

    // Starts the program on the small faculty, week 2 shown, printing to `pdf`.
    void run(std::function<void()> body)
    {
        writeConfig(1);
        // The expectations sit in a callback. If the program returned without calling it, none of
        // them would be checked and the test would pass; the flag turns that into a failure.
        bool ran = false;
        EXPECT_EQ(0, start({}, [&] {
            // The faculty is built once the program is running, so the hook that follows a load is
            // called by hand, if one is set, before defaults and week are chosen.
            f = buildPrintFaculty();
            if (workspaceHooks().afterLoad) workspaceHooks().afterLoad();
            FindDefaults();
            SetSelectedWeek(2);
            // Read, changed and written back, so that the other attributes keep their values.
            ui::PrintAttributes a = ui::printAttributes();
            a.outputFile = pdf;
            ui::setPrintAttributes(a);
            ran = true;
            body();
        }));
        EXPECT_TRUE(ran);
    }

    // Switches the view, optionally selects an item in the named control and redraws. Pass nullptr
    // when the selection is made another way, as the group view does with ForceGroup(). Without
    // the redraw LastGridImage() would still describe the former selection.
    void show(int view, const char* ctrl, int value)
    {
        ChangeView(view);
        if (ctrl) {
            ASSERT_EQ(0, ui::setInt(mainPanel, ctrl, value));
        }
        RefreshWorkspace();
    }

    void print(const char* item)
    {
        // The old file goes first, so a command that prints nothing cannot be judged by the output
        // of the previous one.
        vt::sys::removeFileIfExists(pdf);
        // A failed ASSERT leaves only this helper, not the test that called it; the checks after
        // the call still run.
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, item)) << item;
    }

    // Each slot's row label once over all pages, in order.
    void expectEverySlotOnce(const std::vector<std::string>& pages)
    {
        std::string all;
        for (const std::string& p : pages) all += p;
        size_t last = 0;
        for (int s = 0; s < P().timeList.count; ++s) {
            const std::string label = squeezed(slotLabel(s));
            EXPECT_EQ(1, occurrences(all, label)) << label;
            const size_t at = all.find(label);
            // A label that is missing gives npos, which passes this comparison; the count above
            // reports it. `last` is then left where it was, so the labels after it are still
            // compared properly.
            EXPECT_GE(at, last) << label;
            if (at != std::string::npos) last = at;
        }
    }

    PrintFaculty f;
    vt::test::TempDir dir;
    // Initialised from `dir`, so it has to be declared after it: members are initialised in order
    // of declaration.
    std::string pdf = dir.file("print.pdf");
};

TEST_F(Printing, OnePageHoldsTheShownRoomsWeekAndPreviewShowsTheSame)
{
    run([&] {
        settings().displayFlags |= PRINT_DATES;
        show(VIEW_ROOM, "ROOM", f.r1);
        // The flag is set behind the grid's back, so a second refresh is needed before the image
        // shows the mark.
        GetScheduleById(f.lessons[0])->flags |= GRID_LESSON_LOCKED;
        RefreshWorkspace();
        ASSERT_FALSE(MAIN_LOCKED_STR.empty());
        const GridImage& grid = LastGridImage();
        // Position 0 means that the cell starts with the mark. Mechanics begins on Monday in slot
        // 2, hence the first day column and row 2.
        EXPECT_EQ(0u, grid.cell(false, DayColumn(0), 2).text.find(MAIN_LOCKED_STR + "MECH-1"));
        // A copy, so that the list compared below is the one from before printing.
        const std::vector<int> shown = grid.shown;
        // Three of the four lessons are in this room; the fourth is Thursday's in R2.
        ASSERT_EQ(3u, shown.size());

        // Preview has to meet the same expectations as printing, the job's preview flag apart, and
        // it writes the PDF as well.
        for (const char* item : {"PRINT", "PRINT_PREVIEW"}) {
            SCOPED_TRACE(item);
            print(item);
            ASSERT_FALSE(driver->printJobs().empty());
            const auto& job = driver->printJobs().back();
            EXPECT_EQ(1, job.pieces);
            EXPECT_EQ(1, job.sheets);
            EXPECT_EQ(std::string(item) == "PRINT_PREVIEW", job.preview);
            EXPECT_EQ(1, pdfPageCount(pdf));
            const std::vector<std::string> pages = pdfPageTexts(pdf);
            ASSERT_EQ(1u, pages.size());
            const std::string& page = pages[0];
            EXPECT_NE(std::string::npos, page.find(inPdf(getRoomById(f.r1)->name))) << page;
            for (int id : shown) EXPECT_NE(std::string::npos, page.find(inPdf(getCourseById(GetScheduleById(id)->course_id)->name)));
            // Waves itself belongs on the page because of Wednesday's lesson, so the search is for
            // the text that includes the other room.
            EXPECT_EQ(std::string::npos, page.find(inPdf(getCourseById(f.waves)->name + ", Lecture, Kos, R2")));
            for (int d = 0; d < 5; ++d) {
                int day = 0, month = 0, year = 0;
                getDMFromWDOW(2, d, &day, &month, &year);
                const std::string label = dayNames[size_t(d)] + ", " + getFormattedDateString(settings().shortDateFormat, day, month, year);
                EXPECT_NE(std::string::npos, page.find(inPdf(label))) << label;
            }
            EXPECT_NE(std::string::npos, page.find(inPdf("MECH-1; Mechanics")));
            // The mark is there on the screen, as checked above, but must not reach the paper.
            EXPECT_EQ(std::string::npos, page.find(inPdf(MAIN_LOCKED_STR + "MECH-1")));
            expectEverySlotOnce(pages);
        }
        EXPECT_FALSE(ui::waitCursorOn());
        EXPECT_EQ(0, driver->unexpected());
    });
}

TEST_F(Printing, GroupPagesEndWithATinyDividerAndTwoShareASheet)
{
    run([&] {
        settings().displayFlags |= PRINT_DYNAMIC_LINES | PRINT_PROGRAM_NAME;
        // Six lessons of 1a: more than a page of rows with a divider of 1.
        for (int day = 2; day < 5; ++day)
            for (int start : {0, 12}) {
                // Day and start are set after the copy, so that the lessons spread out: day 2
                // starts in slots 2 and 14, day 3 in 3 and 15, day 4 in 4 and 16.
                Schedule* s = getNewSchedule(P().scheduleArray);
                copyScheduleData(s, GetScheduleById(f.lessons[1]));
                s->day = day;
                s->start = start + day;
            }
        show(VIEW_GROUPS, nullptr, 0);
        ForceGroup(f.prog, 1, f.branch, f.g1);
        RefreshWorkspace();
        // Six copies plus the group's own Mechanics and optics lessons. Waves belongs to 1b and is
        // not shown.
        ASSERT_EQ(8u, LastGridImage().shown.size());

        std::map<int, int> pagesByDivider;
        // 24 leaves everything on one page and 1 needs several. 0 and -5 have to give as many
        // pages as 1, so a divider below 1 does no harm.
        for (int divider : {24, 1, 0, -5}) {
            SCOPED_TRACE(divider);
            settings().advanced.PrintDividerForGroups = divider;
            print("PRINT");
            const int pieces = driver->printJobs().back().pieces;
            EXPECT_EQ(pieces, pdfPageCount(pdf));
            const std::vector<std::string> pages = pdfPageTexts(pdf);
            ASSERT_EQ(size_t(pieces), pages.size());
            expectEverySlotOnce(pages);
            // The header on the first page only; each lesson's line once.
            EXPECT_NE(std::string::npos, pages[0].find(inPdf(PRNT_PROGRAM)));
            EXPECT_NE(std::string::npos, pages[0].find("Physics"));
            for (size_t i = 1; i < pages.size(); ++i) EXPECT_EQ(std::string::npos, pages[i].find(inPdf(PRNT_PROGRAM)));
            std::string all;
            for (const std::string& p : pages) all += p;
            std::map<std::string, int> lines;
            // Lessons that differ only in day and start have the same line. The optics lesson and
            // its six copies are thus expected seven times, not once each.
            for (int id : LastGridImage().shown) ++lines[inPdf(GetPrintGroupLine(GetScheduleById(id)))];
            for (const auto& [line, n] : lines) EXPECT_EQ(n, occurrences(all, line)) << line;
            pagesByDivider[divider] = pieces;
        }
        EXPECT_EQ(1, pagesByDivider[24]);
        EXPECT_GT(pagesByDivider[1], 1);
        EXPECT_EQ(pagesByDivider[1], pagesByDivider[0]);
        EXPECT_EQ(pagesByDivider[1], pagesByDivider[-5]);

        // Two on one: the same pieces, two to a sheet.
        settings().advanced.PrintDividerForGroups = 1;
        print("PRINT2ON1");
        // The reference is to the newest job, so it is taken after the print; each print adds a
        // job at the back.
        const auto& job = driver->printJobs().back();
        EXPECT_EQ(pagesByDivider[1], job.pieces);
        // Rounded up: three pieces need two sheets, the second one half empty. The PDF has a page
        // for each sheet, not for each piece.
        EXPECT_EQ((job.pieces + 1) / 2, job.sheets);
        EXPECT_EQ(job.sheets, pdfPageCount(pdf));
        expectEverySlotOnce(pdfPageTexts(pdf));
        EXPECT_EQ(0, driver->unexpected());
    });
}

TEST_F(Printing, NextPageSplitsTheDayInTwoWithoutAnEmptyPage)
{
    run([&] {
        show(VIEW_ROOM, "ROOM", f.r1);
        const int slotCount = P().timeList.count;
        // `nextPage` counts slots from 1 and names the one that starts the second page. 0 means no
        // split. 1 would leave the first page without rows and slotCount + 1 the second, so these
        // give a single page, as does a number far past the end.
        struct Case {
            int nextPage;
            int pages;
        } cases[] = {{0, 1}, {5, 2}, {1, 1}, {slotCount + 1, 1}, {slotCount + 40, 1}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.nextPage);
            settings().nextPage = c.nextPage;
            print("PRINT");
            EXPECT_EQ(c.pages, pdfPageCount(pdf));
            const std::vector<std::string> pages = pdfPageTexts(pdf);
            ASSERT_EQ(size_t(c.pages), pages.size());
            expectEverySlotOnce(pages);
            if (c.pages == 2) {
                // Slots 0 .. N-2 on the first page, the N-th slot starts the second.
                EXPECT_NE(std::string::npos, pages[0].find(squeezed(slotLabel(c.nextPage - 2))));
                EXPECT_EQ(std::string::npos, pages[0].find(squeezed(slotLabel(c.nextPage - 1))));
                EXPECT_NE(std::string::npos, pages[1].find(squeezed(slotLabel(c.nextPage - 1))));
                EXPECT_NE(std::string::npos, pages[0].find(inPdf(getRoomById(f.r1)->name)));
            }
        }
        settings().nextPage = 0;
    });
}

TEST_F(Printing, PrintAllPrintsEveryItemOnceAndKeepsTheSelection)
{
    run([&] {
        const std::string mech = "Mechanics", optics = getCourseById(f.optics)->name, waves = "Waves";
        struct Item {
            std::string title;
            std::vector<std::string> courses;
        };
        // The items stand in the order they were created, which is the order of the pages: Kos
        // comes before the tutor whose name starts with Č. "Lab 3" has no lessons and still gets a
        // page with its title.
        struct Case {
            int view;
            std::vector<Item> items;
        } cases[] = {
            {VIEW_ROOM, {{getRoomById(f.r1)->name, {mech, optics, waves}}, {"R2", {waves}}, {"Lab 3", {}}}},
            {VIEW_TUTOR, {{"Kos Ana", {mech, waves}}, {"\xC8" "ebular \x8Eiga", {mech, optics}}}},
            {VIEW_GROUPS, {{"1a", {mech, optics}}, {"1b", {mech, waves}}}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.view);
            ChangeView(c.view);
            if (c.view == VIEW_ROOM) {
                // R2 is not the first room, so a command that went back to the first one instead
                // of the one selected would be noticed. Group 1b is chosen below for the same
                // reason.
                ASSERT_EQ(0, ui::setInt(mainPanel, "ROOM", f.r2));
            }
            if (c.view == VIEW_GROUPS) ForceGroup(f.prog, 1, f.branch, f.g2);
            RefreshWorkspace();
            // Held by value, to be compared with the state after printing. Printing everything has
            // to go through the items and come back to this one.
            const GridRequest before = CurrentGridRequest();
            print("PRINT_ALL");
            const auto& job = driver->printJobs().back();
            EXPECT_EQ(int(c.items.size()), job.pieces);
            EXPECT_FALSE(job.preview);
            EXPECT_EQ(int(c.items.size()), pdfPageCount(pdf));
            const std::vector<std::string> pages = pdfPageTexts(pdf);
            ASSERT_EQ(c.items.size(), pages.size());
            for (size_t i = 0; i < pages.size(); ++i) {
                SCOPED_TRACE(pages[i]);
                EXPECT_NE(std::string::npos, pages[i].find(inPdf(c.items[i].title)));
                // Courses that do not belong are looked for too, so a page still showing the
                // previous item's lessons fails.
                for (const std::string& course : {mech, optics, waves}) {
                    const auto& want = c.items[i].courses;
                    const bool expected = std::find(want.begin(), want.end(), course) != want.end();
                    EXPECT_EQ(expected, pages[i].find(inPdf(course)) != std::string::npos) << course;
                }
            }
            const GridRequest after = CurrentGridRequest();
            EXPECT_EQ(before.roomId, after.roomId);
            EXPECT_EQ(before.tutorId, after.tutorId);
            EXPECT_EQ(before.groups.data, after.groups.data);
        }
        EXPECT_EQ(0, driver->unexpected());
    });
}

TEST_F(Printing, APeriodPrintsTheTutorsLessonsDayByDay)
{
    run([&] {
        // The tutor shown is the one whose period is printed.
        show(VIEW_TUTOR, "TUTOR", f.t1);
        // Monday to Wednesday of the shown week.
        shelltest::whenModal("DATEPICKER", [&](int p) {
            // The dialog opens on the shown week and on Monday. Moving only the end to day 2,
            // Wednesday, makes three days and so three pieces.
            EXPECT_EQ(2, ui::intValue(p, "FROM_WEEK"));
            EXPECT_EQ(0, ui::intValue(p, "TO_DOW"));
            EXPECT_TRUE(driver->chooseItem(p, "TO_DOW", 2));
            EXPECT_TRUE(driver->click(p, "CONFIRM"));
        });
        print("PRINT_ONE_DAY");
        // The days are pieces of one job, not three jobs.
        ASSERT_EQ(1u, driver->printJobs().size());
        EXPECT_EQ(3, driver->printJobs()[0].pieces);
        EXPECT_EQ(3, pdfPageCount(pdf));
        const std::vector<std::string> pages = pdfPageTexts(pdf);
        ASSERT_EQ(3u, pages.size());
        // Kos teaches Mechanics on Monday and Waves on Wednesday.
        const std::string expected[] = {"Mechanics", "", "Waves"};
        for (int d = 0; d < 3; ++d) {
            SCOPED_TRACE(d);
            int day = 0, month = 0, year = 0;
            getDMFromWDOW(2, d, &day, &month, &year);
            EXPECT_NE(std::string::npos, pages[size_t(d)].find(inPdf("Kos Ana"))) << pages[size_t(d)];
            EXPECT_NE(std::string::npos, pages[size_t(d)].find(inPdf(getFormattedDateString(settings().longDateFormat, day, month, year))));
            for (const char* course : {"Mechanics", "Waves"})
                EXPECT_EQ(expected[d] == course, pages[size_t(d)].find(course) != std::string::npos) << course;
        }
        // Monday's page is looked at closely: the lesson's hours, its room and both of its groups
        // have to be on it.
        const std::string monday = pages[0];
        EXPECT_NE(std::string::npos, monday.find(inPdf(GetHrsString(GetScheduleById(f.lessons[0])))));
        EXPECT_NE(std::string::npos, monday.find(inPdf(getRoomById(f.r1)->name)));
        EXPECT_NE(std::string::npos, monday.find(inPdf("1a, 1b")));

        // Cancelled: nothing printed.
        shelltest::whenModal("DATEPICKER", [&](int p) { EXPECT_TRUE(driver->click(p, "CANCEL")); });
        print("PRINT_ONE_DAY");
        // The count is still that of the first part of the test, so the cancelled dialog added no
        // job.
        EXPECT_EQ(1u, driver->printJobs().size());
        EXPECT_EQ(0, driver->unexpected());
    });
}

// ---------------------------------------------------------------- pieces

class PrintPieces : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings are global and these tests change them freely; the copy puts them back for
        // whatever runs next. No program is started here, the functions are called directly on the
        // model.
        saved_ = settings();
        f = buildPrintFaculty();
    }
    void TearDown() override { settings() = saved_; }

    PrintFaculty f;
    Settings saved_;
};

TEST_F(PrintPieces, GroupLinesCutNamesByCharacters)
{
    // Added here and not in the shared faculty, where another room would mean another page when
    // all rooms are printed.
    const int longRoom = [] {
        Room* r = addRoom(P().roomArray);
        r->name = "Predavalnica \x8A" "tevilka \xC8" "etrtega nadstropja";  // ... Številka Četrtega ...
        return r->id;
    }();
    Schedule* mech = GetScheduleById(f.lessons[0]);
    Schedule* optics = GetScheduleById(f.lessons[1]);
    // A local copy with the long room name, not entered in the schedule list; the line is made
    // from the lesson passed in.
    Schedule copy = *mech;
    copy.room_id = longRoom;
    const uint32_t all = PRINT_WHOLE_COURSE | PRINT_TUTOR | PRINT_WHOLE_ROOM;
    // `tail` is how many characters of the room's name are kept when PRINT_WHOLE_ROOM is set. The
    // first room's name has 22 characters: a tail of 22 is not shorter than it, so the first 8 are
    // taken, while 4 gives "a ŠČ".
    struct Case {
        const char* what;
        const Schedule* lesson;
        uint32_t flags;
        int tail;
        std::string line;
    } cases[] = {
        {"code, type cut to 4, room's first 8", mech, 0, 10, "MECH-1,Lect,Velika p (2h)\n1a,1b"},
        {"whole course and tutors", mech, PRINT_WHOLE_COURSE | PRINT_TUTOR, 10,
         "Mechanics,Lect,Kos, \xC8" "ebular,Velika p (2h)\n1a,1b"},
        {"no code: the name's first 10 characters", optics, 0, 10, "\xC8udovita o,Tuto,Velika p (1h)\n1a"},
        {"whole room: its last 10", &copy, PRINT_WHOLE_ROOM, 10, "MECH-1,Lect,nadstropja (2h)\n1a,1b"},
        {"a tail of 0 is clamped to 1", &copy, PRINT_WHOLE_ROOM, 0, "MECH-1,Lect,a (2h)\n1a,1b"},
        {"a room of exactly the tail's length: its first 8", mech, PRINT_WHOLE_ROOM, 22,
         "MECH-1,Lect,Velika p (2h)\n1a,1b"},
        {"whole names of the tutors, the room's last 4", mech, all, 4,
         "Mechanics,Lect,Kos Ana, \xC8" "ebular \x8Eiga,a \x8A\xC8 (2h)\n1a,1b"},
    };
    for (const Case& c : cases) {
        // The three flags are cleared before the case's own are set, so nothing is left over from
        // the case before.
        settings().displayFlags = (settings().displayFlags & ~all) | c.flags;
        settings().advanced.ShowOnlyLastRoomNamePartSize = c.tail;
        // Only the case with all flags turns this on; the tutors are then printed with surname and
        // first name instead of the surname alone.
        settings().settingsFlags = (settings().settingsFlags & ~TUTOR_SHOW_MODE) | (c.flags == all ? TUTOR_SHOW_MODE : 0);
        EXPECT_EQ(c.line, GetPrintGroupLine(c.lesson)) << c.what;
    }
    // Tutors longer than 30 characters.
    getTutorById(f.t2)->surname = "Zelodolgopriimkovi\xE8-Nadomestna";
    settings().displayFlags = PRINT_TUTOR;
    settings().settingsFlags &= ~TUTOR_SHOW_MODE;
    // The limit holds for the joined list and not for each name: "Kos, " takes 5 of the 30
    // characters and leaves 25 for the second tutor. Č and č count as one each, being single bytes
    // in CP1250.
    EXPECT_EQ("MECH-1,Lect,Kos, Zelodolgopriimkovi\xE8-Nadom,Velika p (2h)\n1a,1b", GetPrintGroupLine(mech));
}

TEST_F(PrintPieces, ACellTakesItsTruncationMarkOnce)
{
    PrintCell cell;
    const std::string line(99, 'x');
    int taken = 0;
    // The 21st line would bring the text to 2099 characters, so it is refused and the mark added.
    // The 39 calls after it are refused as well and must leave the text alone.
    for (int i = 0; i < 60; ++i) taken += AppendCell(cell, line) ? 1 : 0;
    EXPECT_EQ(20, taken);  // 20 lines of 99 and 19 breaks: 1999 characters
    // The limit of 2000 characters plus the four of "...\n".
    EXPECT_LT(cell.text.size(), 2001u + 4u);
    EXPECT_EQ(1, occurrences(cell.text, "...\n"));
    EXPECT_EQ(cell.text.size() - 4, cell.text.rfind("...\n"));
    EXPECT_TRUE(cell.truncated);
    PrintCell exact;
    // Exactly 2000 characters still fit. The empty line after it is refused although it has no
    // text, because its line break would be character 2001.
    EXPECT_TRUE(AppendCell(exact, std::string(2000, 'y')));
    EXPECT_FALSE(AppendCell(exact, ""));
    EXPECT_EQ(std::string(2000, 'y') + "...\n", exact.text);
}

TEST_F(PrintPieces, EveryPageTakesAtLeastOneRow)
{
    // Three rows of 600 need 1800, so two fit in 1270. A first row of 2000 is taken although it is
    // too high, and so is a row when no height is left: a page with no rows would never get the
    // printing further. Only an empty list gives 0.
    struct Case {
        std::vector<int> heights;
        int available;
        int rows;
    } cases[] = {
        {{12, 12, 12}, 1270, 3}, {{600, 600, 600}, 1270, 2}, {{2000, 12}, 1270, 1},
        {{12, 2000}, 1270, 1},   {{}, 1270, 0},              {{12, 12}, 0, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(c.rows, rowsOnPage(c.heights, c.available)) << c.available;
}

TEST_F(PrintPieces, HeadersGrowByTheirLines)
{
    ui::ensureApplication();
    const int p = ui::loadPanel(0, "printhelp.ui");
    ASSERT_GT(p, 0);
    ui::setPanelSize(p, 966, 400);
    PrintSubject group;
    group.view = VIEW_GROUPS;
    group.program = "Physics";
    group.branch = "Physics 1";
    group.year = 1;
    // Long enough to make the header taller than the short list used further down does.
    group.groups = std::string(121, 'g');
    settings().printLegend = {"L1", "L2", "L3"};
    const uint32_t lines = PRINT_PROGRAM_NAME | PRINT_BRANCH_NAME | PRINT_YEAR | PRINT_LEGEND;
    settings().displayFlags |= lines;
    // With all four optional lines on, the height is 199. Switched off and with a short list of
    // groups, the same panel comes to 30.
    EXPECT_EQ(53 + 23 + 23 + 60 + 40, SetPrintHeaders(p, group));
    EXPECT_TRUE(ui::isVisible(p, "LEGEND_3"));
    EXPECT_EQ("L3", ui::text(p, "LEGEND_3"));
    EXPECT_EQ("1", ui::text(p, "TITLE_3"));
    // The panel is used again on purpose: the call has to hide the lines the previous one made
    // visible, not merely leave them out of the height.
    settings().displayFlags &= ~lines;
    group.groups = "1a, 1b";
    EXPECT_EQ(30, SetPrintHeaders(p, group));
    EXPECT_FALSE(ui::isVisible(p, "LABEL_1"));
    EXPECT_FALSE(ui::isVisible(p, "LEGEND_LABEL"));
    // Here the title goes straight into the first title field, and the height is that of a header
    // without extra lines.
    PrintSubject room;
    room.title = "R2";
    EXPECT_EQ(30, SetPrintHeaders(p, room));
    EXPECT_EQ("R2", ui::text(p, "TITLE_1"));
    ui::discardPanel(p);
}

TEST_F(PrintPieces, PaperOffsetsComeFromTheirFile)
{
    // Gives the test a data folder of its own to put the offsets file in.
    vt::test::ScopedDataFolder data;
    // The lines are read in the order firstX, firstY, lastX, lastY, and further ones are ignored.
    // A line that is no number, negative or missing gives its field's default. An empty line keeps
    // its place: in the last case 310 goes to lastX, the third field, and not to the second.
    struct Case {
        const char* file;  // nullptr: none
        PaperOffsets expected;
    } cases[] = {
        {nullptr, {200, 200, 200, 900}},
        {"100\n150\n300\n5000\n7\n8\n", {100, 150, 300, 5000}},
        {"120\nwide\n", {120, 200, 200, 900}},
        {"-4\n\n310\n", {200, 200, 310, 900}},
    };
    for (const Case& c : cases) {
        // Removed before each case, so that the first one really finds no file and the others do
        // not read an older one.
        vt::sys::removeFileIfExists(data.file("paperOffset.txt"));
        if (c.file) vt::test::writeFile(data.file("paperOffset.txt"), c.file);
        const PaperOffsets o = ReadPaperOffsets();
        EXPECT_EQ(c.expected.firstX, o.firstX) << (c.file ? c.file : "none");
        EXPECT_EQ(c.expected.firstY, o.firstY);
        EXPECT_EQ(c.expected.lastX, o.lastX);
        EXPECT_EQ(c.expected.lastY, o.lastY);
    }
}

}  // namespace
