/*
 * Gives the editor tests a known starting state, a way to act inside a panel's modal loop, and a
 * small faculty to edit. SetUp installs the scripted popups and TearDown undoes the shared state.
 * whenLoaded queues actions by panel file and installs a loader that hands them to their drivers
 * as the panels load. That queue and that loader are static state and outlast a test unless
 * TearDown clears them.
 */
#include "editorfixture.h"

#include <map>

#include "model/durations.h"
#include "model/model.h"
#include "model/services.h"
#include "platform/ui/testdriver.h"
#include "platform/ui/ui.h"
#include "project/configini.h"
#include "project/langpacks.h"
#include "project/langpanels.h"

namespace vt::test {

namespace {

std::map<std::string, std::deque<std::pair<vt::ui::TestDriver*, std::function<void(int)>>>>& pendingLoads()
{
    static std::map<std::string, std::deque<std::pair<vt::ui::TestDriver*, std::function<void(int)>>>> m;
    return m;
}

}  // namespace

void whenLoaded(vt::ui::TestDriver& drive, const std::string& panelFile, std::function<void(int panel)> action)
{
    // Only the driver's address is kept, so the driver must live until the panel's loop has run.
    pendingLoads()[panelFile].emplace_back(&drive, std::move(action));
    editorPanelLoader() = [](const std::string& file) {
        const int panel = vt::ui::loadPanel(0, file);
        auto& queue = pendingLoads()[file];
        // A successful load uses up one action, oldest first; a failed load leaves the queue as it
        // was.
        if (panel > 0 && !queue.empty()) {
            auto [driver, act] = std::move(queue.front());
            queue.pop_front();
            driver->onLoop(panel, [act, panel] { act(panel); });
        }
        return panel;
    };
}

FormsAsBuilt::FormsAsBuilt() : savedLanguage_(Config().language)
{
    PanelLoaderHooks h;
    h.loadPanel = [](int parent, const std::string& file, int, std::string& error) {
        const int p = vt::ui::loadPanel(parent, file);
        if (p < 0) error = vt::ui::lastErrorDetail();
        return p;
    };
    setPanelLoaderHooks(h);
    Config().language = 1;
}

FormsAsBuilt::~FormsAsBuilt()
{
    // The hooks go back to empty, not to an earlier set, while the language returns to its saved
    // value.
    setPanelLoaderHooks({});
    Config().language = savedLanguage_;
}

void EditorTest::SetUp()
{
    vt::ui::ensureApplication();
    LoadResourceBundle(1);
    previous = setEditorPopups(&popups);
    NeedToBeSaved(0);
}

void EditorTest::TearDown()
{
    // Drops actions whose panel was not loaded, so a later test opening the same file cannot run
    // them.
    pendingLoads().clear();
    editorPanelLoader() = {};
    setEditorPopups(previous);
    for (int p : vt::ui::panels()) vt::ui::discardPanel(p);
    vt::ui::processSystemEvents();
    NeedToBeSaved(0);
}

Faculty buildFaculty()
{
    ModelBuilder b;
    Faculty f;
    const int lecture = b.execType("Lecture");
    f.prog = b.program("Physics", 3);
    f.br = b.branch(f.prog, "Physics 1", 1);
    f.r1 = b.room("R1", 40);
    f.r2 = b.room("R2", 20);
    f.t1 = b.tutor("Ana", "Kos");
    f.t2 = b.tutor("Bor", "Lah");
    f.gA = b.group("A", f.br);
    f.gB = b.group("B", f.br, f.gA);
    f.gC = b.group("C", f.br);
    f.c1 = b.course("Mechanics", {f.br});
    f.c1Part = b.coursePart(f.c1, lecture);
    f.c1Turn = b.turn(f.c1Part, {f.t1});
    f.c1tp = b.turnPart(f.c1Turn, {f.gA});
    insertDurationForPeriod(&getTurnById(f.c1Turn)->durations, 1, 52, "2");
    f.c2 = b.course("Optics", {f.br});
    f.c2Part = b.coursePart(f.c2, lecture);
    f.c2Turn = b.turn(f.c2Part, {f.t2});
    f.c2tp = b.turnPart(f.c2Turn, {f.gC});
    insertDurationForPeriod(&getTurnById(f.c2Turn)->durations, 1, 52, "2");
    SetGroupChildrenFlags(&P().groupMap);
    return f;
}

}  // namespace vt::test
