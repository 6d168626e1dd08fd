/*
 * Shows the user how many reservation requests are waiting and turns the ticked ones into
 * approvals in the database. Control enters by two timers and a click: one timer runs the database
 * check, the other compares the pending count with gIcon and redraws only what differs. The click
 * gathers request ids, sorts out those with an unknown owner, and fills a list whose items carry
 * the reservation id as their value. The session reads those ids back on confirm, writes the
 * database first and the project's copies second, then corrects the pending count that the icon
 * timer reads.
 */
#include "workspace/approvals.h"

#include <cstdio>

#include "database/dbsettings.h"
#include "database/dbsync.h"
#include "editors/screenkit.h"
#include "model/group.h"
#include "model/log.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/reservations.h"
#include "model/room.h"
#include "model/services.h"
#include "model/settings.h"
#include "model/textformat.h"
#include "model/tutor.h"
#include "platform/sys.h"
#include "platform/ui/ui.h"
#include "project/projectio.h"
#include "workspace/shell.h"

namespace ui = vt::ui;

namespace {

constexpr const char* kPanelFile = "approvals.ui";

// The approval icon's state.
struct Icon {
    int panel = 0;  // the main window the state is of
    bool shown = false;
    bool dimmed = false;
    // -1 matches no pending count, so the first positive count after a reset is written to the
    // panel.
    int lastCount = -1;
    // Set once the pictures have been tried for this panel, whether or not they loaded.
    bool pictures = false;
};
Icon gIcon;

std::string twoDigits(int n)
{
    // Sixteen bytes hold any 32-bit int; 7 gives "07", while 123 keeps its three digits.
    char b[16];
    std::snprintf(b, sizeof b, "%02d", n);
    return b;
}

// Looks up each id through the given function; an empty name drops the id together with its
// separator, so "A", "" and "B" become "A, B".
template <class Name>
std::string joined(const IntList& ids, Name name)
{
    std::string out;
    for (int id : ids) {
        const std::string n = name(id);
        if (n.empty()) continue;
        out += (out.empty() ? "" : ", ") + n;
    }
    return out;
}

// The requests listed on the panel, approved on its confirm.
class ApprovalsSession : public EditorSession {
public:
    explicit ApprovalsSession(int panel) { attach(panel, EDITOR_EDIT); }

    void tickAll(bool on)
    {
        for (int i = 0; i < ui::itemCount(panel(), "LIST"); ++i) ui::setItemChecked(panel(), "LIST", i, on);
    }

    // The project's copies are touched only after DBApproveRes has returned 0, so a failed
    // approval leaves them with their old status.
    bool apply() override
    {
        std::vector<int> ids;
        const int n = ui::itemCount(panel(), "LIST");
        // The value read here is the reservation id that ListApprovalRequests stored with the
        // item, so the order of the list does not matter.
        for (int i = 0; i < n; ++i)
            if (ui::isItemChecked(panel(), "LIST", i)) ids.push_back(ui::itemValue(panel(), "LIST", i, 0));
        if (ids.empty()) {
            DBChanged();  // the count as the database has it now
            return true;
        }
        if (DBApproveRes(ids) != 0) {
            editorPopups().message(ERROR_TITLE, APR_APPROVE_FAILED);
            return false;
        }
        for (int id : ids) {
            // The reservation is looked up again by id; one that is no longer in the map is passed
            // over here but still logged, as the database has approved it.
            if (Reservation* r = GetReservationById(&P().reservationMap, id)) r->status = 5;
            qmzLog(LOG_INFO, "Reservation request %d approved", id);
        }
        // Every listed request approved: none waits; else count again.
        if (static_cast<int>(ids.size()) == n) SetDBPendingRequests(0);
        else DBChanged();
        return true;
    }
    // The approval lives in the database; the project file is as it was.
    bool marksProjectChanged() const override { return false; }
    std::string helpKey() const override { return "Approvals"; }
};

// The request's owner when it is no tutor of the project: logged, and the
// user decides whether its row goes from the database (and the project).
void foreignOwner(const Reservation& r)
{
    // Copied first because r refers to an element of the reservation map, and that element is
    // removed further down while the ids are still needed.
    const int id = r.id, owner = r.owner;
    qmzLog(LOG_WARNING, "Reservation request %d was filed by tutor id %d, who is not a tutor of the project", id,
           owner);
    // Declining changes neither the database nor the project, so the same question can come up at
    // a later click.
    if (!editorPopups().confirm(WARNING_TITLE, fmtMsg(APR_FOREIGN_OWNER, id, owner))) {
        qmzLog(LOG_INFO, "Reservation request %d kept in the database", id);
        return;
    }
    // The database row goes first; if that fails, the project's copy stays too and the two still
    // agree.
    if (DBDeleteReservation(id) != 0) {
        qmzLog(LOG_WARNING, "Reservation request %d could not be deleted in the database", id);
        editorPopups().message(ERROR_TITLE, fmtMsg(APR_DELETE_FAILED, id));
        return;
    }
    qmzLog(LOG_INFO, "Reservation request %d of tutor id %d deleted in the database", id, owner);
    // Its row is gone: the project's copy would only come back as an own
    // reservation at the next publish.
    RemoveElementById(&P().reservationMap, id);
    // Unlike an approval, this removal alters the project's own data, so the project is marked as
    // needing a save.
    NeedToBeSaved(1);
    RefreshWorkspace();
}

void setUpPictures()
{
    // The flag is raised before the files are looked for, so a missing picture is logged once per
    // main window and not at every icon tick.
    if (gIcon.pictures || mainPanel <= 0) return;
    gIcon.pictures = true;
    for (const char* name : {"APPROVAL1", "APPROVAL2"}) {
        const std::string file = std::string(name) == "APPROVAL1" ? "approval1.png" : "approval2.png";
        const std::string path = vt::sys::findShippedFile(file);
        if (path.empty() || ui::setPictureFile(mainPanel, name, path) < 0)
            qmzLog(LOG_WARNING, "The approval icon %s could not be shown", file.c_str());
    }
}

}  // namespace

int CheckDBTimerTick()
{
    // A modal editor's working copy or a long operation: the next tick.
    if (IsBusy() || mainPanel <= 0) return 0;
    ProjectIoHooks& io = projectIoHooks();
    if (!io.checkDBForUpdates) return 0;
    // With the timer off, events handled during the check cannot start a second check inside the
    // first.
    ui::setTimerEnabled(mainPanel, "CHECK_DB_TIMER", false);
    io.checkDBForUpdates(0);
    // mainPanel is read again because the window may have gone while the check ran.
    if (mainPanel > 0 && ui::isPanel(mainPanel)) ui::setTimerEnabled(mainPanel, "CHECK_DB_TIMER", true);
    return 1;
}

void ApprovalIconTick()
{
    if (mainPanel <= 0 || dbDisabled == 1) return;
    const int p = mainPanel;
    // Every other field returns to its default, so pictures, visibility and number are set up anew
    // for the new panel.
    if (gIcon.panel != p) gIcon = Icon{p};  // a main window of its own
    if (!(settings().displayFlags & USE_APPROVAL)) {
        // Hiding happens once, on the change from shown to hidden; later ticks with the flag off
        // leave the controls alone.
        if (gIcon.shown)
            for (const char* name : {"APPROVAL1", "APPROVAL2", "APPROVAL_NUM"}) ui::setVisible(p, name, false);
        gIcon.shown = false;
        gIcon.lastCount = -1;
        return;
    }
    if (!gIcon.shown) {
        setUpPictures();
        ui::setVisible(p, "APPROVAL1", true);
        // Exactly one picture is visible from here on, which the swap at each tick relies on.
        ui::setVisible(p, "APPROVAL2", false);
        gIcon.shown = true;
        gIcon.dimmed = false;
    }
    const int count = DBPendingRequests();
    if (count > 0) {
        if (gIcon.dimmed) {
            ui::setDimmed(p, "APPROVAL1", false);
            ui::setDimmed(p, "APPROVAL2", false);
            gIcon.dimmed = false;
        }
        // The number is rewritten only when it differs: with 3 waiting, the first tick writes "3"
        // and the next ones just swap pictures.
        if (count != gIcon.lastCount) {
            ui::setText(p, "APPROVAL_NUM", std::to_string(count));
            ui::setVisible(p, "APPROVAL_NUM", true);
            gIcon.lastCount = count;
        }
        // The picture visible now decides the swap, so the blink needs no phase variable of its
        // own.
        const bool first = ui::isVisible(p, "APPROVAL1");
        ui::setVisible(p, "APPROVAL1", !first);
        ui::setVisible(p, "APPROVAL2", first);
    } else if (!gIcon.dimmed) {
        // Reached once when the count falls to zero; visibility is left as it is, so the blinking
        // stops on the current picture.
        ui::setDimmed(p, "APPROVAL1", true);
        ui::setDimmed(p, "APPROVAL2", true);
        ui::setText(p, "APPROVAL_NUM", "");
        gIcon.dimmed = true;
        gIcon.lastCount = 0;
    }
}

std::string ApprovalItemText(const Reservation& r)
{
    const Tutor* owner = getTutorById(r.owner);
    const char* first = GetStartTime(r.start);
    // The last slot is inclusive: start 4 with duration 2 covers slots 4 and 5, so the end time is
    // that of slot 5.
    const char* last = GetEndTime(r.start + r.duration - 1);
    std::string text = (owner ? tutorFullName(*owner) : std::string()) + "; " + CSV_WEEK + ": " +
                       twoDigits(r.fromWeek) + "-" + twoDigits(r.toWeek) + ", " + CSV_HOUR + ": " +
                       (first ? first : "") + "-" + (last ? last : "");
    // Appends a labelled part only when it has a value, so a request without a note or rooms shows
    // no bare label.
    auto part = [&](const std::string& label, const std::string& value) {
        if (!value.empty()) text += ", " + label + ": " + value;
    };
    part(PDF_GROUP_NOTE, r.note);
    part(MAIN_ROOMS, joined(r.rooms, [](int id) {
             const Room* room = getRoomById(id);
             return room ? room->name : std::string();
         }));
    part(MAIN_LECTURERS, joined(r.tutors, [](int id) {
             const Tutor* t = getTutorById(id);
             return t ? tutorFullName(*t) : std::string();
         }));
    part(PRNT_GROUPS, joined(r.groups, [](int id) {
             const Group* g = GetGroupById(&P().groupMap, id);
             return g ? g->name : std::string();
         }));
    return text;
}

int ListApprovalRequests()
{
    std::vector<int> ids;
    if (DBGetResApprovals(ids, 0) == 0) return 0;
    std::vector<int> listed;
    for (int id : ids) {
        const Reservation* r = GetReservationById(&P().reservationMap, id);
        // A request must be in the project's map and name at least one room, tutor or group to be
        // considered.
        if (!r || (r->rooms.count() == 0 && r->tutors.count() == 0 && r->groups.count() == 0)) continue;
        // Only ids are kept, since foreignOwner may remove entries from the map while this loop
        // runs. An owner id of 0 is neither listed nor asked about.
        if (getTutorById(r->owner)) listed.push_back(id);
        else if (r->owner != 0) foreignOwner(*r);
    }
    if (listed.empty()) {
        // With nothing to list, the pending count is cleared and the icon dims at its next tick.
        SetDBPendingRequests(0);
        return 0;
    }
    ScreenPanel screen(kPanelFile);
    if (screen.handle() < 0) return 0;
    const int panel = screen.handle();
    ui::clearItems(panel, "LIST");
    // Each id is resolved again after the questions above, and becomes the item's value that apply
    // reads back.
    for (int id : listed)
        if (const Reservation* r = GetReservationById(&P().reservationMap, id))
            ui::insertItem(panel, "LIST", -1, ApprovalItemText(*r), id);
    ApprovalsSession session(panel);
    runScreenOn(session);
    return 1;
}

void RegisterApprovalCallbacks()
{
    using S = ApprovalsSession;
    registerScreenCallbacks({
        {"ApprovalsPanelCallback", panelKeys()},
        {"ApprovalListCallback", ignoreEvents()},
        {"ApprovalAllCallback", onCommit<S>([](S& s, int) { s.tickAll(true); })},
        {"ApprovalNoneCallback", onCommit<S>([](S& s, int) { s.tickAll(false); })},
        {"ConfirmApprovalCallback", confirmButton()},
        {"CancelApprovalCallback", cancelButton()},
    });
    ui::registerCallback("approvalCallback", [](int, int, int event, void*, int, int) {
        if (event == ui::EV_COMMIT) ListApprovalRequests();
        return 0;
    });
    ui::registerCallback("CheckDBCallback", [](int, int, int event, void*, int, int) {
        if (event == ui::EV_TIMER_TICK) CheckDBTimerTick();
        return 0;
    });
    ui::registerCallback("approvalTimerCallback", [](int, int, int event, void*, int, int) {
        if (event == ui::EV_TIMER_TICK) ApprovalIconTick();
        return 0;
    });
}
