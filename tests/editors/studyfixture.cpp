/*
 * Fills the shared project P() with a small study structure and runs checks inside the screens
 * that edit it. SetUp prepares the driver, the forms and the callbacks, then builds the data and
 * keeps the ids in s. A test gives run a screen's opening function and a body; the body is queued
 * first, because open returns only once the screen's loop has ended. The lesson counts read P()
 * and so show what is stored, while rowNames reads the table on display.
 */
#include "studyfixture.h"

#include "editors/studyscreens.h"
#include "model/collation.h"
#include "model/durations.h"
#include "platform/ui/ui.h"

namespace ui = vt::ui;

namespace vt::test {

namespace {

Study buildStudy(ModelBuilder& b)
{
    Study s;
    Program def;
    def.id = 0;
    def.name = "No program";
    def.years = 4;
    def.color = -1;
    // The default programme goes in first, so it takes entry 0 and Physics and Chemistry follow at
    // entries 1 and 2, the values the tests choose in the programme ring.
    P().programArray.push_back(def);
    s.lecture = b.execType("Lecture");
    s.tutorial = b.execType("Tutorial");
    s.phys = b.program("Physics", 3);
    s.chem = b.program("Chemistry", 4);
    s.ph1 = b.branch(s.phys, "PH1", 1);
    s.ph2 = b.branch(s.phys, "PH2", 2);
    s.ph3 = b.branch(s.phys, "PH3", 3);
    s.ch1 = b.branch(s.chem, "CH1", 1);
    getBranchById(s.ph1)->students = 40;
    getBranchById(s.ph2)->students = 15;
    s.gA = b.group("A", s.ph1);
    s.gA1 = b.group("A1", s.ph1, s.gA);
    GetGroupById(s.gA1)->size = 10;
    s.gB = b.group("B", s.ph1);
    s.gD = b.group("D", s.ph2);
    GetGroupById(s.gD)->size = 15;
    s.room = b.room("R1", 60);
    s.mech = b.course("Mechanics", {s.ph1});
    const int mechTurn = b.turn(b.coursePart(s.mech, s.lecture));
    s.mechA = b.turnPart(mechTurn, {s.gA});
    s.mechB = b.turnPart(mechTurn, {s.gB});
    b.lesson(s.mech, s.mechA, s.room, 0, 0);
    b.lesson(s.mech, s.mechB, s.room, 0, 4);
    s.optics = b.course("Optics", {s.ph1, s.ph2});
    const int opticsTurn = b.turn(b.coursePart(s.optics, s.lecture));
    s.opticsA = b.turnPart(opticsTurn, {s.gA});
    s.opticsD = b.turnPart(opticsTurn, {s.gD});
    b.lesson(s.optics, s.opticsA, s.room, 1, 0);
    b.lesson(s.optics, s.opticsD, s.room, 1, 4);
    s.lab = b.course("Lab", {s.ph3});
    s.labTp = b.turnPart(b.turn(b.coursePart(s.lab, s.tutorial)), {});
    b.lesson(s.lab, s.labTp, s.room, 2, 0);
    auto student = [&](const char* name, const char* branch, int year, std::initializer_list<int> groups) {
        const int id = b.student(name, groups);
        Student* st = findRecordById(P().studentArray, id);
        st->name = name;
        st->enrol_num = std::string("E-") + name;
        st->branch_code = branch;
        st->year = year;
        return id;
    };
    s.ana = student("Ana", "PH1", 1, {s.gA});
    s.bor = student("Bor", "PH1", 1, {s.gA});
    s.cene = student("Cene", "PH2", 2, {s.gD});
    s.dana = student("Dana", "PH1", 1, {});
    // Comes after the last group is added, since it works over the whole group map, where A has
    // the child A1.
    SetGroupChildrenFlags(&P().groupMap);
    return s;
}

}  // namespace

void StudyTest::SetUp()
{
    EditorTest::SetUp();
    drive = std::make_unique<ui::TestDriver>();
    forms = std::make_unique<FormsAsBuilt>();
    RegisterStudyScreenCallbacks();
    // Choices kept from an earlier test in the same process could otherwise decide what a screen
    // opens on.
    ForgetStudyScreenChoices();
    InitDefaultSorting();
    b = std::make_unique<ModelBuilder>();
    s = buildStudy(*b);
    blockedYears() = IntList{};
}

void StudyTest::TearDown()
{
    blockedYears() = IntList{};
    forms.reset();
    drive.reset();
    EditorTest::TearDown();
}

// A screen left open by a failed check is closed (a result given first stands).
int StudyTest::run(const std::function<int()>& open, std::function<void(int panel)> inside)
{
    inNext(std::move(inside));
    return open();
}

void StudyTest::inNext(std::function<void(int panel)> inside)
{
    // A failed ASSERT returns only from the body, so the loop check below is still reached and the
    // screen cannot hang the test.
    drive->onNextLoop([inside](int panel) {
        inside(panel);
        if (ui::panelLoopRunning(panel)) ui::quitPanelLoop(panel, ui::LOOP_CANCELLED);
    });
}

int StudyTest::lessons() const { return static_cast<int>(P().scheduleArray.size()); }

int StudyTest::lessonsOf(int courseId) const
{
    int n = 0;
    for (const Schedule& l : P().scheduleArray) n += l.course_id == courseId;
    return n;
}

std::vector<std::string> StudyTest::rowNames(int panel)
{
    std::vector<std::string> out;
    // Table rows and columns count from 1, unlike list items, which count from 0.
    for (int r = 1; r <= ui::rowCount(panel, "TABLE"); ++r) out.push_back(ui::cellText(panel, "TABLE", r, 1));
    return out;
}

}  // namespace vt::test
