// The Optimisation menu's planning-board command: the shown week goes to the
// planning-board program and comes back (engine/planboard.h); the screen
// part is the wait cursor and the messages.
#include "workspace/planboardcommand.h"

#include "engine/planboard.h"
#include "model/messages.h"
#include "model/services.h"
#include "model/textformat.h"
#include "platform/text.h"
#include "platform/ui/ui.h"
#include "workspace/shell.h"

namespace ui = vt::ui;

// An empty result means there is nothing to tell the user, and RunFennoTable() then shows no
// message.
std::string FennoResultMessage(const FennoResult& r)
{
    const std::string program = vt::text::pathToText(FennoProgram());
    switch (r.status) {
    case FennoStatus::Done:
        // A finished run can still have values that could not be read; with 3 of them the user
        // gets the message with that number.
        return r.unreadable > 0 ? fmtMsg(FENNO_BAD_VALUES, r.unreadable) : std::string();
    case FennoStatus::NoRecords:
    case FennoStatus::NoResult:
        return {};
    case FennoStatus::WriteFailed: return fmtMsg(FENNO_WRITE_FAILED, vt::text::pathToText(r.detail));
    case FennoStatus::StartFailed: return MAIN_ERR_FENNO;
    case FennoStatus::ProgramFailed: return fmtMsg(FENNO_PROGRAM_FAILED, program, r.detail);
    case FennoStatus::TimedOut: return fmtMsg(FENNO_TIMED_OUT, program, FennoTimeoutSeconds());
    case FennoStatus::ReadFailed: return fmtMsg(FENNO_READ_FAILED, vt::text::pathToText(r.detail));
    }
    return {};
}

FennoResult RunFennoTable()
{
    ui::setWaitCursor(true);
    FennoResult r;
    {
        // The inner block ends the busy state before any message box opens; the wait cursor is
        // likewise switched off first.
        BusyScope busy;
        r = FennoTable(GetSelectedWeek());
    }
    ui::setWaitCursor(false);
    const std::string message = FennoResultMessage(r);
    // A message after a finished run is a warning about unreadable values; with any other status
    // it is an error.
    if (!message.empty())
        xlcMessagePopup(r.status == FennoStatus::Done ? WARNING_TITLE : ERROR_TITLE, message);
    return r;
}

void RegisterPlanBoardCallbacks()
{
    ui::registerMenuCallback("FennoTable", [](int, int, void*, int) { RunFennoTable(); });
}
