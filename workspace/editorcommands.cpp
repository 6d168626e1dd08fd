/*
 * Connects the main window to the separate editing screens. Registration runs the callback
 * registration of those screens and fills hooks through which they obtain the selected week, load
 * panels in the configured language and have the main lists refreshed. Two commands live here as
 * well: opening the editor for what the grid shows, and creating a reservation prefilled from it.
 * Both use one helper to find the shown room, tutor or group, while the course view is handled
 * apart.
 */
#include "workspace/editorcommands.h"

#include <memory>

#include "editors/availability.h"
#include "editors/choosegroups.h"
#include "editors/coursechooser.h"
#include "editors/courseeditor.h"
#include "editors/editorframe.h"
#include "editors/reservationeditor.h"
#include "editors/reservationlist.h"
#include "editors/roomscreens.h"
#include "editors/roomselector.h"
#include "editors/scheduleeditor.h"
#include "editors/studyscreens.h"
#include "editors/tutorscreens.h"
#include "model/blocked_years.h"
#include "model/course.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/reservations.h"
#include "model/services.h"
#include "platform/ui/ui.h"
#include "project/configini.h"
#include "project/langpanels.h"
#include "workspace/grid.h"
#include "workspace/shell.h"

namespace ui = vt::ui;

namespace {

// The shown room, tutor or group of the grid's view; 0 for another view.
int shownEntity(int view, int* entity)
{
    switch (view) {
    case VIEW_ROOM:
        *entity = BLOCK_ROOM;
        return ui::intValue(mainPanel, "ROOM", 0);
    case VIEW_TUTOR:
        *entity = BLOCK_TUTOR;
        return ui::intValue(mainPanel, "TUTOR", 0);
    case VIEW_GROUPS: {
        *entity = BLOCK_GROUP;
        // Several groups may be chosen, but the first one stands for the view. With none chosen
        // the id is 0, which the callers take as nothing shown.
        const IntList& groups = GetChosenGroups();
        return groups.count() > 0 ? groups[0] : 0;
    }
    default: *entity = 0; return 0;
    }
}

// F12: the shown entity's editor: the room and tutor editors, a group's
// details screen, the course editor.
void editShown(int view)
{
    // The course view has no case in shownEntity, which would return 0 for it, so it must be
    // handled before that call.
    if (view == VIEW_COURSE) {
        Course* c = getCourseById(ui::intValue(mainPanel, "COURSE", 0));
        if (!c) return;
        if (!IsCourseEditable(c)) {
            editorPopups().message(MESSAGE_TITLE, MAIN_INSUFFICIENT_RIGHTS);
            return;
        }
        if (auto& edit = courseListHooks().editCourse) edit(c->id);
        return;
    }
    int entity = 0;
    const int id = shownEntity(view, &entity);
    if (id <= 0) return;
    if (entity == BLOCK_ROOM) EditRoom(id);
    else if (entity == BLOCK_TUTOR) EditTutor(id);
    else if (entity == BLOCK_GROUP) EditGroupDetails(id);
    else EditAvailability(entity, id);
}

// Edit > Reservation: a new reservation of the shown week for the shown
// room, tutor or group, on the block editor.
void addBlock()
{
    auto block = NewReservation();
    block->type = 1;
    block->fromWeek = block->toWeek = GetSelectedWeek();
    block->fromDay = block->toDay = 0;
    block->start = 0;
    block->duration = 2;
    int entity = 0;
    const int id = shownEntity(CurrentView(), &entity);
    // Without a shown entity the editor still opens, on a reservation with no room, tutor or group
    // filled in.
    if (id > 0) {
        IntList& ids = entity == BLOCK_ROOM ? block->rooms : entity == BLOCK_TUTOR ? block->tutors : block->groups;
        AddToIntList(&ids, id);
    }
    // A result other than 0 leaves before an id is taken, so the new block is dropped without
    // being inserted or marking the project as changed.
    if (EditReservation(block.get(), &P().reservationMap) != 0) return;
    IdCounter ids = ReservationIdCounter(P().reservationMap, P().deletedReservationIds);
    // The id has to be set before the move below, after which block no longer owns the
    // reservation.
    block->id = ids.next();
    InsertElement(&P().reservationMap, std::move(block));
    NeedToBeSaved(1);
    RefreshWorkspace();
}

}  // namespace

void RegisterEditorScreenCallbacks()
{
    editorWeekHook() = [] { return GetSelectedWeek(); };
    editorPanelLoader() = [](const std::string& file) { return QMZLoadPanel(0, file, 1, Config().language); };
    workspaceHooks().editShown = editShown;
    RegisterCourseChooserCallbacks();
    RegisterAvailabilityCallbacks();
    RegisterReservationEditorCallbacks();
    RegisterReservationListCallbacks();
    RegisterRoomSelectorCallbacks();
    RegisterTutorScreenCallbacks();
    RegisterRoomScreenCallbacks();
    entityListHooks().tutorsChanged = [](int id) {
        RefreshTutorList();
        // The list is refreshed first so that a newly added tutor can be found in it. An id of 0
        // or less just refreshes and leaves the selection alone.
        if (id > 0 && mainPanel > 0 && ui::indexOfValue(mainPanel, "TUTOR", id) >= 0) ui::setInt(mainPanel, "TUTOR", id);
    };
    entityListHooks().roomsChanged = [](int id) {
        RefreshRoomList();
        if (id > 0 && mainPanel > 0 && ui::indexOfValue(mainPanel, "ROOM", id) >= 0) ui::setInt(mainPanel, "ROOM", id);
    };
    ui::registerMenuCallback("AddBlockCallback", [](int, int, void*, int) { addBlock(); });
    RegisterCourseEditorCallbacks();
    RegisterChooseGroupsCallbacks();
    scheduleEditorHooks().editCourse = [](int courseId) { return EditCourse(getCourseById(courseId)) == 1; };
}
