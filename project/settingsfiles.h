#pragma once
// The per-machine settings files in the data folder:
//  - qmz.settings: 47 positional lines (CR LF, none after the last), written
//    by the program;
//  - qmz.scheme: colour scheme, [QMZStyle] and [Advanced] options, edited by
//    hand and only read (kept owner-only: it may hold the LDAP password and
//    mailing connection strings, which are never logged);
//  - qmz.templates: the column templates (ReportByDOW, ReportByDate);
//  - qmz.toschmap, qmz.fromschmap: the hour mappings ("key value" lines).
// Every write goes to a temporary file that is renamed over the old one.
#include <functional>
#include <string>

#include "model/map.h"

constexpr int MISC_SETTINGS_LINES = 47;

// Defaults, then qmz.settings. 0 when all 47 lines were read or the file did
// not exist (it is then created with the defaults); -1 otherwise (a short file
// is completed with defaults and rewritten at once).
int LoadMiscSettings();
// Writes qmz.settings from the current values. 0, or negative when the file
// cannot be written (the reason goes to settingsErrorHook).
int SaveMiscDefaults();
// How a settings file that cannot be written reaches the user (installed by
// the window layer; the failure is logged either way).
std::function<void(const std::string& title, const std::string& message)>& settingsErrorHook();

// The 47-line text of qmz.settings for the current values, and the reader
// of such a text into the current values: the number of lines read.
std::string MiscSettingsText();
int ReadMiscSettingsText(const std::string& text);

// Colour defaults, then qmz.scheme ([QMZColorScheme], [QMZStyle],
// [Advanced]); always ends with LoadTemplates. 0, or -1 when qmz.scheme
// could not be read (the defaults stay).
int LoadColorScheme();

// Default templates, then qmz.templates. 0, or -1 when the file could not be read.
int LoadTemplates();
// Writes the eight templates into qmz.templates (other lines of the file are
// kept). 0, or negative on a write failure.
int SaveTemplates();

// Rebuilds both hour maps from the defaults and overlays the two files, which
// are then rewritten in normal form. 0.
int LoadMiscHrsMappings();
// Overlays one file on `map` and rewrites the file from the map.
int LoadMiscHrsMapping(const std::string& path, IntMap* map);
void UnloadMiscHrsMappings();
