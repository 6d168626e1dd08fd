/*
 * Forwards calls from the lower layers to hooks in one process-wide Services record, and keeps the
 * changed and abort flags itself. With a hook left empty, a notification does nothing and a
 * question answers 0.
 */
#include "model/services.h"

namespace {
bool gChanged = false;
bool gAbort = false;
}  // namespace

Services& services()
{
    static Services s;
    return s;
}

void NeedToBeSaved(int changed)
{
    // Stored before the hook runs, so the hook already sees the new state through
    // IsProjectChanged.
    gChanged = changed != 0;
    if (services().changedStateShown) services().changedStateShown(changed);
}

bool IsProjectChanged() { return gChanged; }

void RefreshWorkspace()
{
    if (services().refreshWorkspace) services().refreshWorkspace();
}

void xlcMessagePopup(const std::string& title, const std::string& message)
{
    if (services().messagePopup) services().messagePopup(title, message);
}

int xlcConfirmPopup(const std::string& title, const std::string& question)
{
    return services().confirmPopup ? services().confirmPopup(title, question) : 0;
}

int PromptPopup(const std::string& title, const std::string& message, std::string& answer, int maxLength)
{
    return services().promptPopup ? services().promptPopup(title, message, answer, maxLength) : 0;
}

void RequestAbort(bool on) { gAbort = on; }
bool AbortRequested() { return gAbort; }
