#pragma once
// The settings screen's logic: a working copy of the settings record that the
// screen's controls edit, its rules, the checks of its confirm and the
// take-over. Nothing changes until the confirm.
#include <string>

#include "model/settings.h"
#include "project/templates.h"

struct MiscSettingsEdit {
    Settings values;            // a copy of the settings record
    TemplateStrings templates;  // the eight column templates (the template editor's list)
};

// A copy of the values in force.
MiscSettingsEdit OpenMiscSettings();

// The defaults of every value the screen shows; the user name, the templates
// and the values the screen does not show (colour scheme, [Advanced] options,
// hour mappings, the hidden second shift) stay.
void RestoreMiscDefaults(MiscSettingsEdit& edit);

// Range rules after a change of the primary or the secondary range of slots:
// each range keeps its end at or after its start, and the secondary range
// keeps enclosing the primary one.
void PrimaryRangeChanged(Settings& values);
void SecondaryRangeChanged(Settings& values);
// Sundays are shown only together with Saturdays.
void ShowSaturdaysChanged(Settings& values);

// The first failing check of a confirm: its message and popup title (message
// texts), or nulls when the values may be taken over. The user name checked
// is the edited one.
struct MiscCheck {
    const std::string* message = nullptr;
    const std::string* title = nullptr;
    const char* control = nullptr;  // the control to give the focus
    explicit operator bool() const { return message != nullptr; }
};
MiscCheck ValidateMiscSettings(const Settings& values);

// Takes the edit over (all but the shown-only MANDATORY_BREAK_PROF and the
// second-shift range), recomputes the day order, the day names and the
// school-year calendar, and writes qmz.settings and then qmz.templates.
// 0, or -1 when a file could not be written (the values are in force all the
// same). The caller validates first.
int ConfirmMiscSettings(const MiscSettingsEdit& edit);
