/*
 * Carries out the menu commands that exchange data with outside systems. Each of the three command
 * functions does its transfer in an inner block that holds a CommandScope and leaves its outcome
 * in a result struct outside it. The block ends before the result is looked at, so the wait cursor
 * is already off when a popup asks for the user's attention. Registration ties the menu items to
 * these functions and also installs the upload that a project save runs.
 */
#include "workspace/externalcommands.h"

#include "database/powercampus.h"
#include "exchange/mobiledata.h"
#include "model/messages.h"
#include "model/services.h"
#include "platform/ui/ui.h"
#include "workspace/genprogress.h"
#include "workspace/shell.h"
#include "project/projectio.h"

namespace ui = vt::ui;

// The busy member is constructed before this body and destroyed after the destructor's, so the
// wait cursor lies wholly within the busy period.
CommandScope::CommandScope() { ui::setWaitCursor(true); }
CommandScope::~CommandScope() { ui::setWaitCursor(false); }

int MobileUploadCommand()
{
    MobileUploadResult r;
    {
        CommandScope scope;
        r = SendMobileData(false);
    }
    if (r.status == MobileUploadResult::Sent) {
        xlcMessagePopup(MESSAGE_TITLE, OPERATION_SUCCESS);
        return 0;
    }
    xlcMessagePopup(ERROR_TITLE, MAIN_CANNOT_SEND_MOBILE_DATA + "\n" + r.reason);
    return -1;
}

int DbImportCommand(ForeignImportItem item)
{
    ForeignImportResult r;
    {
        CommandScope scope;
        r = DbImport(item);
    }
    // Tested apart from the status: an import that failed but reports changes still marks the
    // project as unsaved and redraws the screens before the error is shown.
    if (r.changed) {
        NeedToBeSaved(1);
        if (workspaceHooks().afterLoad) workspaceHooks().afterLoad();
        RefreshWorkspace();
    }
    if (r.status != 0) {
        xlcMessagePopup(ERROR_TITLE, MAIN_IMPORT_FAILED + "\n" + r.message);
        return -1;
    }
    xlcMessagePopup(MESSAGE_TITLE, r.warnings == 0 ? MAIN_IMPORT_FINISHED
                                                   : MAIN_IMPORT_FINISHED +
                                                         "\nSome rows were passed over; the event log names them.");
    return 0;
}

int PowerCampusCommand(PcCommand command)
{
    // Indexed by PcCommand, so the order must follow the enum: PC_SYNC is 1 and takes the second
    // title.
    static const char* const titles[] = {"Export to PowerCampus", "Synchronise PowerCampus",
                                         "Students to PowerCampus", "Tutors to PowerCampus"};
    PowerCampusResult r;
    {
        CommandScope scope;
        // Declared after the scope and therefore destroyed first; the progress hook below refers
        // to it and must not be called once this block has ended.
        ProgressPopup popup;
        popup.section(titles[command]);
        PowerCampusHooks hooks;
        // Writes a count such as "3 / 120" straight into the popup's percentage field. When the
        // popup could not be loaded the text is skipped, but events are still let through.
        hooks.progress = [&popup](int done, int count) {
            if (popup.shown())
                ui::setText(popup.panel(), "PERCENT", std::to_string(done) + " / " + std::to_string(count));
            ui::processDrawEvents();
            if (services().processEvents) services().processEvents();
        };
        switch (command) {
        case PC_EXPORT: r = ExportToPowerCampus(hooks); break;
        case PC_SYNC: r = SyncToPC(hooks); break;
        case PC_STUDENTS: r = ExportPeopleToPowerCampus(false, hooks); break;
        case PC_LECTURERS: r = ExportPeopleToPowerCampus(true, hooks); break;
        }
    }
    if (r.status != 0) {
        xlcMessagePopup(ERROR_TITLE, MAIN_DB_EXPORT_FAILED + "\n" + r.message);
        return -1;
    }
    RefreshWorkspace();
    // The synchronisation says nothing when it worked.
    if (command != PC_SYNC) xlcMessagePopup(MESSAGE_TITLE, MAIN_DB_EXPORT_COMPLETED);
    return 0;
}

void RegisterExternalCallbacks()
{
    ui::registerMenuCallback("ExportToPowerCampusCallback", [](int, int, void*, int) { PowerCampusCommand(PC_EXPORT); });
    ui::registerMenuCallback("SyncToPC", [](int, int, void*, int) { PowerCampusCommand(PC_SYNC); });
    ui::registerMenuCallback("exportStudPCCallback", [](int, int, void*, int) { PowerCampusCommand(PC_STUDENTS); });
    ui::registerMenuCallback("exportProfPCCallback", [](int, int, void*, int) { PowerCampusCommand(PC_LECTURERS); });
    ui::registerMenuCallback("DbImportCallback", [](int bar, int item, void*, int) {
        // One callback serves the six import items and tells them apart by menu item name; a name
        // not in the table starts nothing.
        static const std::pair<const char*, ForeignImportItem> items[] = {
            {"DBIMPORT_ROOMS", FOREIGN_ROOMS},       {"DBIMPORT_TUTORS", FOREIGN_TUTORS},
            {"DBIMPORT_PROGRAMS", FOREIGN_PROGRAMS}, {"DBIMPORT_BRANCHES", FOREIGN_BRANCHES},
            {"DBIMPORT_COURSES", FOREIGN_COURSES},   {"DBIMPORT_STUDENTS", FOREIGN_STUDENTS},
        };
        const std::string name = ui::menuItemName(bar, item);
        for (const auto& [itemName, kind] : items)
            if (name == itemName) DbImportCommand(kind);
    });
    ui::registerMenuCallback("MobileUploadCallback", [](int, int, void*, int) { MobileUploadCommand(); });
    // A save uploads quietly; the outcome is in the event log.
    projectIoHooks().sendMobileData = [] {
        // The result is dropped here, so a failed upload does not interrupt the save with a popup.
        CommandScope scope;
        SendMobileData(true);
    };
}
