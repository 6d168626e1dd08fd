#include "workspace/externalcommands.h"

#include "exchange/mobiledata.h"
#include "model/messages.h"
#include "model/services.h"
#include "platform/ui/ui.h"
#include "project/projectio.h"

namespace ui = vt::ui;

namespace {

// The wait cursor and the busy switch while a command runs.
struct CommandScope {
    BusyScope busy;
    CommandScope() { ui::setWaitCursor(true); }
    ~CommandScope() { ui::setWaitCursor(false); }
};

}  // namespace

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

void RegisterExternalCallbacks()
{
    ui::registerMenuCallback("MobileUploadCallback", [](int, int, void*, int) { MobileUploadCommand(); });
    // A save uploads quietly; the outcome is in the event log.
    projectIoHooks().sendMobileData = [] {
        CommandScope scope;
        SendMobileData(true);
    };
}
