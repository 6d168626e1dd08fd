/*
 * Loads and saves the settings kept in the data folder: a text file with one value per line, two
 * INI files, and two files of hour pairs. Loading begins with defaults and then overwrites them
 * with what can be read, so an unusable value leaves its default in place. One field table drives
 * both reading and writing of the line-based file, which keeps the two directions in step. Loading
 * the scheme also loads the templates. The results land in the object behind settings(), and the
 * blocked years also go to a separate shared list.
 */
#include "project/settingsfiles.h"

#include "model/hours.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "model/blocked_years.h"
#include "model/intlist.h"
#include "model/log.h"
#include "model/messages.h"
#include "model/records.h"
#include "model/services.h"
#include "model/settings.h"
#include "platform/ini.h"
#include "platform/sys.h"
#include "platform/text.h"
#include "project/templates.h"

namespace {

const char* kSettingsFile = "qmz.settings";
const char* kSchemeFile = "qmz.scheme";
const char* kTemplatesFile = "qmz.templates";
const char* kToMapFile = "qmz.toschmap";
const char* kFromMapFile = "qmz.fromschmap";

// Number of default entries in each hour map, with keys 1 to 96. A mapping file can add other
// keys.
constexpr int kHourMapEntries = 96;
// Bounds the loop over the numbered mailing keys, whatever count the file gives.
constexpr int kMaxMailingEntries = 1000;

// ---- small parsers ----

std::string_view trimmed(std::string_view s)
{
    // The result is a view into the caller's text and must not outlive it. A CR is stripped only
    // at the end, where it can be left over from a line break.
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// A leading decimal integer (blanks and a sign allowed before it; anything
// after it is ignored). Nothing when there is no number or it overflows.
template <typename T>
std::optional<T> leadingInteger(std::string_view s)
{
    s = trimmed(s);
    // from_chars accepts a minus sign but no plus sign, so the plus is removed by hand. "+7" gives
    // 7 and "12abc" gives 12.
    if (!s.empty() && s[0] == '+')
        s.remove_prefix(1);
    T v{};
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p == s.data())
        return std::nullopt;
    return v;
}

// "0xRRGGBB" or "RRGGBB": the whole text must be hexadecimal.
std::optional<uint32_t> hexValue(std::string_view s)
{
    s = trimmed(s);
    if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
        s.remove_prefix(2);
    uint32_t v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 16);
    // The end pointer must reach the end of the text, so "FF00" gives 65280 while "FF00 z" and a
    // bare "0x" give nothing. More than 32 bits is an error as well.
    if (s.empty() || ec != std::errc() || p != s.data() + s.size())
        return std::nullopt;
    return v;
}

std::string limited(std::string s, size_t limit)
{
    // The limit counts bytes, not characters.
    if (s.size() > limit)
        s.resize(limit);
    return s;
}

// A text written on one line: a line break inside it would shift every
// following line of a positional file.
std::string oneLine(std::string s)
{
    for (char& c : s)
        if (c == '\r' || c == '\n')
            c = ' ';
    return s;
}

std::string hexText(uint32_t v)
{
    // A 32-bit value needs at most eight hex digits, so the buffer always suffices and the error
    // code can be dropped. The text has no "0x" and no leading zeros: 0x00FF00 is written as
    // "ff00", which hexValue reads back as the same number.
    char buf[16];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v, 16);
    (void)ec;
    return std::string(buf, p);
}

// ---- qmz.settings layout ----

struct Field {
    // The kind decides the type that `target` is cast to in readField and fieldText, so the two
    // must agree: uint32_t for Unsigned and Hex, int for Int, uint16_t for Short, std::string for
    // Text, char for Char. A mismatch compiles without an error and corrupts memory.
    enum Kind { Unsigned, Int, Short, Hex, Text, Char } kind;
    // Not owned. It points into the Settings object the table was built from, which must outlive
    // the table.
    void* target;
    // The range is checked for Int and Short only; the other kinds ignore it.
    int min = 0;
    int max = 0;
    // The number of bytes kept of a Text line or looked at in a Hex line.
    size_t limit = 100;
};

constexpr int kAnyMin = INT32_MIN;
constexpr int kAnyMax = INT32_MAX;
// Time slots count from 0, so the last valid one is one below the number of slots.
constexpr int kSlotMax = MAX_TIME_SLOTS - 1;

// The position in this list is the line number in the file. Inserting or removing an entry in the
// middle shifts every later value of files already written, so new fields belong at the end, and
// MISC_SETTINGS_LINES has to follow the number of entries.
std::vector<Field> settingsFields(Settings& s)
{
    auto u = [](uint32_t& v) { return Field{Field::Unsigned, &v}; };
    // Negative numbers are refused unless a field passes its own minimum, as sendIcs and nextPage
    // do with kAnyMin.
    auto i = [](int& v, int min = 0, int max = kAnyMax) { return Field{Field::Int, &v, min, max}; };
    auto slot = [](int& v) { return Field{Field::Int, &v, 0, kSlotMax}; };
    auto sh = [](uint16_t& v, int min) { return Field{Field::Short, &v, min, 65535}; };
    auto hex = [](uint32_t& v) { return Field{Field::Hex, &v}; };
    auto text = [](std::string& v, size_t limit) { return Field{Field::Text, &v, 0, 0, limit}; };
    return {
        u(s.settingsFlags),                      // 1
        u(s.displayFlags),                       // 2
        i(s.viewMode),                           // 3
        i(s.defaultSeats),                       // 4
        slot(s.primaryFrom),                     // 5
        slot(s.primaryTo),                       // 6
        slot(s.secondaryFrom),                   // 7
        slot(s.secondaryTo),                     // 8
        slot(s.secondaryFrom),                   // 9: repeated, the second pair wins
        slot(s.secondaryTo),                     // 10
        i(s.generatorIterations),                // 11
        i(s.maxGrpHrs),                          // 12
        i(s.maxTutHrs),                          // 13
        i(s.iterationsProf),                     // 14
        i(s.iterationsGrp),                      // 15
        i(s.maxGrpTrvls),                        // 16
        i(s.maxTutTrvls),                        // 17
        i(s.locSelMode),                         // 18
        i(s.sendFormat),                         // 19
        hex(s.blockColors[0]),                   // 20
        hex(s.blockColors[1]),                   // 21
        hex(s.blockColors[2]),                   // 22
        hex(s.blockColors[3]),                   // 23
        hex(s.blockColors[4]),                   // 24
        hex(s.blockColors[5]),                   // 25
        text(s.longDateFormat, MAX_LONG_DATE_FORMAT),    // 26
        text(s.shortDateFormat, MAX_SHORT_DATE_FORMAT),  // 27
        Field{Field::Char, &s.csvSeparator},     // 28
        text(s.printHeader, MAX_PRINT_TEXT),     // 29
        text(s.printLegend[0], MAX_PRINT_TEXT),  // 30
        text(s.printLegend[1], MAX_PRINT_TEXT),  // 31
        text(s.printLegend[2], MAX_PRINT_TEXT),  // 32
        text(s.userName, MAX_USER_NAME),         // 33
        i(s.sendIcs, kAnyMin),                   // 34
        i(s.nextPage, kAnyMin),                  // 35
        sh(s.doubleDuration, 1),                 // 36
        sh(s.roomPriority, 0),                   // 37
        i(s.mandatoryBreak),                     // 38
        i(s.warnProfHrs),                        // 39
        i(s.warnGrps1),                          // 40
        i(s.warnGrps2),                          // 41
        slot(s.firstHour),                       // 42
        slot(s.lastHour),                        // 43
        i(s.maxGrpHrsWeek),                      // 44
        i(s.maxTutHrsWeek),                      // 45
        i(s.mandatoryBreakProf),                 // 46
        i(s.grGridTimeLim),                      // 47
    };
}

void badLine(int number)
{
    qmzLog(LOG_WARNING, "%s line %d does not hold a valid value; the default is used", kSettingsFile, number);
}

// A line that does not hold a valid value leaves the target as it was. The logged promise that the
// default is used therefore holds only if the caller installed the defaults before reading.
void readField(const Field& f, std::string_view line, int number)
{
    switch (f.kind) {
    case Field::Unsigned: {
        std::string_view t = trimmed(line);
        // A negative number is refused and not wrapped into a large unsigned one: "-1" keeps the
        // old value.
        auto v = (!t.empty() && t[0] == '-') ? std::nullopt : leadingInteger<uint32_t>(t);
        if (v)
            *static_cast<uint32_t*>(f.target) = *v;
        else
            badLine(number);
        break;
    }
    case Field::Int:
    case Field::Short: {
        // Short is also parsed as int, so that 70000 is seen to be above 65535 and refused. Cast
        // straight to 16 bits it would become 4464.
        auto v = leadingInteger<int>(line);
        if (!v || *v < f.min || *v > f.max) {
            badLine(number);
        } else if (f.kind == Field::Int) {
            *static_cast<int*>(f.target) = *v;
        } else {
            *static_cast<uint16_t*>(f.target) = static_cast<uint16_t>(*v);
        }
        break;
    }
    case Field::Hex: {
        auto v = hexValue(line.substr(0, f.limit));
        if (v)
            *static_cast<uint32_t*>(f.target) = *v;
        else
            badLine(number);
        break;
    }
    // Text is taken as it stands, without trimming. An empty line is a valid value here and
    // replaces the default with an empty text.
    case Field::Text:
        *static_cast<std::string*>(f.target) = limited(std::string(line), f.limit);
        break;
    case Field::Char:
        // Only the first character counts, and the line is not trimmed, so a tab or a blank can
        // serve as the separator.
        if (line.empty())
            badLine(number);
        else
            *static_cast<char*>(f.target) = line[0];
        break;
    }
}

std::string fieldText(const Field& f)
{
    switch (f.kind) {
    case Field::Unsigned:
        return std::to_string(*static_cast<const uint32_t*>(f.target));
    case Field::Int:
        return std::to_string(*static_cast<const int*>(f.target));
    case Field::Short:
        return std::to_string(*static_cast<const uint16_t*>(f.target));
    case Field::Hex:
        return hexText(*static_cast<const uint32_t*>(f.target));
    case Field::Text:
        return oneLine(*static_cast<const std::string*>(f.target));
    case Field::Char: {
        char c = *static_cast<const char*>(f.target);
        // A line break or NUL cannot stand as a one-character line of this file, so ";" is written
        // in its place.
        return (c == '\r' || c == '\n' || c == '\0') ? std::string(";") : std::string(1, c);
    }
    }
    return {};
}

// Splits on LF; a CR before the LF belongs to the line break. A final line
// break ends the last line and starts no new one.
std::vector<std::string_view> splitLines(std::string_view text)
{
    // The views point into `text`, which must stay alive and unchanged while they are used. Empty
    // text gives no lines, and "a\n\nb" gives three, the middle one empty.
    std::vector<std::string_view> out;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        std::string_view line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        out.push_back(line);
        // The last line had no line break, so nothing follows it.
        if (end == std::string_view::npos)
            break;
        pos = end + 1;
    }
    return out;
}

enum class ReadStatus { Ok, Missing, Failed };

ReadStatus readWholeFile(const std::string& path, std::string* out)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    // A missing file is told apart from an unreadable one because the callers create the first but
    // must not overwrite the second.
    if (!f)
        return errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out->append(buf, n);
    // The error flag has to be read before fclose, after which the stream may no longer be used.
    // On Failed, `out` can already hold part of the file.
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    return failed ? ReadStatus::Failed : ReadStatus::Ok;
}

}  // namespace

// ---- qmz.settings ----

std::string MiscSettingsText()
{
    std::string out;
    std::vector<Field> fields = settingsFields(settings());
    for (size_t i = 0; i < fields.size(); ++i) {
        out += fieldText(fields[i]);
        // No break follows the last line. splitLines could not tell an empty last line from none
        // at all, so the table should end in a field that never writes empty text, as the number
        // there now does.
        if (i + 1 < fields.size())
            out += "\r\n";
    }
    return out;
}

int ReadMiscSettingsText(const std::string& text)
{
    std::vector<std::string_view> lines = splitLines(text);
    std::vector<Field> fields = settingsFields(settings());
    int read = 0;
    // The shorter side ends the loop: surplus lines are ignored, and fields without a line keep
    // their values.
    for (size_t i = 0; i < fields.size() && i < lines.size(); ++i) {
        readField(fields[i], lines[i], int(i) + 1);
        // Lines with a bad value are counted too. The result tells how many lines were present,
        // not how many were valid, so one bad value does not make a file look cut short.
        ++read;
    }
    return read;
}

std::function<void(const std::string& title, const std::string& message)>& settingsErrorHook()
{
    // Empty until someone assigns a function, which is why SaveMiscDefaults tests it before the
    // call.
    static std::function<void(const std::string&, const std::string&)> hook;
    return hook;
}

int SaveMiscDefaults()
{
    std::string path = vt::sys::dataPath(kSettingsFile);
    std::string error;
    // Despite the function's name, this writes whatever settings() holds at the moment. That
    // equals the defaults only when SetMiscDefaults has just run.
    if (!vt::sys::writeFileAtomic(path, MiscSettingsText(), false, &error)) {
        qmzLog(LOG_MAJOR, "Cannot save settings to file %s [%s]", path.c_str(), error.c_str());
        if (settingsErrorHook())
            settingsErrorHook()(ERROR_TITLE,
                                "Cannot save settings to file " + vt::text::pathToText(path) +
                                    " (please check user rights in windows)");
        return -1;
    }
    return 0;
}

int LoadMiscSettings()
{
    // Has to come before the reading: readField leaves a value alone when its line is bad, and
    // lines that are absent are never visited.
    SetMiscDefaults();
    std::string path = vt::sys::dataPath(kSettingsFile);
    std::string text;
    switch (readWholeFile(path, &text)) {
    case ReadStatus::Missing:
        // On a first start the file is created from the defaults. The result is 0 even if that
        // save fails, since the defaults are in force either way.
        SaveMiscDefaults();
        return 0;
    case ReadStatus::Failed:
        // Not rewritten: a file that cannot be read now may be good.
        qmzLog(LOG_MAJOR, "Cannot read settings file %s [%s]", path.c_str(), std::strerror(errno));
        return -1;
    case ReadStatus::Ok:
        break;
    }
    int read = ReadMiscSettingsText(text);
    if (read < MISC_SETTINGS_LINES) {
        qmzLog(LOG_WARNING, "Settings file %s has %d of %d lines; the rest takes the defaults", path.c_str(), read,
               MISC_SETTINGS_LINES);
        // The rewritten file holds the values just read plus defaults for the absent lines. The
        // result is still -1, although the settings in memory are usable.
        SaveMiscDefaults();
        return -1;
    }
    return 0;
}

// ---- qmz.scheme ----

namespace {

const char* kColorSection = "QMZColorScheme";
const char* kStyleSection = "QMZStyle";
const char* kAdvanced = "Advanced";

void warnScheme(const char* section, const std::string& key)
{
    qmzLog(LOG_WARNING, "%s: [%s] %s does not hold a valid value; the default is used", kSchemeFile, section,
           key.c_str());
}

void readColor(const vt::ini::IniFile& ini, const char* key, uint32_t* target)
{
    // An absent key keeps the default silently; only a value that is present but unreadable is
    // logged.
    auto v = ini.find(kColorSection, key);
    if (!v)
        return;
    auto c = hexValue(limited(*v, 63));
    if (c)
        *target = *c;
    else
        warnScheme(kColorSection, key);
}

void readText(const vt::ini::IniFile& ini, const std::string& key, size_t limit, std::string* target)
{
    if (auto v = ini.find(kAdvanced, key))
        *target = limited(*v, limit);
}

// "%d-%d" of school weeks 0 .. 52.
void readPeriod(const vt::ini::IniFile& ini, const char* key, int* from, int* to)
{
    auto v = ini.find(kAdvanced, key);
    if (!v)
        return;
    std::string t = limited(*v, 6);
    // The search starts at the second character, so a leading minus sign is not taken for the
    // separator. "-1-5" splits into -1 and 5 and then fails the range check.
    size_t dash = t.find('-', 1);
    std::optional<int> a = leadingInteger<int>(std::string_view(t).substr(0, dash));
    std::optional<int> b = dash == std::string::npos ? std::nullopt : leadingInteger<int>(std::string_view(t).substr(dash + 1));
    // Both ends are stored or neither. A start after the end is accepted, so "40-20" gives 40 and
    // 20.
    if (!a || !b || *a < 0 || *a > 52 || *b < 0 || *b > 52) {
        warnScheme(kAdvanced, key);
        return;
    }
    *from = *a;
    *to = *b;
}

void readBlockedYears(const vt::ini::IniFile& ini, AdvancedSettings& adv)
{
    auto v = ini.find(kAdvanced, "BlockedYears");
    if (!v)
        return;
    // Each digit is a year of its own, and at most eight characters are looked at: "135" gives the
    // years 1, 3 and 5, and "1,3" gives 1 and 3 with a warning.
    std::string t = limited(*v, 8);
    std::vector<int> years;
    bool other = false;
    for (char c : t) {
        if (c >= '0' && c <= '9')
            years.push_back(c - '0');
        else
            other = true;
    }
    if (other)
        qmzLog(LOG_WARNING, "%s: [Advanced] BlockedYears holds characters other than digits; they are ignored",
               kSchemeFile);
    // The years are kept in two places, the shared list and the advanced settings, and both are
    // filled from the same digits here.
    IntList& list = blockedYears();
    ClearIntList(&list);
    for (int y : years)
        AddToIntList(&list, y);
    // Moved last, because the loop above still reads the vector.
    adv.BlockedYears = std::move(years);
}

void readAdvanced(const vt::ini::IniFile& ini, Settings& s)
{
    AdvancedSettings& a = s.advanced;
    // Pairs a key with the address of its setting. A new integer setting needs just a row here,
    // plus a check further down if its range is limited.
    const std::pair<const char*, int*> ints[] = {
        {"ShowScreenAtConflictNo", &a.ShowScreenAtConflictNo},
        {"OblRowHeight", &a.OblRowHeight},
        {"ConflictRowHeight", &a.ConflictRowHeight},
        {"KeepFilesMode", &a.KeepFilesMode},
        {"MoodleRetries", &a.MoodleRetries},
        {"AllowBlockPauseSize", &a.AllowBlockPauseSize},
        {"SupportCodeInTurnPart", &a.SupportCodeInTurnPart},
        {"ShowStudentsNumWithGroups", &a.ShowStudentsNumWithGroups},
        {"ShowActualStudentsNumWithCourses", &a.ShowActualStudentsNumWithCourses},
        {"CompatibilityModeSelectLecturers", &a.CompatibilityModeSelectLecturers},
        {"AddPauseAfterEachHour", &a.AddPauseAfterEachHour},
        {"IgnoreConflictIfEnoughHours", &a.IgnoreConflictIfEnoughHours},
        {"FindConflictsScheduleReservation", &a.FindConflictsScheduleReservation},
        {"FindConflictsReservationReservation", &a.FindConflictsReservationReservation},
        {"SolveTurnFlagsCompatibility", &a.SolveTurnFlagsCompatibility},
        {"TurnOffDetailedCourseInfo", &a.TurnOffDetailedCourseInfo},
        {"DoNotDisplayCourseCodesOnSchedule", &a.DoNotDisplayCourseCodesOnSchedule},
        {"ShowOnlyLastRoomNamePartSize", &a.ShowOnlyLastRoomNamePartSize},
        {"IgnoreNotPublishToWebForPDF", &a.IgnoreNotPublishToWebForPDF},
        {"DoNotSaveRecoveryFiles", &a.DoNotSaveRecoveryFiles},
        {"PrintDividerForGroups", &a.PrintDividerForGroups},
        {"GenBigNumberOfStudents", &a.GenBigNumberOfStudents},
        {"LDAPAlwaysImportBeforeSaveToDB", &a.LDAPAlwaysImportBeforeSaveToDB},
        {"LDAPStartTLS", &a.LDAPStartTLS},
        {"LDAPAttributeFLAGSPHYSICAL1", &a.LDAPAttributeFLAGSPHYSICAL1},
        {"LDAPAttributeActiveOnVal", &a.LDAPAttributeActiveOnVal},
        {"LDAPAttributeActiveOffVal", &a.LDAPAttributeActiveOffVal},
        {"MailingEnable", &a.MailingEnable},
        {"MailingExitWhenFinished", &a.MailingExitWhenFinished},
        {"DoNotSendMobileData", &a.DoNotSendMobileData},
        {"SmtpPort", &a.SmtpPort},
        {"SmtpTls", &a.SmtpTls},
        {"SmtpTimeout", &a.SmtpTimeout},
        {"MailProgramTimeout", &a.MailProgramTimeout},
        {"FennoplanTimeout", &a.FennoplanTimeout},
    };
    for (const auto& [key, target] : ints)
        *target = ini.getInt(kAdvanced, key, *target);

    readText(ini, "HiddenViews", 4, &a.HiddenViews);
    const std::pair<const char*, std::string*> ldap[] = {
        {"LDAPHost", &a.LDAPHost},
        {"LDAPPort", &a.LDAPPort},
        {"LDAPLoginDN", &a.LDAPLoginDN},
        {"LDAPPassword", &a.LDAPPassword},
        {"LDAPSearchBase", &a.LDAPSearchBase},
        {"LDAPAttributeNAME", &a.LDAPAttributeNAME},
        {"LDAPAttributeSURNAME", &a.LDAPAttributeSURNAME},
        {"LDAPAttributeDESCRIPTION", &a.LDAPAttributeDESCRIPTION},
        {"LDAPAttributeEMAIL", &a.LDAPAttributeEMAIL},
        {"LDAPAttributeEMPLOYEENUMBER", &a.LDAPAttributeEMPLOYEENUMBER},
        {"LDAPAttributeUserPrincipalName", &a.LDAPAttributeUserPrincipalName},
        {"LDAPAttributeEMPLOYEECODE", &a.LDAPAttributeEMPLOYEECODE},
        {"LDAPAttributeFLAGS", &a.LDAPAttributeFLAGS},
        {"LDAPTargetCharacterSet", &a.LDAPTargetCharacterSet},
        {"LDAPAttributeActivePerson", &a.LDAPAttributeActivePerson},
        {"SmtpServer", &a.SmtpServer},
        {"SmtpUser", &a.SmtpUser},
        {"SmtpPassword", &a.SmtpPassword},
        {"SmtpSender", &a.SmtpSender},
        {"MailProgram", &a.MailProgram},
    };
    for (const auto& [key, target] : ldap)
        readText(ini, key, 255, target);
    // A fresh object supplies the defaults for the range checks, because the loops above may
    // already have overwritten the ones in `a`. An SmtpPort of 70000, for example, is logged and
    // set back.
    const AdvancedSettings defaults;
    if (a.SmtpPort < 0 || a.SmtpPort > 65535) {
        warnScheme(kAdvanced, "SmtpPort");
        a.SmtpPort = defaults.SmtpPort;
    }
    if (a.SmtpTls < 0 || a.SmtpTls > 2) {
        warnScheme(kAdvanced, "SmtpTls");
        a.SmtpTls = defaults.SmtpTls;
    }
    if (a.SmtpTimeout < 0) {
        warnScheme(kAdvanced, "SmtpTimeout");
        a.SmtpTimeout = defaults.SmtpTimeout;
    }
    if (a.MailProgramTimeout < 0) {
        warnScheme(kAdvanced, "MailProgramTimeout");
        a.MailProgramTimeout = defaults.MailProgramTimeout;
    }

    readPeriod(ini, "DefaultTurnPeriod", &a.DefaultTurnPeriodFrom, &a.DefaultTurnPeriodTo);
    readPeriod(ini, "PdfExportPeriod", &a.PdfExportPeriodFrom, &a.PdfExportPeriodTo);

    for (const AdvancedFlagKey& k : advancedFlagKeys) {
        auto v = ini.find(kAdvanced, k.key);
        if (!v)
            continue;
        auto n = leadingInteger<long long>(*v);
        // leadingInteger ignores what follows the number, so "1abc" would pass as 1. This second
        // test refuses values with other characters in them.
        if (!n || trimmed(*v).find_first_not_of("+-0123456789") != std::string_view::npos) {
            warnScheme(kAdvanced, k.key);
            continue;
        }
        // Zero clears the bit and any other number sets it. Flags without a key keep their state
        // from DEFAULT_ADVANCED_FLAGS.
        SetFlag(&s.advancedFlags, k.bit, *n != 0);
    }

    readBlockedYears(ini, a);
    a.ResetCourseHistoryWeeks = ini.getInt(kAdvanced, "ResetCourseHistoryWeeks", a.ResetCourseHistoryWeeks);

    readText(ini, "MailingBlatMailer", 4095, &a.MailingBlatMailer);
    readText(ini, "FennoplanProgram", 1023, &a.FennoplanProgram);
    readText(ini, "MailingMailerProfile", 255, &a.MailingMailerProfile);
    readText(ini, "MailingMailerServer", 255, &a.MailingMailerServer);
    // Entries are appended below, so the list must start empty.
    a.mailingEntries.clear();
    // MailingEnable is also the number of entries: 2 reads the keys ending in 1 and 2, while 0 or
    // a negative number reads none.
    int entries = a.MailingEnable;
    if (entries > kMaxMailingEntries) {
        qmzLog(LOG_WARNING, "%s: [Advanced] MailingEnable %d is above %d; only the first %d entries are read",
               kSchemeFile, entries, kMaxMailingEntries, kMaxMailingEntries);
        // Only the local count is capped; the MailingEnable setting keeps the number from the
        // file.
        entries = kMaxMailingEntries;
    }
    for (int i = 1; i <= entries; ++i) {
        std::string n = std::to_string(i);
        MailingEntry e;
        // A missing day or hour becomes -1 and the entry is added all the same, so the entry for
        // key number n always sits at index n - 1.
        e.day = ini.getInt(kAdvanced, "MailingDay" + n, -1);
        e.hour = ini.getInt(kAdvanced, "MailingHour" + n, -1);
        e.languageId = ini.getInt(kAdvanced, "MailingLanguageId" + n, 0);
        readText(ini, "MailingDBConnection" + n, 1023, &e.dbConnection);
        readText(ini, "MailingSubject" + n, 2047, &e.subject);
        readText(ini, "MailingBody" + n, 4095, &e.body);
        a.mailingEntries.push_back(std::move(e));
    }
}

// The scheme may hold the LDAP password and connection strings.
void keepOwnerOnly(const std::string& path)
{
    // The full qualification matters: without it the call would find this wrapper again and
    // recurse.
    if (!vt::sys::keepOwnerOnly(path)) qmzLog(LOG_WARNING, "Cannot make %s readable by its owner only", path.c_str());
}

}  // namespace

int LoadColorScheme()
{
    // Colours, advanced settings and flags are all reset before the file is opened, so a reload
    // keeps nothing of an earlier scheme for a key that has since been removed.
    SetDefaultColorScheme();
    Settings& s = settings();
    s.advanced = AdvancedSettings{};
    s.advancedFlags = DEFAULT_ADVANCED_FLAGS;

    std::string path = vt::sys::dataPath(kSchemeFile);
    keepOwnerOnly(path);
    vt::ini::IniFile ini;
    int result = 0;
    if (ini.load(path) != vt::ini::LoadResult::Ok) {
        // A scheme that cannot be loaded is not the end: the defaults stay in force and the
        // templates are still loaded.
        result = -1;
    } else {
        ColorScheme& c = s.colors;
        const std::pair<const char*, uint32_t*> colors[] = {
            {"BkGrColor", &c.BkGrColor},           {"AllocColor", &c.AllocColor},
            {"SelAllocColor", &c.SelAllocColor},   {"OccuColor", &c.OccuColor},
            {"OverlapColor", &c.OverlapColor},     {"HolidayColor", &c.HolidayColor},
            {"NoteColor", &c.NoteColor},           {"VacantColor", &c.VacantColor},
            {"SwappableColor", &c.SwappableColor}, {"SwapDestColor", &c.SwapDestColor},
            {"SwapSourceColor", &c.SwapSourceColor}, {"LabelColor", &c.LabelColor},
            {"ActiveCompColor", &c.ActiveCompColor}, {"ContainerColor", &c.ContainerColor},
            {"FrameColor", &c.FrameColor},         {"DecorationColor", &c.DecorationColor},
            {"ListBkColor", &c.ListBkColor},       {"InsufficientRightsColor", &c.InsufficientRightsColor},
        };
        for (const auto& [key, target] : colors)
            readColor(ini, key, target);
        c.UseWindowsStyle = ini.getInt(kStyleSection, "UseWindowsStyle", c.UseWindowsStyle);
        readAdvanced(ini, s);
    }
    // The outcome of the templates is not passed on; the return value speaks for the scheme file
    // alone.
    LoadTemplates();
    return result;
}

// ---- qmz.templates ----

namespace {

// The order is tied to templateSet, where index 0 is the set by day of week and index 1 the set by
// date.
const char* kTemplateSections[2] = {"ReportByDOW", "ReportByDate"};
// Key order of the file; values are indices into a PdfTemplateSet.
const std::pair<const char*, int> kTemplateKeys[4] = {
    {"TutorTmpl", TemplateTutor},
    {"RoomTmpl", TemplateRoom},
    {"GroupTmpl", TemplateGroup},
    {"CourseTmpl", TemplateCourse},
};

PdfTemplateSet& templateSet(int section)
{
    return section == 0 ? settings().pdfTemplatesByDOW : settings().pdfTemplatesByDate;
}

}  // namespace

int LoadTemplates()
{
    // Installed first, so that a missing file, a missing key or a refused template each leave a
    // usable default.
    SetDefaultTemplates();
    std::string path = vt::sys::dataPath(kTemplatesFile);
    vt::ini::IniFile ini;
    if (ini.load(path) != vt::ini::LoadResult::Ok)
        return -1;
    for (int sec = 0; sec < 2; ++sec) {
        for (const auto& [key, index] : kTemplateKeys) {
            auto v = ini.find(kTemplateSections[sec], key);
            if (!v)
                continue;
            // Checked before it is stored, so one bad template costs only its own slot and the
            // loop goes on with the next key.
            if (!IsValidPdfTemplateString(*v)) {
                qmzLog(LOG_WARNING, "%s: [%s] %s is not a column template; the default is used", kTemplatesFile,
                       kTemplateSections[sec], key);
                continue;
            }
            templateSet(sec)[size_t(index)] = *v;
        }
    }
    return 0;
}

int SaveTemplates()
{
    std::string path = vt::sys::dataPath(kTemplatesFile);
    vt::ini::IniFile ini;
    // The result is not tested because a missing file is no obstacle: the keys set below then make
    // up the new one.
    ini.load(path);  // keeps the lines of an existing file
    for (int sec = 0; sec < 2; ++sec)
        for (const auto& [key, index] : kTemplateKeys)
            ini.setString(kTemplateSections[sec], key, oneLine(templateSet(sec)[size_t(index)]));
    return ini.save(path) == 0 ? 0 : -1;
}

// ---- hour mappings ----

namespace {

// "%d %d": two integers separated by blanks; anything after them is ignored.
std::optional<std::pair<int, int>> mappingLine(std::string_view line)
{
    // "7 9" and "7 9 note" both give the pair 7 and 9. "7", "7x 9" and a comment line give
    // nothing, which tells the caller to keep the line as text.
    line = trimmed(line);
    if (!line.empty() && line[0] == '+')
        line.remove_prefix(1);
    int key = 0, value = 0;
    auto [p, ec] = std::from_chars(line.data(), line.data() + line.size(), key);
    if (ec != std::errc() || p == line.data())
        return std::nullopt;
    std::string_view rest = line.substr(size_t(p - line.data()));
    // The blank must follow the key directly; otherwise "7-9" would be read as the pair 7 and -9.
    if (rest.empty() || (rest[0] != ' ' && rest[0] != '\t'))
        return std::nullopt;
    rest = trimmed(rest);
    if (!rest.empty() && rest[0] == '+')
        rest.remove_prefix(1);
    auto [q, ec2] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (ec2 != std::errc() || q == rest.data())
        return std::nullopt;
    return std::make_pair(key, value);
}

void setMapping(IntMap* map, int key, int value)
{
    // An existing key is updated and not added again, so the map holds a key once and the last
    // line for a key wins.
    if (GetIndexFromId(map, key) >= 0)
        UpdateIntMap(map, key, value);
    else
        MapAddInt(map, key, value);
}

std::string mappingText(const IntMap* map, int key)
{
    // Takes the value from the map and not from the line read, so repeated lines for one key
    // collapse into one with the final value.
    return std::to_string(key) + " " + std::to_string(MapGetIntById(map, key));
}

}  // namespace

int LoadMiscHrsMapping(const std::string& path, IntMap* map)
{
    // The text is laid over what the map already holds, and the file is then written back as the
    // union of both. The map must therefore be sorted and carry its defaults on entry.
    std::string text;
    ReadStatus status = readWholeFile(path, &text);
    // A missing file is not handled here: its text stays empty, no line is read, and the rewrite
    // below creates it with every entry of the map.
    if (status == ReadStatus::Failed) {
        // Left as it is: a file that cannot be read now may be good.
        qmzLog(LOG_WARNING, "Cannot read hour mapping file %s [%s]", path.c_str(), std::strerror(errno));
        return 0;
    }
    std::vector<std::string_view> lines = splitLines(text);
    // Stray CRs at a line's end belong to the line break: a kept line must
    // not end in one, or written before an LF it would read as an empty line.
    for (std::string_view& line : lines)
        while (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
    // A new file gets CRLF and a pure LF file keeps LF. One CRLF anywhere turns the whole file to
    // CRLF when it is rewritten.
    std::string eol = text.find("\r\n") != std::string::npos || status == ReadStatus::Missing ? "\r\n" : "\n";

    // Lines up to the first empty one are read; comments and other lines
    // among them are kept in place on the rewrite.
    size_t used = 0;
    // Entry i belongs to lines[i], and an empty entry marks a line to be copied through unchanged.
    std::vector<std::optional<std::pair<int, int>>> parsed;
    for (; used < lines.size(); ++used) {
        if (lines[used].empty())
            break;
        // Only the first 100 characters are parsed, but a line that is kept is written back at
        // full length.
        parsed.push_back(mappingLine(lines[used].substr(0, 100)));
        if (parsed.back())
            setMapping(map, parsed.back()->first, parsed.back()->second);
    }
    if (used < lines.size()) {
        size_t ignored = 0;
        for (size_t i = used; i < lines.size(); ++i)
            ignored += lines[i].empty() ? 0 : 1;
        if (ignored > 0)
            qmzLog(LOG_WARNING, "Hour mapping file %s: %d lines after an empty line are not used and are dropped",
                   path.c_str(), int(ignored));
    }

    // Rewrite: every entry of the map once, in ascending key order, merged
    // with the kept lines of the file.
    std::vector<std::string> out;
    // One mark per map index. It must be created after the last setMapping call, since a key added
    // to a sorted map would shift the indices and change the count.
    std::vector<bool> written(size_t(map->count()), false);
    int next = 0;  // index into the map
    // Writes the entries not yet written whose key is at most `key`. It relies on idAt rising with
    // the index, and `next` never goes back. With keys 1 to 96 and a file holding a comment and
    // then "5 6", the output is the comment, entries 1 to 5, and at the end 6 to 96.
    auto writeUpTo = [&](int key) {
        while (next < map->count() && map->idAt(next) <= key) {
            if (!written[size_t(next)])
                out.push_back(mappingText(map, map->idAt(next)));
            written[size_t(next)] = true;
            ++next;
        }
    };
    for (size_t i = 0; i < used; ++i) {
        if (!parsed[i]) {
            out.emplace_back(lines[i]);
            continue;
        }
        int key = parsed[i]->first;
        writeUpTo(key);
        int idx = GetIndexFromId(map, key);
        if (idx >= 0 && !written[size_t(idx)]) {
            out.push_back(mappingText(map, key));
            written[size_t(idx)] = true;
        }
    }
    // No int key is larger, so this writes all that is left.
    writeUpTo(INT32_MAX);

    std::string data;
    for (size_t i = 0; i < out.size(); ++i) {
        // The break goes between lines only. A file that ended in one is therefore rewritten once
        // without it.
        if (i > 0)
            data += eol;
        data += out[i];
    }
    std::string error;
    // A file that already has this form is left untouched, so repeated loads do not write it
    // again. A failed write only logs, because the map in memory is complete.
    if (data != text && !vt::sys::writeFileAtomic(path, data, false, &error))
        qmzLog(LOG_WARNING, "Cannot write hour mapping file %s [%s]", path.c_str(), error.c_str());
    return 0;
}

int LoadMiscHrsMappings()
{
    Settings& s = settings();
    UnloadMiscHrsMappings();
    NewSortedMap(&s.toScheduleHourMap, kHourMapEntries, 8);
    NewSortedMap(&s.fromScheduleHourMap, kHourMapEntries, 8);
    for (int n = 1; n <= kHourMapEntries; ++n) {
        // Both maps get a full set of defaults before the files are read. In the other order the
        // defaults would replace the user's values, and the rewritten files would lack the hours
        // they do not mention.
        MapAddInt(&s.toScheduleHourMap, n, DefaultToSchedule(n));
        MapAddInt(&s.fromScheduleHourMap, n, DefaultFromSchedule(n));
    }
    LoadMiscHrsMapping(vt::sys::dataPath(kToMapFile), &s.toScheduleHourMap);
    LoadMiscHrsMapping(vt::sys::dataPath(kFromMapFile), &s.fromScheduleHourMap);
    return 0;
}

void UnloadMiscHrsMappings()
{
    Settings& s = settings();
    // Sets both maps up again with size 0. LoadMiscHrsMappings runs this first, so a second load
    // does not start from the entries of the one before.
    NewSortedMap(&s.toScheduleHourMap, 0, 8);
    NewSortedMap(&s.fromScheduleHourMap, 0, 8);
}
