// Translation tools over the language packs.
#include "project/translate.h"

#include <filesystem>
#include <set>

#include "model/log.h"
#include "model/messages.h"
#include "model/trim.h"
#include "platform/sys.h"

namespace {

// An empty range counts as no number, which is what rejects names such as "lng.ini".
bool isDigits(const std::string& s, size_t from, size_t to)
{
    if (from >= to) return false;
    for (size_t i = from; i < to; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// Bare names of the pack files in a folder.
void packNamesIn(const std::string& folder, std::set<std::string>& names)
{
    // With the error code given, a folder that is missing or cannot be opened yields no entries
    // instead of throwing.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        std::string name = entry.path().filename().string();
        if (IsLanguagePackFileName(name)) names.insert(name);
    }
}

bool isMarker(char c) { return c == '_' || c == '&'; }

}  // namespace

// Accepts two forms, "lng12.ini" and "name_lng12.lwl". In the second, something must stand before
// "_lng", and the last "_lng" in the name is the one that counts.
bool IsLanguagePackFileName(const std::string& name)
{
    if (name.size() > 7 && name.compare(0, 3, "lng") == 0 && name.compare(name.size() - 4, 4, ".ini") == 0)
        return isDigits(name, 3, name.size() - 4);
    size_t at = name.rfind("_lng");
    if (at == std::string::npos || at == 0 || name.size() < 4 || name.compare(name.size() - 4, 4, ".lwl") != 0)
        return false;
    return isDigits(name, at + 4, name.size() - 4);
}

bool TranslatePackLine(const std::string& line, const std::string& from, const std::string& to, std::string& out)
{
    // The line without markers, and where each of its characters stands.
    std::string bare;
    // at[k] is the position in the line of the k-th character of bare, so a match found without
    // markers can be cut out of the original text.
    std::vector<size_t> at;
    for (size_t i = 0; i < line.size(); ++i)
        if (!isMarker(line[i])) {
            bare += line[i];
            at.push_back(i);
        }
    // The equals sign ties the match to the start of a value; the term elsewhere in the text is
    // left alone. As bare holds no markers, a term containing '_' or '&' never matches.
    const std::string pattern = "=" + from;
    size_t hit = bare.find(pattern);
    if (hit == std::string::npos) return false;
    // For "7=Ro_om list" with "Room" to "Hall", bare is "7=Room list" and hit is 1. The cut runs
    // from 1 up to 7 in the line, giving "7=Hall list". Markers inside the match go with it, those
    // outside stay.
    size_t begin = at[hit], end = at[hit + pattern.size() - 1] + 1;
    out = line.substr(0, begin) + "=" + to + line.substr(end);
    // A replacement that changes nothing, such as a term translated into itself, is not reported
    // as a change.
    return out != line;
}

TranslateReport ProcessTranslate(std::string from, std::string to)
{
    TranslateReport rep;
    // Trimming comes before the length test, so blanks cannot make a short term pass. The lengths
    // are in bytes.
    RemoveSurroundingWhiteSpace(from);
    RemoveSurroundingWhiteSpace(to);
    if (from.size() <= 2 || to.size() <= 2) {
        rep.result = -1;
        rep.termTooShort = true;
        rep.error = "a term has two characters or fewer";
        return rep;
    }
    // A pack present in several folders is listed once, and the set gives a fixed, sorted order of
    // processing.
    std::set<std::string> names;
    packNamesIn(vt::sys::dataPath("lng"), names);
    for (const std::string& folder : vt::sys::resourceFolders()) packNamesIn(folder + "/lng", names);
    if (names.empty()) {
        rep.result = -1;
        rep.error = "no language pack was found";
        return rep;
    }
    for (const std::string& name : names) {
        const std::string source = vt::sys::findDataOrShippedFile("lng/" + name);
        std::string text;
        if (source.empty() || ReadLanguageFileText(source, text) != 0) {
            rep.result = -1;
            rep.path = source.empty() ? name : source;
            rep.error = "the language pack '" + rep.path + "' cannot be read";
            qmzLog(LOG_WARNING, "Translation stopped: %s", rep.error.c_str());
            // Stopping here does not undo packs already rewritten; the counts in the report still
            // include them.
            return rep;
        }
        std::string result;
        result.reserve(text.size() + 64);
        int changed = 0;
        size_t pos = 0;
        // Only the line feed separates lines, so a carriage return stays part of its line and is
        // copied along. A last line without a line feed stays without one.
        while (pos < text.size()) {
            size_t nl = text.find('\n', pos);
            size_t end = nl == std::string::npos ? text.size() : nl;
            std::string line = text.substr(pos, end - pos), rewritten;
            if (TranslatePackLine(line, from, to, rewritten)) {
                ++changed;
                result += rewritten;
            } else {
                result += line;
            }
            if (nl != std::string::npos) result += '\n';
            pos = end + 1;
        }
        // An untouched pack is not written, so no needless copy of it appears in the data folder.
        if (changed == 0) continue;
        const std::string target = vt::sys::dataPath("lng/" + name);
        std::string err;
        // The folder must exist before the write. If creating it fails, the write is not tried and
        // err stays empty, so the message carries no reason.
        if (!vt::sys::makeFolders(vt::sys::dataPath("lng")) || !vt::sys::writeFileAtomic(target, result, false, &err)) {
            rep.result = -1;
            rep.writeFailed = true;
            rep.path = target;
            rep.error = "the language pack '" + target + "' cannot be written" + (err.empty() ? "" : ": " + err);
            qmzLog(LOG_WARNING, "Translation stopped: %s", rep.error.c_str());
            return rep;
        }
        ++rep.filesChanged;
        rep.linesChanged += changed;
    }
    qmzLog(LOG_INFO, "Translation of '%s' into '%s': %d lines in %d language files", from.c_str(), to.c_str(),
           rep.linesChanged, rep.filesChanged);
    return rep;
}

TranslateReport TranslateFromDictionary(const std::string& path)
{
    TranslateReport total;
    std::string text;
    if (ReadLanguageFileText(path, text) != 0) {
        total.result = -1;
        total.path = path;
        total.error = "the dictionary '" + path + "' cannot be read";
        return total;
    }
    // Lines with the length they had with their line break.
    std::vector<std::pair<std::string, size_t>> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        size_t end = nl == std::string::npos ? text.size() : nl;
        std::string line = text.substr(pos, end - pos);
        // The length is measured before the carriage return is removed, so an empty line ending in
        // CR LF counts as 2.
        size_t length = end - pos + (nl == std::string::npos ? 0 : 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.emplace_back(line, length);
        pos = end + 1;
    }
    // Lines are taken two at a time, term then translation, and an odd last line is ignored. A
    // skipped pair still uses up both its lines, so the pairing of later ones does not shift.
    for (size_t i = 0; i + 1 < lines.size(); i += 2) {
        if (lines[i].second < 3 || lines[i + 1].second < 3) continue;
        TranslateReport one = ProcessTranslate(lines[i].first, lines[i + 1].first);
        // Added before the result is checked, so a run that stops early still reports what the
        // failing pair had changed.
        total.filesChanged += one.filesChanged;
        total.linesChanged += one.linesChanged;
        if (one.result != 0) {
            total.result = one.result;
            total.writeFailed = one.writeFailed;
            total.termTooShort = one.termTooShort;
            total.path = one.path;
            total.error = one.error;
            return total;
        }
        // Counts pairs processed without error, including those that matched no line.
        ++total.pairs;
    }
    return total;
}
