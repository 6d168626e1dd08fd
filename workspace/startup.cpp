// Start-up in its fixed order, the event loop, and shutdown.
#include <QApplication>
#include <QSocketNotifier>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <strings.h>
#include <unistd.h>

#include <csignal>
#include <memory>

#include "database/dbsettings.h"
#include "model/blocked_years.h"
#include "model/calendar.h"
#include "model/collation.h"
#include "model/intlist.h"
#include "model/log.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/services.h"
#include "model/settings.h"
#include "platform/sys.h"
#include "platform/ui/ui.h"
#include "project/configini.h"
#include "project/langpacks.h"
#include "project/permissions.h"
#include "project/schoolyear.h"
#include "project/settingsfiles.h"
#include "project/templates.h"
#include "forms/fillers.h"
#include "workspace/grid.h"
#include "forms/selectors.h"
#include "workspace/shell.h"
#include "workspace/mainfillers.h"

namespace ui = vt::ui;

int lockedBitmap = 0;
int markedBitmap = 0;
int lockedMarkedBitmap = 0;
IntList selectedStudents;
IntList chosenGroups;

namespace {

// The files a first start copies from the shipped resources into the data
// folder (never over a file that is there).
const std::vector<std::string>& firstRunFiles()
{
    static const std::vector<std::string> files = {
        "sortorder",      "genPriorities.txt",        "qmz.scheme",              "qmz.templates",
        "dbsettings.ini", "import_students_misc.ini", "import_courses_misc.ini", "import_groups_misc.ini",
        "import_rooms_misc.ini", "import_reservations_misc.ini", "import_exams_misc.ini",
        "import_constraints_misc.ini", "import_programs_misc.ini", "import_tutors_misc.ini",
    };
    return files;
}

void say(const std::string& line)
{
    std::fprintf(stderr, "vesk-timetable: %s\n", line.c_str());
}

void loadBitmaps()
{
    auto load = [](const char* name) {
        std::string path = vt::sys::findShippedFile(name);
        int b = path.empty() ? 0 : ui::loadBitmap(path);
        return b > 0 ? b : 0;
    };
    lockedBitmap = load("key.png");
    markedBitmap = load("check.png");
    lockedMarkedBitmap = load("key&check.png");
}

void discardBitmaps()
{
    for (int* b : {&lockedBitmap, &markedBitmap, &lockedMarkedBitmap}) {
        if (*b > 0) ui::discardBitmap(*b);
        *b = 0;
    }
}

// Asks for the user name until one is given; the settings file keeps it.
void askUserName()
{
    while (settings().userName.empty()) {
        std::string answer;
        if (xlcPromptPopup(PROMPT_TITLE, MAIN_ENTER_USER, answer, MAX_USER_NAME) && !answer.empty()) {
            settings().userName = answer;
            SaveMiscDefaults();
        }
    }
}

// "-language N" (before any "-gpf"): the language a start without a
// configured language takes instead of asking; 0 when not given or unusable.
int languageArgument(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (strcasecmp(argv[i], "-gpf") == 0) break;
        if (strcasecmp(argv[i], "-language") != 0) continue;
        if (i + 1 >= argc) {
            say("-language needs a language number");
            return 0;
        }
        char* end = nullptr;
        long n = std::strtol(argv[i + 1], &end, 10);
        if (end == argv[i + 1] || *end != '\0' || n <= 0 || n > 1000) {
            say(std::string("-language: '") + argv[i + 1] + "' is no language number");
            return 0;
        }
        return static_cast<int>(n);
    }
    return 0;
}

// SIGINT and SIGTERM end the event loops as File/Exit would, without asking
// (nobody may be there to answer, as under Xvfb), so that config.ini is
// still written; unsaved changes are kept in a recovery copy. Only while the main window's loop runs.
class TerminationSignals {
public:
    TerminationSignals()
    {
        if (::pipe(fds_) != 0) return;
        writeEnd() = fds_[1];
        notifier_ = std::make_unique<QSocketNotifier>(fds_[0], QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
            char buf[16];
            [[maybe_unused]] ssize_t n = ::read(fds_[0], buf, sizeof buf);
            qmzLog(LOG_INFO, "Program ended by a signal");
            WriteRecoveryCopyNow();  // nobody was asked: unsaved changes go to a recovery copy
            for (int i = ui::loopDepth(); i > 0; --i) ui::quitUserInterface(0);
        });
        struct sigaction sa {};
        sa.sa_handler = [](int) {
            char c = 1;
            [[maybe_unused]] ssize_t n = ::write(writeEnd(), &c, 1);
        };
        sigemptyset(&sa.sa_mask);
        sigaction(SIGINT, &sa, &oldInt_);
        sigaction(SIGTERM, &sa, &oldTerm_);
        installed_ = true;
    }
    ~TerminationSignals()
    {
        if (installed_) {
            sigaction(SIGINT, &oldInt_, nullptr);
            sigaction(SIGTERM, &oldTerm_, nullptr);
        }
        notifier_.reset();
        writeEnd() = -1;
        for (int fd : fds_)
            if (fd >= 0) ::close(fd);
    }
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

private:
    static int& writeEnd()
    {
        static int fd = -1;
        return fd;
    }
    int fds_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
    struct sigaction oldInt_ {};
    struct sigaction oldTerm_ {};
    bool installed_ = false;
};

void setToday()
{
    vt::sys::DateTime t = vt::sys::now();
    if (mainPanel > 0 && UpdateDate(mainPanel, "DATE", "WEEK", "WEEKSLIDE", t.day, t.month) != 0) SetSelectedWeek(1);
    // The tutor editor's date field, week label and slider show the same day.
    int tutor = ResidentPanelHandle("izvajalec.ui");
    if (tutor > 0 && ui::hasCtrl(tutor, "DATE") && ui::hasCtrl(tutor, "WEEK") && ui::hasCtrl(tutor, "WEEKSLIDE") &&
        UpdateDate(tutor, "DATE", "WEEK", "WEEKSLIDE", t.day, t.month) != 0)
        UpdateWeekSlider(tutor, "WEEK", "WEEKSLIDE", 1);
}

void resetShellState()
{
    mainPanel = mainMenuBar = mainPopupMenu = auxPopupMenu = aboutPanel = 0;
    debugFlag = startupLoading = projectLoaded = mailingMode = noRecoveryFiles = 0;
    currentFile.clear();
    ResetExitState();
}

// Frees what start-up made; the exit status is returned to main.
int shutdown(int status)
{
    ClearIntList(&selectedStudents);
    ClearIntList(&chosenGroups);
    FreeMemory();
    ClearIntList(&blockedYears());
    FreeTemplates();
    discardBitmaps();
    DiscardMessages();
    DiscardSorting();
    DiscardConfig();
    UnloadMiscHrsMappings();
    FreeDBSettings();
    ui::setPrintAttributes(ui::PrintAttributes{});
    UnregisterShellDefaults();
    return status;
}

}  // namespace

const std::vector<std::string>& FirstRunFiles() { return firstRunFiles(); }

std::string GetSampleFilename(int language)
{
    auto name = [](int l) { return "samples/sample_uni_lng" + std::to_string(l) + ".xml"; };
    std::string path = vt::sys::findShippedFile(name(language));
    if (path.empty()) path = vt::sys::findShippedFile(name(2));
    return path;
}

void setDefaultPrograms()
{
    Project& p = P();
    p.programArray.clear();
    Program def;
    def.id = 0;
    def.name = XMH_NO_PROGRAMS;
    def.years = 4;
    p.programArray.push_back(def);
}

int PrepareAlphabet() { return LoadSorting(); }

void FreeShell() { DiscardPanels(); }

int VeskMain(int argc, char** argv)
{
    resetShellState();

    // Data folder with its parents; the first-run files.
    const std::string& folder = vt::sys::dataFolder();
    const bool folderMissing = !vt::sys::makeFolders(folder);
    if (folderMissing) {
        say("the data folder '" + folder + "' cannot be created");
        qmzLog(LOG_CRITICAL, "The data folder '%s' cannot be created", folder.c_str());
    }
    // Interrupted saves (a killed recovery save holds a whole project) leave
    // their temporary files behind.
    if (int stale = folderMissing ? 0 : vt::sys::removeStaleTemporariesIn(folder))
        qmzLog(LOG_INFO, "Removed %d temporary files of interrupted saves from the data folder", stale);
    vt::sys::copyFirstRunFiles(firstRunFiles());
    ui::ensureApplication();
    // Qt takes the environment's locale; numbers are read and written in "C".
    std::setlocale(LC_NUMERIC, "C");
    InstallShellServices();
    InstallGridScreens();
    if (folderMissing)
        ui::messagePopup("Vesk Timetable",
                         "The data folder '" + folder +
                             "' cannot be created. Settings, logs and recovery copies will not be kept.",
                         "OK", "", "", nullptr, 0, 1, 1);

    ui::PrintAttributes print;
    print.areaWidth = -1;
    print.areaHeight = -1;
    ui::setPrintAttributes(print);
    loadBitmaps();
    ClearIntList(&selectedStudents);
    ClearIntList(&chosenGroups);
    ClearIntList(&blockedYears());

    const bool firstRun = ReadConfig("config.ini") != 0;
    PrepareAlphabet();
    LoadMiscSettings();
    LoadColorScheme();
    LoadMiscHrsMappings();
    ApplySchoolYearSettings(DefaultSchoolYearSettings());
    AllocateMemory();

    // The language, then its messages; a first start opens the chosen
    // language's sample project.
    int language = StartupLanguage(Config().language);
    if (language == 0) {
        // "-language N" answers the chooser (a start nobody can see).
        int requested = languageArgument(argc, argv);
        if (requested > 0 && StartupLanguage(requested) != 0) language = requested;
        else if (requested > 0) say("language " + std::to_string(requested) + " is not installed; it is chosen on screen");
    }
    if (language == 0) {
        RegisterShellCallbacks();
        language = FirstSelectLanguage();
        if (language == 0) language = 2;
    }
    Config().language = language;
    PrepareMessages(language);
    InstallQtTranslations(language);
    // A first start (and one that knows no project yet) opens the sample.
    if (firstRun || RecentFileCount() == 0) {
        std::string sample = GetSampleFilename(language);
        if (!sample.empty()) SetLastOpenedFile(sample);
    }
    askUserName();

    // The command line; the arguments are never logged ("-gpf" carries passwords).
    for (int i = 1; i < argc; ++i) {
        if (strcasecmp(argv[i], "-debug") == 0) {
            debugFlag = 1;
        } else if (strcasecmp(argv[i], "-language") == 0) {
            ++i;  // its number was taken with the language
        } else if (strcasecmp(argv[i], "-gpf") == 0) {
            std::vector<std::string> rest(argv + i + 1, argv + argc);
            int status = RunGpfCommand(rest);
            return shutdown(status);
        }
    }

    if (!qApp) return -1;
    InitDBSettings();
    InstallPanelLoader();
    RegisterShellCallbacks();
    if (LoadPanels() < 0) {
        say("the panels could not be loaded");
        DiscardPanels();
        shutdown(0);
        return -1;
    }
    setDefaultPrograms();
    SetQMZWindowTitle("");
    RefreshRecentFileMenuItems();
    ReadDBSettings();

    if (settings().advanced.MailingEnable > 0) {
        mailingMode = noRecoveryFiles = 1;
        // The first check 10 s after the start, then one an hour.
        ui::setTimerEnabled(mainPanel, "MAILING_TIMER", true);
    }

    std::optional<std::string> last = GetLastOpenedFile();
    if ((settings().displayFlags & LOAD_LAST) && last && !last->empty()) {
        startupLoading = 1;
        LoadProject(*last);
        startupLoading = 0;
    }

    setToday();
    checkSyncPrograms();
    PlaceMainWindow(mainPanel);
    RefreshWorkspace();
    ui::displayPanel(mainPanel);
    {
        TerminationSignals stopOnSignal;
        ui::runUserInterface();
    }

    KeepMainWindowPlace(mainPanel);
    DiscardPanels();
    WriteConfig("config.ini");
    return shutdown(0);
}
