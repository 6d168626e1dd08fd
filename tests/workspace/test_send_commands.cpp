// The File menu's mail and PDF commands driven offscreen in the running
// program: send the shown timetable, the send-to-tutors screen, save as PDF,
// save all as PDF and the shown week's grid. Mail goes to a recording stub
// named as the outside mail program.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "exchange/sendtimetable.h"
#include "model/messages.h"
#include "model/model.h"
#include "model/services.h"
#include "model/settings.h"
#include "model/textformat.h"
#include "platform/sys.h"
#include "platform/ui/ui.h"
#include "project/configini.h"
#include "shellfixture.h"
#include "support/mailstub.h"
#include "support/modelbuilder.h"
#include "support/testsupport.h"
#include "workspace/grid.h"
#include "workspace/sendcommands.h"
#include "workspace/shell.h"

namespace ui = vt::ui;
using shelltest::ShellTest;

namespace {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Runs pdftotext with "-" as the target, which sends the text to standard output where it is
// captured. -raw keeps the text in the order in which the PDF draws it.
std::string pdfText(const std::string& path)
{
    vt::sys::RunOptions o;
    o.captureOutput = true;
    return vt::sys::runProgram({"pdftotext", "-raw", path, "-"}, o).output;
}

// Runs each test inside the program's main loop on a project with two tutors, with the mail
// program replaced by a stub that notes its calls.
class SendCommands : public ShellTest {
protected:
    void TearDown() override
    {
        // saved is filled in build, inside the loop, so it is still null if the loop never got
        // that far. The settings go back before the base class takes its own state down.
        if (saved) settings() = *saved;
        ShellTest::TearDown();
    }

    // The project is built inside the loop because it needs the main window: build picks the view
    // and the tutor there. The body then finds Ana's timetable shown.
    void run(std::function<void()> body)
    {
        runInLoop(1, [&] {
            build();
            body();
        });
    }

    // Two tutors with a lesson each; the stub records every call n in
    // stub/call<n>/ (argv one argument a line, copies of the files named).
    void build()
    {
        // Copied before the first change below, so that TearDown gives back the settings as they
        // were.
        saved = std::make_unique<Settings>(settings());
        vt::test::ModelBuilder b;
        const int lecture = b.execType("Lecture");
        b.program("-", 0);
        const int prog = b.program("Physics", 2);
        const int br = b.branch(prog, "Physics 1", 1);
        const int r1 = b.room("R1");
        t1 = b.tutor("Ana", "Kos");
        t2 = b.tutor("Bor", "Zupan");
        getTutorById(t1)->email = "ana@school.test";
        // Bit 0 is what the send-to-tutors screen reads to check a tutor at first. Bor is left
        // without it.
        getTutorById(t1)->flags = 1;
        getTutorById(t2)->email = "bor@school.test";
        const int g = b.group("A", br);
        const int mech = b.course("Mechanics", {br});
        b.lesson(mech, b.turnPart(b.turn(b.coursePart(mech, lecture), {t1}), {g}), r1, 1, 0, 2, 1, 5);
        const int optics = b.course("Optics", {br});
        b.lesson(optics, b.turnPart(b.turn(b.coursePart(optics, lecture), {t2}), {g}), r1, 2, 0, 2, 1, 5);
        // The tutor ring has to list the new tutors before t1 can be chosen in it, and the
        // workspace is redrawn after the choice.
        RefreshTutorList();
        ChangeView(VIEW_TUTOR);
        ui::setInt(mainPanel, "TUTOR", t1);
        RefreshWorkspace();
        // With these two settings the tests expect a PDF attachment and the word none in the place
        // of a second file.
        settings().sendFormat = 1;
        settings().sendIcs = 0;
        // Ends with a slash because the tests build the paths of the calls by plain concatenation.
        stub = dir.path() + "stub/";
        ASSERT_TRUE(vt::sys::makeFolders(stub));
        setStub(0);
    }
    // Writes a stub that ends with the given status and names it as the mail program. A test can
    // call it again halfway to switch from success to failure.
    void setStub(int status) { settings().advanced.MailProgram = vt::test::writeMailStub(stub, status); }
    // Calls are numbered from 1.
    std::string argvOf(int call) { return vt::test::readFile(stub + "call" + std::to_string(call) + "/argv"); }

    std::unique_ptr<Settings> saved;
    vt::test::TempDir dir;
    std::string stub;
    int t1 = 0, t2 = 0;
};

}  // namespace

TEST_F(SendCommands, SendMailsTheShownTutorsTimetableAndSaysSo)
{
    run([&] {
        // The answer is queued beforehand, because the popup appears while the menu command is
        // still running.
        driver->answerPopup(1);
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "SEND"));
        const std::string argv = argvOf(1);
        const std::string file = EML_TIMETABLE + ".pdf";
        // Position 0 pins the whole beginning of the argument list: recipient, attachment, none
        // for the calendar file, then the subject.
        EXPECT_EQ(0u, argv.find("ana@school.test\n" + data.file(file) + "\nnone\n" + EML_TIMETABLE + "\n"))
            << argv;  // the data folder's file
        // The stub's copy is read, since the file in the data folder is gone once the mail is
        // sent, as the next line checks.
        EXPECT_TRUE(has(pdfText(stub + "call1/" + file), "Mechanics"));
        EXPECT_FALSE(vt::sys::fileExists(data.file(file)));
        ASSERT_EQ(1u, driver->popupsShown().size());
        EXPECT_EQ(MESSAGE_TITLE, driver->popupsShown()[0].title);
        EXPECT_EQ(fmtMsg(EML_SENT, 1), driver->popupsShown()[0].message);

        // From here the mail program ends with status 5, and the status must reach the user in the
        // error text.
        setStub(5);
        driver->answerPopup(1);
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "SEND"));
        ASSERT_EQ(2u, driver->popupsShown().size());
        EXPECT_EQ(ERROR_TITLE, driver->popupsShown()[1].title);
        EXPECT_TRUE(has(driver->popupsShown()[1].message, "ended with status 5")) << driver->popupsShown()[1].message;
        // The wait cursor must be off after a failed send too.
        EXPECT_FALSE(ui::waitCursorOn());
        EXPECT_FALSE(IsProjectChanged());
        EXPECT_EQ(0, driver->unexpected());
    });
}

TEST_F(SendCommands, SendToTutorsScreenSendsTheCheckedOnes)
{
    run([&] {
        // The screen starts from these two files. On confirming, the edited texts are written back
        // to them, which is checked at the end.
        vt::test::writeFile(data.file("qmz.subject"), "Timetable");
        vt::test::writeFile(data.file("qmz.body"), "Your password: {PASSWORD}");
        bool screen = false;
        // Set up before the menu command, which does not return until the screen is closed. The
        // handler does the user's part meanwhile.
        shelltest::whenModal("SEND_ALL", [&](int p) {
            screen = true;
            ASSERT_EQ(2, ui::itemCount(p, "TUTORS"));
            EXPECT_EQ("Kos Ana", ui::itemLabel(p, "TUTORS", 0));
            EXPECT_TRUE(ui::isItemChecked(p, "TUTORS", 0)) << "flag bit 0 checks a tutor at first";
            EXPECT_FALSE(ui::isItemChecked(p, "TUTORS", 1));
            EXPECT_EQ("Timetable", ui::text(p, "SUBJECT"));
            EXPECT_EQ("Your password: {PASSWORD}", ui::text(p, "BODY"));
            driver->click(p, "SEL_NONE");
            EXPECT_EQ(0, ui::checkedCount(p, "TUTORS"));
            // Confirming with nobody checked brings one popup and no mail, and the screen must
            // remain for a second try.
            driver->answerPopup(1);
            driver->click(p, "CONFIRM");
            ASSERT_EQ(1u, driver->popupsShown().size());
            EXPECT_EQ(EML_NO_TUTORS, driver->popupsShown()[0].message);
            EXPECT_TRUE(ui::panelLoopRunning(p)) << "the screen stays open";
            driver->click(p, "SEL_ALL");
            EXPECT_EQ(2, ui::checkedCount(p, "TUTORS"));
            // Both tutors are checked at this point, so toggling the first leaves Bor alone.
            driver->toggleItemCheck(p, "TUTORS", 0);
            // Typing adds to the text already there: "Timetable" becomes "Timetable of Bor".
            driver->typeText(p, "SUBJECT", " of Bor");
            driver->answerPopup(1);
            driver->click(p, "CONFIRM");
        });
        getTutorById(t2)->password = "pw-2";
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "SEND_TUTORS"));
        // Without this the checks inside the handler could be skipped unnoticed.
        EXPECT_TRUE(screen);
        EXPECT_EQ(0, shelltest::visiblePanel("SEND_ALL"));
        const std::string argv = argvOf(1);
        EXPECT_EQ(0u, argv.find("bor@school.test\n")) << argv;
        EXPECT_TRUE(has(argv, "\nTimetable of Bor\n"));
        // Bor's password must not appear among the mail program's arguments, although the body
        // text asks for it.
        EXPECT_FALSE(has(argv, "pw-2"));
        EXPECT_FALSE(vt::sys::folderExists(stub + "call2")) << "Ana was unchecked";
        EXPECT_EQ("Timetable of Bor", vt::test::readFile(data.file("qmz.subject")));
        // The stored body keeps the placeholder, not the password filled in for Bor.
        EXPECT_EQ("Your password: {PASSWORD}", vt::test::readFile(data.file("qmz.body")));
        ASSERT_EQ(2u, driver->popupsShown().size());
        EXPECT_EQ(fmtMsg(EML_SENT, 1), driver->popupsShown()[1].message);
        EXPECT_FALSE(IsProjectChanged()) << "sending changes nothing of the project";
    });
}

TEST_F(SendCommands, SavePdfWritesTheShownTutorOrShowsWhyNot)
{
    run([&] {
        const std::string path = dir.file("kos.pdf");
        // The file question takes its answer from the queue, like the popups.
        driver->answerFile(ui::FILE_NEW, path);
        driver->answerPopup(1);
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "SAVEPDF"));
        ASSERT_EQ(1u, driver->filesAsked().size());
        EXPECT_EQ("*.pdf", driver->filesAsked()[0].filter);
        EXPECT_EQ(MAIN_SAVE_FILE_TITLE, driver->filesAsked()[0].title);
        const std::string text = pdfText(path);
        EXPECT_TRUE(has(text, "Kos Ana")) << text;
        EXPECT_TRUE(has(text, "Mechanics"));
        // Optics is Bor's lesson, so it has no place in Ana's timetable.
        EXPECT_FALSE(has(text, "Optics"));
        EXPECT_EQ(CSV_SUCCESS, driver->popupsShown().at(0).message);
        EXPECT_EQ(path, Config().last_pdf.value_or(""));

        // The folders on this path do not exist, so the file cannot be written.
        const std::string bad = dir.file("no/such/folder/x.pdf");
        driver->answerFile(ui::FILE_NEW, bad);
        driver->answerPopup(1);
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "SAVEPDF"));
        ASSERT_EQ(2u, driver->popupsShown().size());
        EXPECT_EQ(ERROR_TITLE, driver->popupsShown()[1].title);
        // The message must begin with this sentence. What follows it is left open.
        EXPECT_EQ(0u, driver->popupsShown()[1].message.find(fmtMsg(MAIN_CANNOT_SAVE, bad)));
        EXPECT_EQ(path, Config().last_pdf.value_or("")) << "a failed file is not remembered";
        EXPECT_EQ(0, driver->unexpected());
    });
}

TEST_F(SendCommands, SaveAllAsPdfWritesAFilePerTutorAndTheWeekGrid)
{
    run([&] {
        driver->answerFile(ui::FILE_NEW, dir.file("all.pdf"));
        driver->answerPopup(1);
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "SAVEPDF_ALL"));
        // The chosen name is a pattern: all.pdf becomes all_ with the tutor's name in front of the
        // extension.
        EXPECT_TRUE(has(pdfText(dir.file("all_Kos Ana.pdf")), "Mechanics"));
        EXPECT_TRUE(has(pdfText(dir.file("all_Zupan Bor.pdf")), "Optics"));
        EXPECT_EQ(fmtMsg(PDF_FILES_WRITTEN, 2), driver->popupsShown().at(0).message);

        SetSelectedWeek(2);
        driver->answerFile(ui::FILE_NEW, dir.file("grid.pdf"));
        driver->answerPopup(1);
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "SAVEPDF_GRID"));
        EXPECT_EQ("Please enter file name to save", driver->filesAsked().at(1).title);
        const std::string grid = pdfText(dir.file("grid.pdf"));
        EXPECT_TRUE(has(grid, "Mechanics")) << grid;
        EXPECT_TRUE(has(grid, "Kos Ana"));
        // The grid holds the shown tutor's lessons, not those of the whole school.
        EXPECT_FALSE(has(grid, "Optics"));
        EXPECT_EQ(CSV_SUCCESS, driver->popupsShown().at(1).message);

        // Without a usable PdfExportPeriod the weeks are asked; stopping there writes nothing.
        settings().advanced.PdfExportPeriodFrom = 0;
        shelltest::whenModal("DATEPICKER", [&](int p) { driver->click(p, "CANCEL"); });
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "SAVEPDF_ALL"));
        // Still the two questions from above: cancelling the weeks ends the command before a file
        // name is asked.
        EXPECT_EQ(2u, driver->filesAsked().size());
        EXPECT_EQ(0, driver->unexpected());
    });
}
