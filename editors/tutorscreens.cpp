// The tutor chooser and the tutor editor. The editor works on a copy of the
// tutor and a copy of the reservations (its availability table); OK stores
// the tutor (a new one under the id the table was opened with), writes the
// blocks back and gives the course parts ticked in its list the tutor as a
// possible tutor (and takes it from those unticked). The chooser's deletes
// and the LDAP import change the model at once.
#include "editors/tutorscreens.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "editors/availability.h"
#include "editors/editorframe.h"
#include "editors/recordscreens.h"
#include "editors/reservationeditor.h"
#include "editors/screenkit.h"
#include "exchange/ldapimport.h"
#include "forms/fillers.h"
#include "forms/listutil.h"
#include "forms/selectors.h"
#include "model/blocked_years.h"
#include "model/cascade.h"
#include "model/collation.h"
#include "model/course.h"
#include "model/hours.h"
#include "model/log.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/services.h"
#include "model/settings.h"
#include "model/textformat.h"
#include "model/trim.h"
#include "model/tutor.h"
#include "platform/ui/ui.h"

namespace ui = vt::ui;

namespace {

constexpr const char* kChooserFile = "izberi_izvajalec.ui";
constexpr const char* kEditorFile = "izvajalec.ui";
constexpr unsigned kAllocatedColor = 0xEEF53A;
constexpr uint32_t kSendFlag = 0x1;

// What the user expects to find again: the chooser's LDAP filter.
bool gLdapOnly = false;

bool isPlaceholder(const Tutor& t) { return !UNDEFINED_TEACHER_STR.empty() && t.name == UNDEFINED_TEACHER_STR; }

// A turn that has the undefined tutor among its tutors.
bool hasUndefinedTutor(const CoursePart& part)
{
    if (UNDEFINED_TEACHER_STR.empty()) return false;
    for (const Turn* turn : part.turns)
        for (int id : turn->tutors)
            if (const Tutor* t = getTutorById(id))
                if (tutorFullName(*t).find(UNDEFINED_TEACHER_STR) != std::string::npos) return true;
    return false;
}

void tutorsChanged(int id)
{
    if (auto& h = entityListHooks().tutorsChanged) h(id);
}

bool storeFull() { return RefusedAsFull(P().tutorArray.size(), MAX_TUTORS, ETU_STORE_FULL); }

// ---------------------------------------------------------------- the editor

class TutorSession : public RecordEditorSession, public AvailabilityHost {
public:
    TutorSession(int panel, int mode, const Tutor& tutor, int week) : week_(week)
    {
        fields_.text("NAME", &working_.name, TUTOR_NAME_LEN)
            .text("SURNAME", &working_.surname, TUTOR_NAME_LEN)
            .text("CODE", &working_.code)
            .text("EMAIL", &working_.email)
            .text("PASSWORD", &working_.password)
            .text("WEB_NOTE", &working_.pushnote, TUTOR_PUSHNOTE_LEN)
            .text("NOTES", &working_.note)
            .pick("DEFAULT_ROOM", &working_.default_room)
            .pick("CITY", &working_.city_id)
            .flag("SEND", &working_.flags, kSendFlag);
        start(panel, mode, tutor);
    }

    BlockWeekTable* blockTable() override { return table_.get(); }
    std::string helpKey() const override { return "Izvajalec"; }
    void discard() override
    {
        table_.reset();
        pending_.reset();
    }
    int storedId() const { return storedId_; }

    void readBack() override
    {
        fields_.read(panel());
        working_.name = TrimmedCopy(working_.name);
        working_.surname = TrimmedCopy(working_.surname);
        const int p = panel();
        working_.role = std::to_string(ui::intValue(p, "ROLE_P") ? 1 : 0) +
                        std::to_string(ui::intValue(p, "ROLE_A") ? 1 : 0) +
                        std::to_string(ui::intValue(p, "ROLE_O") ? 1 : 0);
        working_.misc_flags = std::to_string(ui::intValue(p, "CUSTOM_HOURS"));
    }

    std::optional<EditorFailure> validate() override
    {
        if (working_.surname.empty()) return EditorFailure{ERROR_TITLE, ETU_NO_SURNAME, "SURNAME"};
        if (working_.name.empty()) return EditorFailure{ERROR_TITLE, ETU_NO_NAME, "NAME"};
        return std::nullopt;
    }

    bool apply() override
    {
        const bool adding = mode() == EDITOR_ADD;
        if (adding && storeFull()) return false;
        ui::setWaitCursor(true);
        Tutor* t = StoreTutor(working_, adding);
        if (!t) {
            ui::setWaitCursor(false);
            qmzLog(LOG_MAJOR, "Tutor %d could not be stored", working_.id);
            editorPopups().message(ERROR_TITLE, fmtMsg(ETU_STORE_FULL, MAX_TUTORS));
            return false;
        }
        const int id = t->id;
        if (ui::intValue(panel(), "COPY_TO_OTHER"))
            for (Tutor& other : P().tutorArray) other.pushnote = working_.pushnote;
        table_->writeBack();
        if (!isPlaceholder(working_)) {
            std::vector<int> add, remove;
            for (int cp : ticked_)
                if (!held_.count(cp)) add.push_back(cp);
            for (int cp : held_)
                if (!ticked_.count(cp)) remove.push_back(cp);
            SetTutorCourseParts(id, add, remove);
            held_ = ticked_;
        }
        storedId_ = id;
        attach(panel(), EDITOR_EDIT);
        ui::setWaitCursor(false);
        tutorsChanged(id);
        return true;
    }

    // OK and next: store, then a new tutor on the same screen and week.
    void addNext()
    {
        if (!confirmAndStay()) return;
        week_ = table_ ? table_->week() : week_;
        if (storeFull()) {
            ModalRunner::close(*this, 1);
            return;
        }
        Tutor next;
        clearTutor(&next);
        next.id = getNextTutorId(P().tutorArray);
        start(panel(), EDITOR_ADD, next);
        ui::setFocus(panel(), "NAME");
    }

    void selectorChanged(int control)
    {
        UpdateSelector(&selector_, panel(), control);
        fillCourses();
    }
    void filterChanged() { fillCourses(); }
    void courseToggled(int index)
    {
        const int id = ui::itemValue(panel(), "COURSES", index, -1);
        if (id < 0) return;
        if (ui::isItemChecked(panel(), "COURSES", index)) ticked_.insert(id);
        else ticked_.erase(id);
    }

private:
    void start(int panel, int mode, const Tutor& tutor)
    {
        attach(panel, mode);
        working_ = tutor;
        held_.clear();
        for (const Course* c : P().courseMap)
            for (const CoursePart* cp : c->courseParts)
                if (IntListContains(&cp->possible_tutors, tutor.id)) held_.insert(cp->id);
        ticked_ = held_;
        // A tutor being added can have blocks before it is stored.
        pending_.reset();
        if (mode == EDITOR_ADD)
            pending_ = std::make_unique<PendingBlockEntity>(BLOCK_TUTOR, tutor.id, [this] {
                Tutor shown;
                shown.name = TrimmedCopy(ui::text(this->panel(), "NAME"));
                shown.surname = TrimmedCopy(ui::text(this->panel(), "SURNAME"));
                return tutorFullName(shown);
            });
        show();
    }

    void show()
    {
        const int p = panel();
        ui::setVisible(p, "ADD_NEXT", mode() == EDITOR_ADD);
        ui::clearItems(p, "DEFAULT_ROOM");
        ui::insertItem(p, "DEFAULT_ROOM", -1, SRO_NO_ROOM, 0);
        for (const Room& r : P().roomArray) ui::insertItem(p, "DEFAULT_ROOM", -1, r.name, r.id);
        PrepareCityCombo(p, "CITY", SRO_NO_ROOM);
        fields_.show(p);
        ui::setInt(p, "ROLE_P", working_.role.size() > 0 && working_.role[0] == '1');
        ui::setInt(p, "ROLE_A", working_.role.size() > 1 && working_.role[1] == '1');
        ui::setInt(p, "ROLE_O", working_.role.size() > 2 && working_.role[2] == '1');
        ui::setInt(p, "COPY_TO_OTHER", 0);
        const int hours = std::atoi(working_.misc_flags.c_str());
        ui::setInt(p, "CUSTOM_HOURS", hours < 1 ? settings().maxTutHrs : hours);
        ui::setInt(p, "SHOW_CHECKED", 0);
        ui::setInt(p, "SHOW_UNDEFINED", 0);
        selection_ = SelectorHolder{};
        selection_.year = 0;
        selector_.offerAllYears = true;
        PrepareSelector(&selector_, &selection_, p, "PROGRAM", "YEAR", "BRANCH", "", "", "");
        const bool placeholder = isPlaceholder(working_);
        for (const char* c : {"COURSES", "PROGRAM", "YEAR", "BRANCH"}) ui::setDimmed(p, c, placeholder);
        fillCourses();
        table_.reset();
        table_ = std::make_unique<BlockWeekTable>(p, AvailabilityOptions(BLOCK_TUTOR, working_.id), week_);
    }

    // The course parts of the chosen programme, year and branch, ticked
    // where the tutor may teach them.
    void fillCourses()
    {
        const int p = panel();
        ui::clearItems(p, "COURSES");
        if (GetSelectorBranchListSize(&selector_) == 0) return;
        const bool onlyTicked = ui::intValue(p, "SHOW_CHECKED") != 0;
        const bool onlyUndefined = ui::intValue(p, "SHOW_UNDEFINED") != 0;
        const int years = SelectorYearCount(0);
        for (Course* c : P().courseMap) {
            if (selection_.branch > 0) {
                if (!isInBranch(c, selection_.branch)) continue;
            } else {
                if (selection_.year > 0 && !isInYear(c, selection_.year)) continue;
                if (selection_.program > 0 && !isInProgram(c, selection_.program, -1)) continue;
            }
            std::string inYears;
            if (selection_.year <= 0)
                for (int y = 1; y <= years; ++y)
                    if (isInYear(c, y)) inYears += "," + std::to_string(y);
            for (const CoursePart* cp : c->courseParts) {
                const bool undefined = hasUndefinedTutor(*cp);
                if (onlyUndefined && !undefined) continue;
                if (onlyTicked && !ticked_.count(cp->id)) continue;
                const std::string label =
                    std::string(undefined && !onlyUndefined ? "* " : "") + c->name + "(" + mapTurnType(cp->type) + inYears + ")";
                const int at = qmzInsertListItem(p, "COURSES", label, cp->id, true);
                if (at < 0) continue;
                if (isCoursePartAllocated(cp)) ui::setItemBackColor(p, "COURSES", at, kAllocatedColor);
                ui::setItemChecked(p, "COURSES", at, ticked_.count(cp->id) > 0);
            }
        }
        if (ui::itemCount(p, "COURSES") > 0) ui::setIndex(p, "COURSES", 0);
    }

    Tutor working_;
    FieldBinder fields_;
    std::unique_ptr<BlockWeekTable> table_;
    std::unique_ptr<PendingBlockEntity> pending_;
    SelectorHolder selection_;
    Selector selector_;
    std::set<int> held_;    // course parts that had the tutor when the copy was taken
    std::set<int> ticked_;  // course parts ticked now
    int week_ = 1;
    int storedId_ = 0;
};

// Runs the editor on a tutor copy; the id stored last, 0 when none was.
int runTutorEditor(int mode, const Tutor& tutor)
{
    RegisterTutorScreenCallbacks();
    ScreenPanel screen(kEditorFile);
    if (screen.handle() <= 0) return -1;
    TutorSession session(screen.handle(), mode, tutor, EditorSelectedWeek());
    runScreenOn(session);
    return session.storedId();
}

// ---------------------------------------------------------------- the chooser

class TutorChooserSession : public RecordChooserSession {
public:
    explicit TutorChooserSession(int panel)
    {
        attach(panel, EDITOR_EDIT);
        ui::setInt(panel, "SHOW_LDAP_ONLY", gLdapOnly);
        refresh(0);
    }
    std::string helpKey() const override { return "IzberiIzvajalec"; }

    // The tutor list, sorted by name, the LDAP filter applied.
    void refresh(int keep) override
    {
        const int p = panel();
        if (keep <= 0 && ui::getIndex(p, "RING") >= 0) keep = ui::intValue(p, "RING", 0);
        std::vector<const Tutor*> tutors;
        for (const Tutor& t : P().tutorArray)
            if (!gLdapOnly || IsLdapTutor(t)) tutors.push_back(&t);
        std::stable_sort(tutors.begin(), tutors.end(), [](const Tutor* a, const Tutor* b) {
            return CustStrICmpTutor(tutorFullName(*a), tutorFullName(*b)) < 0;
        });
        ui::clearItems(p, "RING");
        for (const Tutor* t : tutors) ui::insertItem(p, "RING", -1, tutorFullName(*t), t->id);
        const int at = ui::indexOfValue(p, "RING", keep);
        if (!tutors.empty()) ui::setIndex(p, "RING", at >= 0 ? at : 0);
        const bool none = P().tutorArray.empty();
        for (const char* c : {"EDIT", "OBLIGATION", "DELETE"}) ui::setDimmed(p, c, none);
    }

    void add()
    {
        const int id = AddNewTutor();
        refresh(id);
    }

    void edit() override
    {
        const int id = chosen();
        if (id <= 0) return;
        EditTutor(id);
        refresh(id);
    }

    void remove()
    {
        const int id = chosen();
        if (id <= 0) return;
        if (!IsTutorEditable(id)) {
            editorPopups().message(MESSAGE_TITLE, MAIN_INSUFFICIENT_RIGHTS);
            return;
        }
        if (!canDeleteTutor(id) && !editorPopups().confirm(ERROR_TITLE, MAIN_CANNOT_DELETE_TUTOR)) return;
        if (!editorPopups().confirm(DELETE_TITLE, MAIN_DELETE_TUTOR)) return;
        const int next = neighbourOfChosen();
        CascadeDeleteTutor(id);
        changed(next);
    }

    void removeAll()
    {
        const int p = panel();
        const int n = ui::itemCount(p, "RING");
        if (n <= 0) return;
        std::vector<int> ids;
        for (int i = 0; i < n; ++i) ids.push_back(ui::itemValue(p, "RING", i, 0));
        for (int id : ids)
            if (!IsTutorEditable(id)) {
                editorPopups().message(MESSAGE_TITLE, MAIN_INSUFFICIENT_RIGHTS);
                return;
            }
        if (!editorPopups().confirm(DELETE_TITLE, MAIN_DELETE_TUTORS)) return;
        for (int id : ids) CascadeDeleteTutor(id);
        changed(0);
    }

    void importFromDirectory()
    {
        ui::setWaitCursor(true);
        const LdapImportResult r = importLDAP();
        ui::setWaitCursor(false);
        if (r.created > 0 || r.updated > 0) {
            RefreshWorkspace();
            tutorsChanged(0);
        }
        refresh(0);
        if (r.ok()) editorPopups().message(MESSAGE_TITLE, MAIN_LDAP_OK);
        else editorPopups().message(ERROR_TITLE, r.error);
    }

    void ldapOnly()
    {
        gLdapOnly = ui::intValue(panel(), "SHOW_LDAP_ONLY") != 0;
        refresh(0);
    }

private:
    void listsChanged() override { tutorsChanged(0); }
};

}  // namespace

EntityListHooks& entityListHooks()
{
    static EntityListHooks h;
    return h;
}

int EditTutor(int tutorId)
{
    const Tutor* t = getTutorById(tutorId);
    if (!t) return -1;
    if (!IsTutorEditable(tutorId)) {
        editorPopups().message(MESSAGE_TITLE, MAIN_INSUFFICIENT_RIGHTS);
        return -1;
    }
    const int stored = runTutorEditor(EDITOR_EDIT, *t);
    return stored < 0 ? -1 : stored > 0 ? 1 : 0;
}

int AddNewTutor()
{
    if (storeFull()) return -1;
    Tutor t;
    clearTutor(&t);
    t.id = getNextTutorId(P().tutorArray);
    return runTutorEditor(EDITOR_ADD, t);
}

int SelectTutor()
{
    RegisterTutorScreenCallbacks();
    ScreenPanel screen(kChooserFile);
    if (screen.handle() <= 0) return -1;
    TutorChooserSession session(screen.handle());
    runScreenOn(session);
    return 0;
}

void RegisterTutorScreenCallbacks()
{
    RegisterAvailabilityCallbacks();
    using E = TutorSession;
    using C = TutorChooserSession;
    registerScreenCallbacks({
        {"TutorCourseSelectorCallback", onCommit<E>([](E& s, int control) { s.selectorChanged(control); })},
        {"ShowCheckedCallback", onCommit<E>([](E& s, int) { s.filterChanged(); })},
        {"ShowUndefinedCallback", onCommit<E>([](E& s, int) { s.filterChanged(); })},
        {"TutorCourseListCallback",
         [](int panel, int, int event, void*, int data1, int data2) {
             if (event == ui::EV_COMMIT && data2 == 1)
                 if (E* s = screenSession<E>(panel)) s->courseToggled(data1);
             return 0;
         }},
        {"ConfirmTutorCallback", confirmButton()},
        {"AddNextTutorCallback", onCommit<E>([](E& s, int) { s.addNext(); })},
        {"QuitEditTutorCallback", cancelButton()},
        {"IzberiIzvajalecCallback", panelKeys()},
        {"TutorSelListCallback", chooserListOpens()},
        {"AddTutorCallback", onCommit<C>([](C& s, int) { s.add(); })},
        {"EditTutorCallback", onCommit<C>([](C& s, int) { s.edit(); })},
        {"DeleteTutorCallback", onCommit<C>([](C& s, int) { s.remove(); })},
        {"DeleteAllTutorsCallback", onCommit<C>([](C& s, int) { s.removeAll(); })},
        {"LDAPCallback", onCommit<C>([](C& s, int) { s.importFromDirectory(); })},
        {"ShowLDAPOnlyCallback", onCommit<C>([](C& s, int) { s.ldapOnly(); })},
        {"QuitTutorSelCallback", cancelButton()},
    });
    // The obligations button is the main window's (its screen lives there).
    registerMissingCallbacks({{"TutorObligationCallback", ignoreEvents()}});
    ui::registerMenuCallback("SelectTutorCallback", [](int, int, void*, int) { SelectTutor(); });
}
