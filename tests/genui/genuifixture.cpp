/*
 * Puts the generation screens' global state into a known condition, fills the model with a small
 * faculty, and undoes both afterwards. SetUp replaces two service hooks with lambdas: one counts
 * refreshes, the other watches every event pump and records what the progress screen shows. Tests
 * steer a running generation through whileProgress, which that second hook calls. TearDown has to
 * remove these lambdas, since they point into the fixture object.
 */
#include "genuifixture.h"

#include <sstream>

#include "engine/weekcommands.h"
#include "model/blocked_years.h"
#include "model/durations.h"
#include "model/messages.h"
#include "model/model.h"
#include "model/settings.h"
#include "project/configini.h"
#include "project/langpacks.h"
#include "workspace/genprogress.h"
#include "workspace/gensettings.h"
#include "forms/listutil.h"
#include "workspace/shell.h"

namespace ui = vt::ui;

namespace genuitest {

void GenUi::SetUp()
{
    ui::ensureApplication();
    saved = services();
    SetMiscDefaults();
    settings().generatorIterations = 2;
    settings().iterationsProf = 4;
    settings().iterationsGrp = 4;
    blockedYears().data.clear();
    Config().language = 1;
    ASSERT_EQ(0, LoadResourceBundle(1));
    InstallPanelLoader();
    installServiceHooks();
    RegisterHelpCallbacks();
    RegisterGenerationCallbacks();
    RequestAbort(false);
    DiscardShuffleUndo();

    GenerationScreenHooks& h = generationScreenHooks();
    // A fresh object drops hooks left by an earlier test; the fixed seeds are set on it
    // afterwards.
    h = GenerationScreenHooks{};
    h.options.seed = 17;
    h.options.checkMode = true;
    h.options.showMessage = false;
    h.options.prioritiesPath = data.file("none.txt");
    h.weekSeed = 5;

    services().refreshWorkspace = [this] { ++refreshes; };
    services().processEvents = [this] {
        int p = ProgressScreenPanel();
        if (p > 0) {
            ++pumpsWithProgress;
            // Recorded before whileProgress runs, so the last text and percentage can still be
            // checked once the screen has closed.
            lastProgressText = ui::text(p, "TEXTBOX");
            lastPercent = ui::intValue(p, "PROGRESSBAR", -1);
            if (whileProgress) whileProgress(p);
        }
        ui::processSystemEvents();
    };

    const int lec = m.execType("Lecture");
    f.alpha = m.program("Alpha", 2);
    f.zeta = m.program("Zeta", 3);
    Program def;
    def.id = 0;
    def.name = "(no programme)";
    def.years = 4;
    // The default programme has id 0 and four years, more than either real one, so a years list
    // that counted it would show a fourth entry.
    P().programArray.insert(P().programArray.begin(), def);
    const int ba = m.branch(f.alpha, "A1", 1);
    const int bz1 = m.branch(f.zeta, "Z1", 1);
    const int bz2 = m.branch(f.zeta, "Z2", 2);
    const int ga = m.group("GA", ba);
    const int gz1 = m.group("GZ1", bz1);
    const int gz2 = m.group("GZ2", bz2);
    for (int g : {ga, gz1, gz2}) GetGroupById(g)->size = 20;
    const int r1 = m.room("R1", 40);
    const int r2 = m.room("R2", 40);
    f.t1 = m.tutor("Ana", "Kos");
    f.t2 = m.tutor("Bor", "Lah");
    // Makes a course with one turn and one turn part, planned for 2 hours a week in weeks 1-2. The
    // turn part id goes out through tp, the course id is returned.
    auto unit = [&](const char* name, int branch, int tutor, int group, int* tp) {
        int c = m.course(name, {branch});
        int t = m.turn(m.coursePart(c, lec), {tutor});
        *tp = m.turnPart(t, {group});
        insertDurationForPeriod(&getTurnById(t)->durations, 1, 2, "2");
        return c;
    };
    f.c1 = unit("C1", ba, f.t1, ga, &f.tp1);
    f.c2 = unit("C2", bz1, f.t2, gz1, &f.tp2);
    f.c3 = unit("C3", bz2, f.t1, gz2, &f.tp3);
    f.old = m.lesson(f.c1, f.tp1, r1, 4, 10, 6, 1, 2);  // more than the plan: replaced
    f.locked = m.lesson(f.c2, f.tp2, r2, 0, 2, 4, 1, 2);
    Schedule* l = GetScheduleById(f.locked);
    l->flags = SCHEDULE_FLAG_LOCKED;
    // Unusual values in the lesser fields, so that a run which rewrote the locked lesson would
    // show up in a text comparison.
    l->misc_flags = "kept note";
    l->week_flags[1] = 'D';
    l->merge_id = 9;
    NeedToBeSaved(0);
}

void GenUi::TearDown()
{
    // Cleared first: the tests' lambdas capture local variables by reference, and those are gone
    // by now.
    whileProgress = nullptr;
    CloseProgressScreen();
    generationScreenHooks() = GenerationScreenHooks{};
    DestroyAll();
    for (int p : ui::panels()) ui::discardPanel(p);
    ui::processSystemEvents();
    services() = saved;
    blockedYears().data.clear();
    RequestAbort(false);
    DiscardShuffleUndo();
    NeedToBeSaved(0);
}

std::string GenUi::lessonsText()
{
    std::ostringstream o;
    for (const Schedule& l : P().scheduleArray)
        o << l.id << ' ' << l.course_id << ' ' << l.turn_part_id << ' ' << l.room_id << ' ' << l.day << ' '
          << l.start << ' ' << l.duration << ' ' << l.fromWeek << '-' << l.toWeek << ' ' << l.week_flags << " '"
          << l.misc_flags << "' " << l.schedule_misc_id << ' ' << l.merge_id << ' ' << l.flags << '\n';
    return o.str();
}

}  // namespace genuitest
