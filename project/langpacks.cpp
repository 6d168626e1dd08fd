/*
 * Maps language numbers to message bundles, finds out which languages can be used and loads one
 * into the message texts. An empty result from BundlePath is what marks a language as not
 * installed, and the other checks build on it. ChooseStartupLanguage stores its choice in
 * Config(), where PrepareMessages() without an argument picks it up, so the choice has to come
 * first.
 */
#include "project/langpacks.h"

#include <iterator>

#include "model/log.h"
#include "model/messages.h"
#include "project/configini.h"
#include "platform/sys.h"

namespace {

int loadedLanguage = 0;

}  // namespace

std::string BundleFileName(int language)
{
    if (language == LANGUAGE_UNLOCALISED) language = 1;
    return "lng/lng" + std::to_string(language) + ".ini";
}

std::string BundlePath(int language)
{
    // Zero and negative numbers stand for no language, so no file is searched for.
    if (language <= 0) return {};
    return vt::sys::findDataOrShippedFile(BundleFileName(language));
}

bool IsLanguageInstalled(int language) { return !BundlePath(language).empty(); }

const std::vector<LanguageChoice>& knownLanguages()
{
    static const std::vector<LanguageChoice> list = {
        {1, "english"},   {2, "slovensko"},  {3, "srpski"},      {4, "hrvatski"},
        {5, "bosanski"},  {6, "Deutsch"},    {7, "fran\xC3\xA7" "ais"}, {8, "italiano"},
        {9, "portuguese"}, {10, "svenska"},  {11, "lietuvos"},   {12, "romanian"},
    };
    return list;
}

std::string LanguageLocaleName(int language)
{
    // Indexed by language number: 2 gives "sl". Slots 0 and 1 are empty on purpose, and the
    // unlocalised language lies past the 13 entries, so the range check gives it "" too.
    static const char* const locales[] = {"", "", "sl", "sr", "hr", "bs", "de", "fr", "it", "pt", "sv", "lt", "ro"};
    if (language < 0 || language >= static_cast<int>(std::size(locales))) return "";
    return locales[language];
}

std::vector<LanguageChoice> InstalledLanguages()
{
    std::vector<LanguageChoice> out;
    for (const auto& l : knownLanguages())
        if (IsLanguageInstalled(l.language)) out.push_back(l);
    return out;
}

int StartupLanguage(int configured)
{
    if (configured <= 0) return 0;
    return IsLanguageInstalled(configured) ? configured : 0;
}

int ChooseStartupLanguage(const LanguageChooser& chooser)
{
    int configured = Config().language;
    if (StartupLanguage(configured) != 0) return configured;
    if (configured > 0)
        qmzLog(LOG_WARNING, "No language pack for language %d of config.ini; the language is chosen again",
               configured);
    std::vector<LanguageChoice> installed = InstalledLanguages();
    if (installed.empty()) {
        qmzLog(LOG_CRITICAL, "No language pack is installed");
        return 0;
    }
    int chosen = chooser ? chooser(installed) : 0;
    // The chooser's answer is checked like the configured number, so a cancelled choice (0) and a
    // language without a pack both end in the fallback.
    if (StartupLanguage(chosen) == 0) {
        chosen = IsLanguageInstalled(2) ? 2 : installed.front().language;
        qmzLog(LOG_WARNING, "No language chosen; language %d is used", chosen);
    }
    Config().language = chosen;
    return chosen;
}

int LoadResourceBundle(int language)
{
    MessageBundle bundle;
    std::string path = BundlePath(language);
    int opened = path.empty() ? -1 : OpenMessageBundle(bundle, path, language);
    if (opened != 0) {
        // A failed open may leave the bundle half filled. Loading from an empty one still sets the
        // messages, so none keeps the text of the language before.
        bundle = MessageBundle{};
        bundle.language = language;
    }
    int failed = LoadAllMessages(bundle);
    LoadDays();  // the day names belong to the language just loaded
    loadedLanguage = language;
    return opened != 0 ? -1 : failed;
}

int LoadedMessageLanguage() { return loadedLanguage; }

int PrepareMessages(int language) { return LoadResourceBundle(language); }

int PrepareMessages() { return PrepareMessages(Config().language); }
