#pragma once
// Column templates of the PDF timetables and the logic of their editor.
//
// A template text is an orientation letter ("P" portrait, any other letter
// landscape) followed by 1 to 13 column groups: a column code and the
// column's width in thousandths of the usable page width as three digits.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "model/settings.h"

constexpr int MAX_TEMPLATE_COLUMNS = 13;
constexpr double MAX_COLUMN_PERCENT = 99.9;  // a width always fits three digits

struct PdfColumn {
    char code = 0;
    int width = 0;  // thousandths
};

struct PdfTemplate {
    bool portrait = false;
    std::vector<PdfColumn> columns;
    int sum = 0;  // of the widths, 1000 when complete
};

// True when the text has the template form (quiet).
bool IsValidPdfTemplateString(std::string_view text);
// 0 and the parsed template, or -1 for no text or a text of another form
// ("Could not parse pdf template [%s]" is logged). A sum of widths other
// than 1000 is logged and the template is used all the same.
int ParsePdfTemplateString(const char* text, PdfTemplate* out);

// The column codes of the editor's ring with the message keys of their
// labels; the first entry (code 0) is "no data".
struct TemplateColumnCode {
    char code;
    const char* labelKey;
};
extern const std::array<TemplateColumnCode, 19> templateColumnCodes;

// The eight templates in editor order: room, tutor, group, course by day of
// the week, then the same by date.
using TemplateStrings = std::array<std::string, 8>;
TemplateStrings PrepareTempTemplateStrings();
void ReadTempTemplateStrings(const TemplateStrings& list);
void FreeTemplateStrings(TemplateStrings* list);
// Empties the eight texts of both sets (shutdown).
void FreeTemplates();

// ---- editor ----

struct TemplateRow {
    bool checked = false;
    char code = 0;
    double percent = 0;  // width in percent of the page width
};

struct TemplateEditor {
    TemplateStrings texts;  // the editor's own copy
    int chosen = 0;         // index into texts
    bool portrait = true;   // ORIENTATION: entry 0 portrait, 1 landscape
    std::array<TemplateRow, MAX_TEMPLATE_COLUMNS> rows;
};

// Starts an editor on a copy of the list, showing the first template.
TemplateEditor OpenTemplateEditor(const TemplateStrings& list);
// Clears every row and shows texts[index] (index out of range is ignored).
void ShowTemplate(TemplateEditor& editor, int index);
// Sum of the checked rows' percentages from the top to the first unchecked row.
double TemplateSum(const TemplateEditor& editor);
// Checking a row checks every row above it; clearing it clears it and every
// row below, so the checked rows always run unbroken from the top. Rebuilds.
void EnableTemplateRow(TemplateEditor& editor, int row, bool on);
// Sets a row's code and width (clamped to 0 .. 99.9 %), then rebuilds.
void ChangeColumn(TemplateEditor& editor, int row, char code, double percent);
// The template text of an orientation and rows; a width in percent becomes
// whole thousandths (rounded), checked rows without a code are left out.
std::string BuildTemplateString(bool portrait, const std::array<TemplateRow, MAX_TEMPLATE_COLUMNS>& rows);
// Replaces the chosen text by the one the rows give.
void RebuildTemplate(TemplateEditor& editor);
// Confirm: rebuild and give the eight texts back.
TemplateStrings ConfirmTemplateEditor(TemplateEditor& editor);
