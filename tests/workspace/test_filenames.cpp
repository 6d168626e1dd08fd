// File names outside ASCII through the program's real file popups (Qt's own
// dialog, answered as a user would), the window title, the recent-file menu,
// config.ini and the exports into a chosen folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>

#include "model/messages.h"
#include "model/model.h"
#include "model/project.h"
#include "model/services.h"
#include "model/settings.h"
#include "platform/sys.h"
#include "platform/text.h"
#include "platform/ui/ui.h"
#include "project/configini.h"
#include "project/projectio.h"
#include "shellfixture.h"
#include "support/modelbuilder.h"
#include "support/testsupport.h"
#include "workspace/grid.h"
#include "workspace/shell.h"

namespace ui = vt::ui;

namespace {

// The folder a dialog started in, and the answer it was given.
struct DialogSeen {
    std::string startFolder;  // the system's bytes
    bool shown = false;
};

// Answers the next Qt file dialog: `path` typed into its name field and
// accepted, or (empty) the dialog cancelled. A `path` ending in '/' is a
// folder into which the name the dialog proposes is kept.
void answerQtFileDialog(const std::string& path, DialogSeen* seen)
{
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, path, seen] {
        QFileDialog* d = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<QFileDialog*>(w); f && f->isVisible()) d = f;
        if (!d && ++*tries < 300) return;
        timer->stop();
        timer->deleteLater();
        if (!d) return;
        if (seen) {
            seen->shown = true;
            seen->startFolder = QFile::encodeName(d->directory().absolutePath()).toStdString();
        }
        if (path.empty()) {
            d->reject();
            return;
        }
        // Typed into the name field, as a user does.
        auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!name) {
            d->reject();
            return;
        }
        QString typed = QFile::decodeName(QByteArray::fromStdString(path));
        if (typed.endsWith('/')) typed += name->text();
        name->setText(typed);
        QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
    });
    timer->start(10);
}

class FileNames : public shelltest::ShellTest {
protected:
    // Runs `body` in the program with two tutors who teach a lesson each,
    // "Čedo Žužek" (CP1250 text) shown in the tutor view; the PDF commands
    // take weeks 1 to 52 without asking.
    void runWithTutors(const std::function<void()>& body)
    {
        const Settings saved = settings();
        writeConfig(1);
        bool ran = false;
        EXPECT_EQ(0, start({}, [&] {
            ran = true;
            vt::test::ModelBuilder b;
            const int lecture = b.execType("Lecture");
            b.program("-", 0);
            const int br = b.branch(b.program("Physics", 2), "Physics 1", 1);
            const int room = b.room("R1");
            const int g = b.group("A", br);
            const int zuzek = b.tutor("\xC8" "edo", "\x8E" "u\x9E" "ek");
            const int kos = b.tutor("Ana", "Kos");
            const int mech = b.course("Mechanics", {br});
            b.lesson(mech, b.turnPart(b.turn(b.coursePart(mech, lecture), {zuzek}), {g}), room, 1, 0, 2, 1, 5);
            const int optics = b.course("Optics", {br});
            b.lesson(optics, b.turnPart(b.turn(b.coursePart(optics, lecture), {kos}), {g}), room, 2, 0, 2, 1, 5);
            RefreshTutorList();
            ChangeView(VIEW_TUTOR);
            ui::setInt(mainPanel, "TUTOR", zuzek);
            RefreshWorkspace();
            SetSelectedWeek(1);
            settings().sendFormat = 1;
            settings().advanced.PdfExportPeriodFrom = 1;
            settings().advanced.PdfExportPeriodTo = 52;
            body();
        }));
        EXPECT_TRUE(ran);
        settings() = saved;
    }
};

// A folder and a file name as the system has them (UTF-8) and as the window
// shows them (CP1250).
struct Place {
    const char* folder;
    const char* file;
    const char* shownFolder;
    const char* shownFile;
};

TEST_F(FileNames, AProjectInAFolderOutsideAsciiOpensSavesShowsAndReopens)
{
    const Place places[] = {
        {"Urnik", "urnik.xml", "Urnik", "urnik.xml"},
        {"Urnik \xC5\xA1ola", "urnik.xml", "Urnik \x9A" "ola", "urnik.xml"},      // "Urnik šola"
        {"U\xC4\x8D" "itelji", "\xC5\xBE" "irija.xml", "U\xE8itelji", "\x9E" "irija.xml"},  // "Učitelji", "žirija.xml"
    };
    const std::string sample = vt::sys::findShippedFile("samples/sample_uni_lng1.xml");
    ASSERT_FALSE(sample.empty());
    const std::string sampleBytes = vt::test::readFile(sample);
    for (const Place& place : places) {
        SCOPED_TRACE(place.shownFolder);
        vt::test::TempDir root;
        const std::string folder = root.file(place.folder);
        ASSERT_TRUE(vt::sys::makeFolders(folder));
        const std::string project = folder + "/" + place.file;
        vt::test::writeFile(project, sampleBytes);
        const std::string shown = std::string(place.shownFolder) + "/" + place.shownFile;
        writeConfig(1);
        bool ran = false;
        EXPECT_EQ(0, start({}, [&] {
            ran = true;
            ui::popupService().file = ui::defaultPopupService().file;  // Qt's own dialog
            DialogSeen open;
            answerQtFileDialog(project, &open);
            ASSERT_EQ(0, OpenProjectCommand());
            EXPECT_TRUE(open.shown);
            EXPECT_EQ(project, CurrentProjectName());
            EXPECT_FALSE(P().scheduleArray.empty());
            EXPECT_NE(ui::panelTitle(mainPanel).find(shown), std::string::npos) << ui::panelTitle(mainPanel);
            EXPECT_NE(ui::menuItemLabel(mainMenuBar, "RECENT_1").find(place.shownFile), std::string::npos)
                << ui::menuItemLabel(mainMenuBar, "RECENT_1");

            // Save as starts beside the project and writes into the folder.
            DialogSeen save;
            const std::string copy = folder + "/kopija.xml";
            answerQtFileDialog(copy, &save);
            ASSERT_EQ(0, SaveProjectCommand(true));
            EXPECT_EQ(folder, save.startFolder);
            EXPECT_TRUE(vt::sys::fileExists(copy));
            EXPECT_EQ(copy, CurrentProjectName());
            EXPECT_NE(ui::panelTitle(mainPanel).find(std::string(place.shownFolder) + "/kopija.xml"), std::string::npos);

            // The recent list opens the first one again.
            ASSERT_TRUE(ui::menuItemExists(mainMenuBar, "RECENT_2"));
            EXPECT_NE(ui::menuItemLabel(mainMenuBar, "RECENT_2").find(place.shownFile), std::string::npos);
            ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "RECENT_2"));
            EXPECT_EQ(project, CurrentProjectName());

            // The course sheets go into the folder.
            driver->answerPopup(1);
            answerQtFileDialog(folder + "/predmeti.csv", nullptr);
            ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "ALL_COURSES"));
            EXPECT_TRUE(vt::sys::fileExists(folder + "/predmeti.csv"));

            // A data folder of that name: the recovery popup starts there.
            const std::string savedData = vt::sys::dataFolder();
            ASSERT_TRUE(vt::sys::makeFolders(folder + "/podatki"));
            vt::sys::setDataFolder(folder + "/podatki");
            DialogSeen recovery;
            answerQtFileDialog("", &recovery);
            ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "RECOVERY"));
            vt::sys::setDataFolder(savedData);
            EXPECT_TRUE(recovery.shown);
            EXPECT_EQ(folder + "/podatki", recovery.startFolder);
            EXPECT_EQ(project, CurrentProjectName());
        }));
        ASSERT_TRUE(ran);
        // config.ini keeps the path as the system's bytes; the next start opens it.
        EXPECT_NE(vt::test::readFile(data.file("config.ini")).find("history_file_1=" + project), std::string::npos);
        ran = false;
        EXPECT_EQ(0, start({}, [&] {
            ran = true;
            EXPECT_EQ(project, CurrentProjectName());
            EXPECT_FALSE(P().scheduleArray.empty());
            EXPECT_NE(ui::panelTitle(mainPanel).find(shown), std::string::npos) << ui::panelTitle(mainPanel);
        }));
        EXPECT_TRUE(ran);
    }
}


// The names in a folder (the system's bytes).
std::set<std::string> namesIn(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

// Exports into a folder outside ASCII chosen in Qt's own dialog: every file
// lies in exactly that folder, and a tutor named with Central European
// letters gives a file named with the same letters.
TEST_F(FileNames, ExportsGoIntoTheChosenFolderUnderTheirOwnNames)
{
    vt::test::TempDir root;
    const std::string folderName = "U\xC4\x8D" "itelji \xC5\xA1ola";  // "Učitelji šola"
    const std::string folder = root.file(folderName);
    ASSERT_TRUE(vt::sys::makeFolders(folder));
    const std::string cedo = "\xC4\x8C" "edo", zuzek = "\xC5\xBD" "u\xC5\xBE" "ek";  // "Čedo", "Žužek"
    struct Case {
        const char* what;
        const char* menuItem;
        std::string answer;                // typed into the dialog
        std::vector<std::string> written;  // in the folder
        bool range;                        // the date range is asked first
    };
    const Case cases[] = {
        {"course sheets", "ALL_COURSES", folder + "/predmeti.csv", {"predmeti.csv"}, false},
        {"calendar of the shown tutor", "ICAL", folder + "/", {cedo + " " + zuzek + ".ics"}, true},
        {"calendars of every tutor", "ICAL_ALL", folder, {cedo + " " + zuzek + ".ics", "Ana Kos.ics"}, true},
        {"PDF of the shown tutor", "SAVEPDF", folder + "/urnik.pdf", {"urnik.pdf"}, false},
        {"PDF of every tutor", "SAVEPDF_ALL", folder + "/urniki.pdf",
         {"urniki_" + zuzek + " " + cedo + ".pdf", "urniki_Kos Ana.pdf"}, false},
    };
    runWithTutors([&] {
        ui::popupService().file = ui::defaultPopupService().file;  // Qt's own dialog
        std::set<std::string> expected;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            if (c.range) shelltest::whenModal("DATEPICKER", [&](int p) { EXPECT_TRUE(driver->click(p, "CONFIRM")); });
            driver->answerPopup(1);
            DialogSeen seen;
            answerQtFileDialog(c.answer, &seen);
            ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, c.menuItem));
            EXPECT_TRUE(seen.shown);
            ASSERT_FALSE(driver->popupsShown().empty());
            EXPECT_NE(ERROR_TITLE, driver->popupsShown().back().title) << driver->popupsShown().back().message;
            expected.insert(c.written.begin(), c.written.end());
            EXPECT_EQ(expected, namesIn(folder));
        }
        EXPECT_EQ(std::set<std::string>{folderName}, namesIn(root.path())) << "no other folder was made";
        EXPECT_EQ(0, driver->unexpected());
    });
}

// A path outside ASCII that cannot be written or read is named in the
// message with its letters (as text), for the files and folders of the
// exports and the CSV import.
TEST_F(FileNames, MessagesNameAPathOutsideAsciiWithItsLetters)
{
    vt::test::TempDir root;
    const std::string missing = root.file("U\xC4\x8D" "itelji \xC5\xA1ola/manjka");  // "Učitelji šola/manjka"
    const std::string shown = vt::text::pathToText(root.path()) + "U\xE8itelji \x9Aola/manjka";  // CP1250
    struct Case {
        const char* what;
        const char* menuItem;
        int status;  // the popup's answer
        std::string path;
        bool range;
    };
    const Case cases[] = {
        {"course sheets", "ALL_COURSES", ui::FILE_NEW, missing + "/predmeti.csv", false},
        {"PDF of the shown tutor", "SAVEPDF", ui::FILE_NEW, missing + "/urnik.pdf", false},
        {"PDF of every tutor", "SAVEPDF_ALL", ui::FILE_NEW, missing + "/urniki.pdf", false},
        {"calendars of every room", "ICAL_ALL_ROOMS", ui::FILE_EXISTING, missing, true},
        {"tutors from a CSV file", "IMPORT_TUTORS", ui::FILE_EXISTING, missing + "/ucitelji.csv", false},
    };
    runWithTutors([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const size_t before = driver->popupsShown().size();
            if (c.range) shelltest::whenModal("DATEPICKER", [&](int p) { EXPECT_TRUE(driver->click(p, "CONFIRM")); });
            driver->answerFile(c.status, c.path);
            driver->answerPopup(1);
            ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, c.menuItem));
            ASSERT_EQ(before + 1, driver->popupsShown().size());
            const auto& popup = driver->popupsShown().back();
            EXPECT_EQ(ERROR_TITLE, popup.title);
            EXPECT_NE(std::string::npos, popup.message.find(shown)) << popup.message;
        }
        EXPECT_FALSE(vt::sys::fileExists(missing));
        EXPECT_EQ(0, driver->unexpected());
    });
}

}  // namespace
