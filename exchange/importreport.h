#pragma once
// What a CSV import did: its status, how many lines it read, the lines it
// skipped and why, and where it stopped. Importers return one; only the
// screen that started the import shows it.
#include <string>
#include <vector>

struct ImportLineNote {
    int line = 0;          // from 1, the header counted
    std::string text;      // the line as read (CP1250)
    std::string reason;    // why it was skipped or stopped the import
};

struct ImportReport {
    // 0: the whole file was read; -1: the import stopped (a line, a file that
    // cannot be read, a full store). Whatever was imported before a stop
    // stays in the model.
    int status = 0;
    int read = 0;                         // lines taken
    int warnings = 0;                     // lines that could not be read and were passed over
    std::vector<ImportLineNote> skipped;  // every passed-over line, in order
    int stopLine = 0;                     // the line that stopped the import, 0 when none
    std::string error;                    // why it stopped ("" when it did not)
    std::vector<std::string> notes;       // further remarks (a capped note, a full table)

    bool ok() const { return status == 0; }
    // Passes a line over with a reason.
    void skip(int line, const std::string& text, const std::string& reason)
    {
        ++warnings;
        skipped.push_back({line, text, reason});
    }
    // Stops the import at a line (0: not at a line).
    void stop(int line, const std::string& reason)
    {
        status = -1;
        stopLine = line;
        error = reason;
    }
    // The numbers of the passed-over lines joined by ", ".
    std::string skippedLineNumbers() const
    {
        std::string t;
        for (const ImportLineNote& n : skipped) {
            if (!t.empty()) t += ", ";
            t += std::to_string(n.line);
        }
        return t;
    }
};
