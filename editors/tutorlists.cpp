// The tutor lists of the course editor: the tutors of a turn, chosen from
// all tutors in the order they are added (dodaj_izvajalec.ui, on DualList),
// and the possible tutors of a course part, ticked in one list
// (select_teachers.ui).
#include <algorithm>
#include <string>

#include "editors/coursedialogs.h"
#include "editors/editorframe.h"
#include "editors/screenkit.h"
#include "model/collation.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/settings.h"
#include "model/tutor.h"
#include "platform/ui/ui.h"

namespace ui = vt::ui;

namespace {

// The add-tutor dialog takes at most this many tutors.
constexpr int kMaxTurnTutors = 33;

std::string tutorLabel(const Tutor& t)
{
    const bool firstName = settings().displayFlags & FIRST_IS_FIRST_NAME;
    return firstName ? t.name + " " + t.surname : t.surname + " " + t.name;
}

// ---------------------------------------------------------------- the tutors of a turn

class TurnTutorsSession : public EditorSession {
public:
    TurnTutorsSession(int panel, const CoursePart& part, const IntList& tutors) : part_(part), list_(kMaxTurnTutors)
    {
        attach(panel, EDITOR_EDIT);
        list_.setChosenInOrder(true);
        std::vector<DualItem> offered, chosen;
        for (int id : tutors)
            if (const Tutor* t = getTutorById(id)) chosen.push_back({tutorLabel(*t), t->id});
        for (const Tutor& t : P().tutorArray)
            if (!IntListContains(&tutors, t.id)) offered.push_back({tutorLabel(t), t.id});
        list_.setItems(offered, chosen);
        ui::setText(panel, "SEARCH", "");
        ui::setInt(panel, "ONLY_SELECTED", 0);
        show();
    }

    bool marksProjectChanged() const override { return false; }
    std::string helpKey() const override { return "DodajIzvajalec"; }
    std::optional<EditorFailure> validate() override
    {
        if (list_.chosen().empty()) return EditorFailure{ERROR_TITLE, ECO_TUTOR_NEEDED, "ALL"};
        return std::nullopt;
    }
    bool apply() override
    {
        IntList ids;
        for (int id : list_.chosenValues()) AddToIntList(&ids, id);
        chosen = ids;
        return true;
    }

    void add()
    {
        const int index = ui::getIndex(panel(), "ALL");
        if (index < 0 || ui::itemCount(panel(), "ALL") == 0) return;
        if (static_cast<int>(list_.chosen().size()) >= kMaxTurnTutors) {
            editorPopups().message(WARNING_TITLE, ATU_TOO_MANY_TUTORS);
            return;
        }
        list_.add(list_.offeredIndexOf(ui::itemValue(panel(), "ALL", index)));
        show();
    }
    void remove()
    {
        const int index = ui::getIndex(panel(), "SELECTED");
        if (index < 0 || ui::itemCount(panel(), "SELECTED") == 0) return;
        list_.remove(list_.chosenIndexOf(ui::itemValue(panel(), "SELECTED", index)));
        show();
    }
    void show()
    {
        const std::string search = CustStrUpper(ui::text(panel(), "SEARCH"));
        const bool onlyPossible = ui::intValue(panel(), "ONLY_SELECTED", 0) != 0;
        list_.show(panel(), "ALL", "SELECTED", [&](const DualItem& i) {
            if (onlyPossible && !IntListContains(&part_.possible_tutors, i.value)) return false;
            return search.empty() || CustStrUpper(i.label).find(search) != std::string::npos;
        });
        if (ui::itemCount(panel(), "ALL") > 0) ui::setIndex(panel(), "ALL", 0);
        if (ui::itemCount(panel(), "SELECTED") > 0) ui::setIndex(panel(), "SELECTED", 0);
    }

    IntList chosen;

private:
    const CoursePart& part_;
    DualList list_;
};

// ---------------------------------------------------------------- the possible tutors of a course part

class PossibleTutorsSession : public EditorSession {
public:
    PossibleTutorsSession(int panel, CoursePart& part) : part_(part)
    {
        attach(panel, EDITOR_EDIT);
        std::vector<const Tutor*> tutors;
        for (const Tutor& t : P().tutorArray)
            if (tutorLabel(t).find(UNDEFINED_TEACHER_STR) == std::string::npos || UNDEFINED_TEACHER_STR.empty())
                tutors.push_back(&t);
        std::stable_sort(tutors.begin(), tutors.end(),
                         [](const Tutor* a, const Tutor* b) { return CustStrCmp(tutorLabel(*a), tutorLabel(*b)) < 0; });
        ui::clearItems(panel, "LIST");
        for (const Tutor* t : tutors) {
            ui::insertItem(panel, "LIST", -1, tutorLabel(*t), t->id);
            ui::setItemChecked(panel, "LIST", ui::itemCount(panel, "LIST") - 1,
                               IntListContains(&part.possible_tutors, t->id));
        }
        if (!tutors.empty()) ui::setIndex(panel, "LIST", 0);
    }
    bool marksProjectChanged() const override { return false; }
    void tickAll(bool on)
    {
        for (int i = 0; i < ui::itemCount(panel(), "LIST"); ++i) ui::setItemChecked(panel(), "LIST", i, on);
    }
    bool apply() override
    {
        const int p = panel();
        IntList ids;
        // Tutors the list does not show (the placeholder tutor) stay as they were.
        for (int id : part_.possible_tutors)
            if (ui::indexOfValue(p, "LIST", id) < 0) AddToIntList(&ids, id);
        for (int i = 0; i < ui::itemCount(p, "LIST"); ++i)
            if (ui::isItemChecked(p, "LIST", i)) AddToIntListIN(&ids, ui::itemValue(p, "LIST", i));
        part_.possible_tutors = ids;
        return true;
    }

private:
    CoursePart& part_;
};

}  // namespace

bool ChooseTurnTutors(const CoursePart& part, IntList& tutors)
{
    ScreenPanel screen("dodaj_izvajalec.ui");
    if (screen.handle() <= 0) return false;
    TurnTutorsSession s(screen.handle(), part, tutors);
    if (runScreenOn(s) != 1) return false;
    tutors = s.chosen;
    return true;
}

bool ChoosePossibleTutors(CoursePart& part)
{
    ScreenPanel screen("select_teachers.ui");
    if (screen.handle() <= 0) return false;
    PossibleTutorsSession s(screen.handle(), part);
    return runScreenOn(s) == 1;
}

void RegisterTutorListCallbacks()
{
    using S = TurnTutorsSession;
    using T = PossibleTutorsSession;
    registerScreenCallbacks({
        {"DodajIzvajalecCallback", panelKeys()},
        {"AddCallback", onCommit<S>([](S& s, int) { s.add(); })},
        {"RemoveCallback", onCommit<S>([](S& s, int) { s.remove(); })},
        {"SearchTutorCallback",
         [](int panel, int, int event, void*, int, int) {
             if (event == ui::EV_COMMIT || event == ui::EV_VALUE_CHANGED)
                 if (S* s = screenSession<S>(panel)) s->show();
             return 0;
         }},
        {"OnlySelectedCallback", onCommit<S>([](S& s, int) { s.show(); })},
        {"ConfirmAddTutorCallback", confirmButton()},
        {"QuitAddTutorCallback", cancelButton()},
        {"TeachersCallback", panelKeys()},
        {"SelectTeachersCallback", onCommit<T>([](T& s, int) { s.tickAll(true); })},
        {"DeselectTeachersCallback", onCommit<T>([](T& s, int) { s.tickAll(false); })},
        {"ConfirmTeachersCallback", confirmButton()},
        {"QuitTeachersCallback", cancelButton()},
    });
}
