/*
 * Fills the process-wide message strings from a language pack. A file is read as CP1250 and parsed
 * into a bundle, then each key's value is checked against its expected conversions and written to
 * its string, or a not-found text in its place. The strings, the key table and the index all come
 * from VT_MESSAGE_KEYS, so a key added there reaches them all. The day tables are copies: LoadDays
 * must run after the messages are loaded and again after each reload.
 */
#include "model/messages.h"

#include <optional>
#include <unordered_map>

#include "model/collation.h"
#include "model/log.h"
#include "model/settings.h"
#include "model/textformat.h"
#include "platform/ini.h"
#include "platform/sys.h"
#include "platform/text.h"

// Expands the key list into the definitions of the strings that the header declares extern.
#define VT_DEFINE_MESSAGE(key, conversions) std::string key;
VT_MESSAGE_KEYS(VT_DEFINE_MESSAGE)
#undef VT_DEFINE_MESSAGE

std::array<std::string, 7> dayNames;
std::array<std::string, 7> csvDayNames;
std::array<std::string, 7> pdfDayNames;
std::array<std::string, 7> pdfShortDayNames;

namespace {

const char* const kSection = "messages";

// Changes a to z only, whatever the locale; CP1250 letters stay as they are.
char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string upperName(std::string_view s)
{
    std::string out(s);
    for (char& c : out) c = upperAscii(c);
    return out;
}

void replaceAll(std::string& text, std::string_view from, std::string_view to)
{
    size_t pos = 0;
    // The search goes on behind the inserted text, so a replacement that contains `from` is not
    // replaced again. `from` must not be empty, as the loop would keep matching.
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        pos += to.size();
    }
}

// A value holding control bytes (other than tab) is not a text.
bool readable(std::string_view value)
{
    for (char c : value) {
        // Where char is signed, a CP1250 letter is negative and would fall below 0x20; the cast
        // keeps such letters readable.
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 && u != '\t') return false;
        if (u == 0x7F) return false;
    }
    return true;
}

// Texts that become part of file names (mail attachments in the data
// folder): they may not lead out of the folder.
bool isFileNamePart(std::string_view key) { return key == "EML_TIMETABLE"; }

bool safeFileNamePart(std::string_view text)
{
    // A leading dot rules out names such as "..", and the separator test below rules out "a/b" and
    // "c:x".
    if (text.empty() || text.front() == '.') return false;
    return text.find_first_of("/\\:") == std::string_view::npos;
}

const std::unordered_map<std::string_view, const MessageKey*>& keyIndex()
{
    // Built on the first lookup. It holds views of string literals and pointers into the static
    // key table, which does not change afterwards, so neither goes stale.
    static const auto index = [] {
        std::unordered_map<std::string_view, const MessageKey*> m;
        for (const auto& k : messageKeys()) m.emplace(k.key, &k);
        return m;
    }();
    return index;
}

}  // namespace

const std::vector<MessageKey>& messageKeys()
{
// Pairs a key's name as text with the address of its string, so that loading and clearing can run
// over the table and reach the globals.
#define VT_MESSAGE_ENTRY(key, conversions) {#key, conversions, &key},
    static const std::vector<MessageKey> keys = {VT_MESSAGE_KEYS(VT_MESSAGE_ENTRY)};
#undef VT_MESSAGE_ENTRY
    return keys;
}

const MessageKey* findMessageKey(std::string_view key)
{
    auto it = keyIndex().find(key);
    return it == keyIndex().end() ? nullptr : it->second;
}

std::string messageText(std::string_view key)
{
    if (const MessageKey* k = findMessageKey(key)) return *k->text;
    return messageNotFoundText(key);
}

std::string messageNotFoundText(std::string_view key)
{
    return "'" + std::string(key) + "' not found in message catalog!";
}

int ReadLanguageFileText(const std::string& path, std::string& cp1250)
{
    std::optional<std::string> bytes = vt::sys::readFile(path);
    if (!bytes) return -1;
    std::string_view view(*bytes);
    // The mark is removed whichever way the rest is read, as it would otherwise stick to the first
    // line.
    bool bom = view.substr(0, 3) == "\xEF\xBB\xBF";
    if (bom) view.remove_prefix(3);
    bool wide = false;
    for (char c : view)
        if (static_cast<unsigned char>(c) >= 0x80) wide = true;
    // Plain ASCII is the same in both encodings and needs no conversion. CP1250 text seldom forms
    // valid UTF-8: a lone byte 0x9A between ASCII letters is enough to fail the test and leave the
    // bytes as they are.
    if (wide && vt::text::isValidUtf8(view)) {
        cp1250 = vt::text::utf8ToCp1250(view).text;
        qmzLog(LOG_INFO, "Language file '%s' is UTF-8; read as CP1250", path.c_str());
    } else {
        cp1250.assign(view);
    }
    return 0;
}

int OpenMessageBundle(MessageBundle& bundle, const std::string& path, int language)
{
    // Cleared before reading, so a failed read leaves no texts of an earlier pack behind.
    bundle = MessageBundle{};
    bundle.language = language;
    bundle.path = path;
    std::string text;
    if (ReadLanguageFileText(path, text) != 0) return -1;
    vt::ini::IniFile ini;
    ini.parse(text, path);
    bundle.opened = true;
    for (const std::string& name : ini.keys(kSection)) {
        std::string key = upperName(name);
        // Names are compared in upper case, so "Error_Title" after "ERROR_TITLE" is a repeat and
        // is skipped.
        if (bundle.values.count(key)) continue;  // the first of a name wins
        auto value = ini.find(kSection, name);
        if (!value) continue;
        // Cutting comes before the checks: control bytes beyond the limit do no harm, while a
        // conversion lost in the cut makes LoadMessage refuse the text.
        if (value->size() > MESSAGE_VALUE_LIMIT) {
            qmzLog(LOG_WARNING, "Message '%s' in language pack %d is longer than %zu characters and was cut", key.c_str(),
                   language, MESSAGE_VALUE_LIMIT);
            value->resize(MESSAGE_VALUE_LIMIT);
        }
        if (!readable(*value)) {
            // A later readable entry of the same key can still get into values, but LoadMessage
            // looks at this list first and reports the key as unreadable.
            bundle.unreadable.push_back(key);
            continue;
        }
        bundle.values.emplace(key, *value);
    }
    return 0;
}

int LoadMessage(const MessageBundle& bundle, std::string& text, const char* key, std::string_view expected)
{
    // The bundle's keys are in upper case; the texts and log lines below show the key as the
    // caller wrote it.
    const std::string name = upperName(key);
    bool unreadable = false;
    for (const auto& u : bundle.unreadable)
        if (u == name) unreadable = true;
    if (unreadable) {
        text = std::string("Error preparing message '") + key + "'!";
        qmzLog(LOG_MINOR, "Error processing message '%s' in lanugage pack %d", key, bundle.language);
        return -1;
    }
    auto it = bundle.values.find(name);
    if (!bundle.opened || it == bundle.values.end()) {
        text = messageNotFoundText(key);
        qmzLog(LOG_WARNING, "Message '%s' not found in language pack %d", key, bundle.language);
        return -1;
    }
    std::string value = it->second;
    replaceAll(value, "<nl>", "\n");
    // Marks the text as not localised: "SAVE" becomes "Kao savE".
    if (bundle.language == LANGUAGE_UNLOCALISED) {
        CustToLowerN(value, 3);
        value = "Kao " + value;
    }
    // Checked after all changes, so what is compared is the text that will be stored. With "%d"
    // expected, a text without a number gives "" and is refused.
    std::string found = conversionsOf(value);
    if (found != expected) {
        text = messageNotFoundText(key);
        std::string want(expected);
        qmzLog(LOG_WARNING,
               "Message '%s' in language pack %d does not fit its use [expected conversions '%s', found '%s']",
               key, bundle.language, want.c_str(), found.c_str());
        return -1;
    }
    if (isFileNamePart(name) && !safeFileNamePart(value)) {
        text = messageNotFoundText(key);
        qmzLog(LOG_WARNING, "Message '%s' in language pack %d is used in file names and may not hold a path",
               key, bundle.language);
        return -1;
    }
    // Each path through this function writes `text`, so no key keeps its text from the language
    // before.
    text = std::move(value);
    return 0;
}

int LoadAllMessages(const MessageBundle& bundle)
{
    int failed = 0;
    // One failing key does not stop the rest. With a bundle that was not opened every key fails
    // and the result is the size of the table.
    for (const auto& k : messageKeys())
        if (LoadMessage(bundle, *k.text, k.key, k.conversions) != 0) ++failed;
    return failed;
}

void DiscardMessages()
{
    for (const auto& k : messageKeys()) {
        k.text->clear();
        // clear alone keeps the storage; this asks for its release.
        k.text->shrink_to_fit();
    }
}

void LoadDays(bool firstIsSunday)
{
    const std::string* full[7] = {&MAIN_FULL_DOW_0, &MAIN_FULL_DOW_1, &MAIN_FULL_DOW_2, &MAIN_FULL_DOW_3,
                                  &MAIN_FULL_DOW_4, &MAIN_FULL_DOW_5, &MAIN_FULL_DOW_6};
    const std::string* csv[7] = {&CSV_DOW_0, &CSV_DOW_1, &CSV_DOW_2, &CSV_DOW_3,
                                 &CSV_DOW_4, &CSV_DOW_5, &CSV_DOW_6};
    const std::string* pdf[7] = {&PDF_DOW_0, &PDF_DOW_1, &PDF_DOW_2, &PDF_DOW_3,
                                 &PDF_DOW_4, &PDF_DOW_5, &PDF_DOW_6};
    const std::string* pdfShort[7] = {&PDF_DOW_SHORT_0, &PDF_DOW_SHORT_1, &PDF_DOW_SHORT_2, &PDF_DOW_SHORT_3,
                                      &PDF_DOW_SHORT_4, &PDF_DOW_SHORT_5, &PDF_DOW_SHORT_6};
    // The tables below are in key order, Monday to Sunday. With Sunday first, i = 0 takes key 6, i
    // = 1 takes key 0 and i = 6 takes key 5.
    for (int i = 0; i < 7; ++i) {
        // With Sunday first, entry 0 is Sunday (key 6) and Monday moves to 1.
        int k = firstIsSunday ? (i + 6) % 7 : i;
        // Copies at most the limit, counted in bytes, which in CP1250 are characters; shorter
        // names, even empty ones, are taken whole.
        dayNames[i] = full[k]->substr(0, DAY_NAME_LIMIT);
        csvDayNames[i] = csv[k]->substr(0, DAY_NAME_LIMIT);
        pdfDayNames[i] = pdf[k]->substr(0, DAY_NAME_LIMIT);
        pdfShortDayNames[i] = pdfShort[k]->substr(0, DAY_NAME_LIMIT);
    }
}

void LoadDays() { LoadDays((settings().settingsFlags & FIRST_IS_SUNDAY) != 0); }
