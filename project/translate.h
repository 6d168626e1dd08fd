#pragma once
// Translation tools: rename a term throughout the language packs. The packs
// the program reads are rewritten in the data folder's lng/ (a shipped pack
// is copied there first); the shipped files are never changed.
#include <string>

struct TranslateReport {
    // 0 every pack processed; -1 a term of two characters or fewer (nothing
    // done), no pack found, or a pack that could not be read or written.
    int result = 0;
    int filesChanged = 0;
    int linesChanged = 0;
    bool writeFailed = false;  // `path` could not be written (else: read)
    std::string path;          // the pack that failed
    std::string error;
    int pairs = 0;             // dictionary pairs processed
    bool termTooShort = false; // refused without a word: a term of two characters or fewer
};

// The two name forms of pack files: "lng<n>.ini" and "<panel>_lng<n>.lwl".
bool IsLanguagePackFileName(const std::string& name);

// One line of a pack: when "=" followed by `from` occurs in the line read
// without its accelerator markers ('_' and '&'), that span of the line is
// replaced by "=" and `to`; the rest of the line stays as it was. Only the
// first occurrence counts. True when the line changed.
bool TranslatePackLine(const std::string& line, const std::string& from, const std::string& to, std::string& out);

// Replaces `from` by `to` (both trimmed; CP1250) in every pack file. Packs
// processed before a failure stay changed; the failing one keeps its text.
TranslateReport ProcessTranslate(std::string from, std::string to);

// A dictionary file: lines in pairs, the term and its replacement. A pair
// with a line shorter than two characters is skipped, a last single line is
// ignored; the run stops at the first pair ProcessTranslate refuses.
TranslateReport TranslateFromDictionary(const std::string& path);
