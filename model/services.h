#pragma once
// Services that lower layers call and the window layer (or a test) provides.
// Every entry has a harmless default, so model, project and engine code runs
// and tests without a display.
#include <functional>
#include <string>

#include "platform/sys.h"

struct Services {
    // Main-window redraw and changed-state display (the flag itself is kept here).
    std::function<void()> refreshWorkspace;
    std::function<void(int changed)> changedStateShown;

    // Common popups. Texts are CP1250 and already localised.
    std::function<void(const std::string& title, const std::string& message)> messagePopup;
    // 1 for yes, 0 for no.
    std::function<int(const std::string& title, const std::string& question)> confirmPopup;
    // A text prompt (confirm and cancel buttons): 1 with `answer` set to the
    // typed text of at most maxLength bytes, 0 when cancelled.
    std::function<int(const std::string& title, const std::string& message, std::string& answer, int maxLength)>
        promptPopup;

    // Lets pending window events through during a long operation (time based).
    std::function<void()> processEvents;
};

Services& services();

// 1 marks the open project as changed, 0 clears the mark.
void NeedToBeSaved(int changed);
bool IsProjectChanged();
void RefreshWorkspace();

void xlcMessagePopup(const std::string& title, const std::string& message);
int xlcConfirmPopup(const std::string& title, const std::string& question);
// The prompt hook; without one the prompt counts as cancelled (0).
int PromptPopup(const std::string& title, const std::string& message, std::string& answer, int maxLength);

// The platform's busy switch (vt::sys::BusyScope) under the model's names.
using BusyScope = vt::sys::BusyScope;
inline bool IsBusy() { return vt::sys::isBusy(); }

// Abort flag of long operations (the progress panels' abort buttons set it).
void RequestAbort(bool on);
bool AbortRequested();
