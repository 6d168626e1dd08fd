// The availability tables' callbacks for the screens that host one, and the
// availability screen of one tutor, group or room.
#include "editors/availability.h"

#include <memory>
#include <string>

#include "editors/screenkit.h"
#include "forms/listutil.h"
#include "model/blocked_years.h"
#include "model/group.h"
#include "model/log.h"
#include "model/messages.h"
#include "model/room.h"
#include "model/tutor.h"
#include "platform/ui/ui.h"

namespace ui = vt::ui;

namespace {

constexpr const char* kPanelFile = "razpolozljivost.ui";

// A cross-cast from the panel's session to its other base: null when the panel has no session and
// also when its session hosts no table, so callers need a single check.
AvailabilityHost* hostOf(int panel) { return dynamic_cast<AvailabilityHost*>(EditorSession::ofPanel(panel)); }
BlockWeekTable* tableOf(int panel)
{
    AvailabilityHost* h = hostOf(panel);
    return h ? h->blockTable() : nullptr;
}

// The table: double and right clicks on the cells.
int tableCallback(int panel, int control, int event, void*, int data1, int data2)
{
    BlockWeekTable* t = tableOf(panel);
    return t ? t->handleEvent(control, event, data1, data2) : 0;
}

// The week controls: the event goes on to the control.
int weekCallback(int panel, int control, int event, void*, int data1, int data2)
{
    // The table's answer is dropped: unlike tableCallback(), this reports 0 whatever the week
    // control did with the event.
    if (BlockWeekTable* t = tableOf(panel)) t->handleEvent(control, event, data1, data2);
    return 0;
}

// The panel: Left and Right move the week; Esc and F1 are the session's.
int panelCallback(int panel, int, int event, void*, int data1, int)
{
    if (event != ui::EV_KEY) return 0;
    // The table sees the key first. A key that moved the week ends here, and only an unused one
    // goes on to the session.
    if (BlockWeekTable* t = tableOf(panel))
        if (t->handleKey(data1)) return 1;
    EditorSession* s = EditorSession::ofPanel(panel);
    return s ? s->handleKey(data1) : 0;
}

// Empty for an unknown entity kind or an id that is not found, so a caller can append the result
// without a check.
std::string entityName(int entity, int id)
{
    switch (entity) {
    case BLOCK_TUTOR:
        if (const Tutor* t = getTutorById(id)) return tutorFullName(*t);
        break;
    case BLOCK_GROUP:
        if (const Group* g = GetGroupById(id)) return g->name;
        break;
    case BLOCK_ROOM:
        if (const Room* r = getRoomById(id)) return r->name;
        break;
    }
    return {};
}

// An entity kind outside the three counts as not existing, which makes EditAvailability() refuse
// it before the rights are looked at.
bool exists(int entity, int id)
{
    switch (entity) {
    case BLOCK_TUTOR: return getTutorById(id) != nullptr;
    case BLOCK_GROUP: return GetGroupById(id) != nullptr;
    case BLOCK_ROOM: return getRoomById(id) != nullptr;
    }
    return false;
}

bool editable(int entity, int id)
{
    switch (entity) {
    case BLOCK_TUTOR: return IsTutorEditable(id) != 0;
    case BLOCK_GROUP: return CanEditGroup(id) != 0;
    case BLOCK_ROOM: return IsRoomEditable(id) != 0;
    }
    return false;
}

// Deriving from both bases is what lets hostOf() reach the table with nothing but a panel handle.
class AvailabilitySession : public EditorSession, public AvailabilityHost {
public:
    // The table reads options_, so options_ must stay declared before table_: members are built in
    // declaration order, whatever the order of this list.
    AvailabilitySession(int panel, int entity, int id)
        : options_(AvailabilityOptions(entity, id)),
          table_(std::make_unique<BlockWeekTable>(panel, options_, EditorSelectedWeek()))
    {
        attach(panel, EDITOR_EDIT);
    }
    BlockWeekTable* blockTable() override { return table_.get(); }
    // writeBack() reports no failure, so OK on this screen is not refused here.
    bool apply() override
    {
        table_->writeBack();
        return true;
    }
    // The working copy goes with the table and the source keeps its blocks. From here on
    // blockTable() gives null, which the callbacks above accept.
    void discard() override { table_.reset(); }
    std::string helpKey() const override { return options_.helpKey; }

private:
    BlockWeekTable::Options options_;
    std::unique_ptr<BlockWeekTable> table_;
};

}  // namespace

BlockWeekTable::Options AvailabilityOptions(int entity, int id)
{
    BlockWeekTable::Options o;
    o.entity = entity;
    o.id = id;
    switch (entity) {
    case BLOCK_GROUP:
        o.columnWidth = 86;
        o.heightFromRows = true;
        o.helpKey = "SkupinaZas";
        break;
    case BLOCK_ROOM:
        o.columnWidth = 102;
        o.helpKey = "Prostor";
        break;
    // Covers tutors and also any unknown kind; EditAvailability() has turned the latter away
    // before it asks for options.
    default:
        o.columnWidth = 75;
        o.helpKey = "Izvajalec";
        break;
    }
    return o;
}

int EditAvailability(int entity, int id)
{
    // Existence comes before rights, so an unknown id is refused silently and the rights message
    // appears only for a real entity.
    if (!exists(entity, id)) return -1;
    if (!editable(entity, id)) {
        editorPopups().message(MESSAGE_TITLE, MAIN_INSUFFICIENT_RIGHTS);
        return -1;
    }
    // Registered before the panel is loaded, because the form refers to these callbacks by name.
    RegisterAvailabilityCallbacks();
    const int panel = LoadEditorPanel(kPanelFile);
    if (panel < 0) {
        qmzLog(LOG_MAJOR, "The availability panel cannot be loaded (%s)", ui::lastErrorDetail().c_str());
        return -1;
    }
    AppendWindowTitle(panel, " - " + entityName(entity, id));
    int result = 0;
    {
        // The inner block destroys the session, and the table in it, before discardPanel(): both
        // hold the panel's handle and must not outlive the panel.
        AvailabilitySession session(panel, entity, id);
        result = ModalRunner::run(session);
    }
    ui::discardPanel(panel);
    // Any result of the run other than 1 becomes 0, which keeps -1 for a screen that was not
    // opened.
    return result == 1 ? 1 : 0;
}

// One function can serve several names because each handler finds its table from the panel it is
// called for, not from the name it was registered under.
void RegisterAvailabilityCallbacks()
{
    registerScreenCallbacks({
        {"TutorTableCallback", tableCallback},
        {"GroupBlockTableCallback", tableCallback},
        {"RoomTableCallback", tableCallback},
        {"EditTutorDateCallback", weekCallback},
        {"EditGroupDateCallback", weekCallback},
        {"EditRoomDateCallback", weekCallback},
        {"EditTutorWeekslideCallback", weekCallback},
        {"EditGroupWeekslideCallback", weekCallback},
        {"EditRoomWeekslideCallback", weekCallback},
        {"IzvajalecCallback", panelCallback},
        {"SkupinaZasCallback", panelCallback},
        {"ProstorCallback", panelCallback},
        // The availability screen's own.
        {"AvailabilityCallback", panelCallback},
        {"AvailabilityTableCallback", tableCallback},
        {"AvailabilityWeekCallback", weekCallback},
        {"AvailabilityConfirmCallback", confirmButton()},
        {"AvailabilityCancelCallback", cancelButton()},
    });
}
