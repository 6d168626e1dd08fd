#pragma once
// Language packs: the message bundle "lng/lng<n>.ini" of each language and
// the panel language files beside it, read from the data folder's "lng/"
// when present there, else from the shipped resources.
#include <functional>
#include <string>
#include <vector>

// "lng/lng<n>.ini"; language 42 (unlocalised) uses pack 1.
std::string BundleFileName(int language);
// The bundle file to read for a language; empty when no pack is installed.
std::string BundlePath(int language);
bool IsLanguageInstalled(int language);

struct LanguageChoice {
    int language;
    const char* label;  // as the chooser shows it (UTF-8)
};
// Every language the chooser knows, by number.
const std::vector<LanguageChoice>& knownLanguages();
// The locale of a language ("sl" for 2) for Qt's own texts; "" for English
// (Qt's own) and the unlocalised 42.
std::string LanguageLocaleName(int language);
// The chooser's entries whose packs are installed.
std::vector<LanguageChoice> InstalledLanguages();

// The language start-up uses: `configured` when its pack is installed
// (42 when pack 1 is), else 0, meaning the first-run chooser has to ask.
int StartupLanguage(int configured);

// Start-up: the language of config.ini when its pack is installed; else the
// first-run chooser (given the installed languages) picks one. A choice
// without a pack (or none) falls back to 2, else to the first installed
// language. The result is stored as the language config.ini keeps; 0 only
// when no pack is installed at all.
using LanguageChooser = std::function<int(const std::vector<LanguageChoice>& installed)>;
int ChooseStartupLanguage(const LanguageChooser& chooser);

// Loads every message of the language's bundle into the message texts and
// rebuilds the day-name tables from them.
// Returns -1 when no bundle could be read (every key then holds its
// not-found text), else the number of keys that did not get a pack text.
int LoadResourceBundle(int language);
// The language of the messages loaded last (0 before the first load).
int LoadedMessageLanguage();

// Start-up: the bundle of the language config.ini names (or the chooser
// gave), then the day-name tables. The result is LoadResourceBundle's.
int PrepareMessages();
int PrepareMessages(int language);
