// File names outside ASCII through the program's real file popups (Qt's own
// dialog, answered as a user would), the window title, the recent-file menu
// and config.ini.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

#include <memory>

#include "model/project.h"
#include "model/services.h"
#include "platform/sys.h"
#include "platform/ui/ui.h"
#include "project/configini.h"
#include "project/projectio.h"
#include "shellfixture.h"
#include "support/testsupport.h"
#include "workspace/shell.h"

namespace ui = vt::ui;

namespace {

// The folder a dialog started in, and the answer it was given.
struct DialogSeen {
    std::string startFolder;  // the system's bytes
    bool shown = false;
};

// Answers the next Qt file dialog: `path` typed into its name field and
// accepted, or (empty) the dialog cancelled.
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
        name->setText(QFile::decodeName(QByteArray::fromStdString(path)));
        QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
    });
    timer->start(10);
}

class FileNames : public shelltest::ShellTest {};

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

}  // namespace
