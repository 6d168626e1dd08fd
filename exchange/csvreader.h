#pragma once
// Reading CSV files: whole lines (a trailing CR dropped), fields one by one.
//
// A field is either plain text up to the next separator, or a quoted text:
// a quote at the field's start opens it, a quote followed by the separator
// or the line's end closes it, and two quotes inside stand for one (what our
// writer makes of a quote). A quote inside a quoted field followed by
// anything else, or a quote that never closes, fails the field. Quotes inside
// a plain field are plain characters. A plain field equal to the empty-field
// marker reads as empty; a quoted one never does.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Field statuses.
constexpr int CSV_FIELD_OK = 0;
constexpr int CSV_FIELD_FAILED = -1;

// Longest field a reader takes when its caller names no limit.
constexpr size_t CSV_FIELD_LIMIT = 1023;

// The empty-field marker: "-" until a column map names another one; the
// last one named stays in force for later imports.
const std::string& csvEmptyMarker();
void setCsvEmptyMarker(std::string marker);

// The separator of the settings (';' when unset).
char csvSeparatorSetting();

// The fields of one line, read from the left.
class CsvFields {
public:
    explicit CsvFields(std::string_view line, char separator = csvSeparatorSetting());

    // Reads the next field into `dst` (null: skips it). False, with status
    // -1 and a reason, when no field is left or the field fails; the fields
    // after a failed one are not read.
    bool next(std::string* dst, size_t limit = CSV_FIELD_LIMIT);
    // The next field, trimmed; false as for next().
    bool nextTrimmed(std::string* dst, size_t limit = CSV_FIELD_LIMIT);
    // True while another field follows (the last field read was not the last).
    bool more() const { return rest_.has_value(); }
    // The unread part of the line (empty when none).
    std::string_view rest() const { return rest_ ? *rest_ : std::string_view(); }
    int status() const { return status_; }
    // Why the last field failed ("" when none did).
    const std::string& reason() const { return reason_; }
    // Fields read so far (the failed one not counted).
    int count() const { return count_; }

private:
    std::optional<std::string_view> rest_;
    char sep_;
    int status_ = CSV_FIELD_OK;
    int count_ = 0;
    std::string reason_;
};

// The traditional form: reads the field at the head of `line` into `dst`
// (null: skipped). Returns the rest of the line after the field's separator,
// or nullopt when the field was the last one or on failure; `status` (when
// given) 0, or -1 on failure. A missing line fails.
std::optional<std::string_view> getNextCSVColumn2(std::string* dst, std::optional<std::string_view> line,
                                                  size_t limit, int* status, char separator = csvSeparatorSetting());
// The rest of the line after its first `count` fields; nullopt and status -1
// when a field cannot be skipped.
std::optional<std::string_view> getCSVField(std::string_view line, int count, int* status,
                                            char separator = csvSeparatorSetting());
// -1 for an empty line or one whose fields are all empty; 0 when the first
// field is not empty; else the number of empty fields before the first text.
int getLineType(std::string_view line, char separator = csvSeparatorSetting());
// The text before the first separator, as it stands (no quote handling).
std::string getNextCSVRecordMisc(std::string_view line, char separator = csvSeparatorSetting());

// The lines of a text file: split at line feeds, a CR before the line feed
// (or at the end) dropped, nothing cut however long a line is. A file that
// is valid UTF-8 holding letters beyond ASCII (or starting with a UTF-8 byte
// order mark) is taken to CP1250, the model's text; other bytes stay as
// they are. nullopt, with the reason, when the file cannot be read.
std::optional<std::vector<std::string>> readTextLines(const std::string& path, std::string* error = nullptr);
// The same for a text already in memory.
std::vector<std::string> splitTextLines(std::string_view text);
