/*
 * Converts column templates between their compact text and the rows of an editor, and copies the
 * eight texts between the settings and a plain list. ShowTemplate parses the chosen text into
 * rows, each row edit rebuilds that text at once, and ConfirmTemplateEditor hands all eight back.
 * Editing leaves the settings alone until such a list is given to ReadTempTemplateStrings.
 */
#include "project/templates.h"

#include <algorithm>
#include <cmath>

#include "model/log.h"

const std::array<TemplateColumnCode, 19> templateColumnCodes{{
    {0, "TMPL_NODATA"},
    {'H', "TMPL_HOUR"},
    {'R', "TMPL_ROOM"},
    {'W', "TMPL_PERIOD"},
    {'d', "TMPL_DATE"},
    {'D', "TMPL_LONGDATE"},
    {'C', "TMPL_COURSE"},
    {'t', "TMPL_SHORTTYPE"},
    {'T', "TMPL_TYPE"},
    {'G', "TMPL_GROUPS"},
    {'O', "TMPL_GROUPS_NOTE"},
    {'L', "TMPL_TUTOR"},
    {'n', "TMPL_SHORTDOW"},
    {'N', "TMPL_DOW"},
    {'b', "TMPL_BRANCHCODE"},
    {'B', "TMPL_BRANCH"},
    {'p', "TMPL_PROGRAMCODE"},
    {'P', "TMPL_PROGRAM"},
    {'u', "TMPL_DURATION"},
}};

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

bool IsValidPdfTemplateString(std::string_view t)
{
    // One letter plus groups of four characters leaves a remainder of 1: "PH100R900" has 9
    // characters, hence two groups. The longest valid text has 53.
    if (t.size() % 4 != 1)
        return false;
    size_t groups = t.size() / 4;
    if (groups < 1 || groups > size_t(MAX_TEMPLATE_COLUMNS))
        return false;
    // The column code may be any character but NUL; it is not looked up in templateColumnCodes.
    for (size_t i = 1; i < t.size(); i += 4)
        if (t[i] == '\0' || !isDigit(t[i + 1]) || !isDigit(t[i + 2]) || !isDigit(t[i + 3]))
            return false;
    return true;
}

int ParsePdfTemplateString(const char* text, PdfTemplate* out)
{
    if (!text || !IsValidPdfTemplateString(text)) {
        qmzLog(LOG_WARNING, "Could not parse pdf template [%s]", text ? text : "NULL");
        return -1;
    }
    // The form check above guarantees whole groups and real digits, so the loop indexes without
    // further tests. The group "H125" gives code 'H' and width 125.
    std::string_view t(text);
    PdfTemplate p;
    p.portrait = t[0] == 'P';
    for (size_t i = 1; i < t.size(); i += 4) {
        PdfColumn c;
        c.code = t[i];
        c.width = (t[i + 1] - '0') * 100 + (t[i + 2] - '0') * 10 + (t[i + 3] - '0');
        p.sum += c.width;
        p.columns.push_back(c);
    }
    if (p.sum != 1000)
        qmzLog(LOG_WARNING, "Sum of column widths is not 1.000 [tmpl=%s, sum=%d]", text, p.sum);
    if (out)
        *out = std::move(p);
    return 0;
}

TemplateStrings PrepareTempTemplateStrings()
{
    const Settings& s = settings();
    TemplateStrings list;
    // Entries 0 to 3 hold the day-of-week set and 4 to 7 the date set; ReadTempTemplateStrings
    // must keep the same split.
    for (size_t i = 0; i < 4; ++i) {
        list[i] = s.pdfTemplatesByDOW[i];
        list[i + 4] = s.pdfTemplatesByDate[i];
    }
    return list;
}

void ReadTempTemplateStrings(const TemplateStrings& list)
{
    Settings& s = settings();
    for (size_t i = 0; i < 4; ++i) {
        s.pdfTemplatesByDOW[i] = list[i];
        s.pdfTemplatesByDate[i] = list[i + 4];
    }
}

void FreeTemplateStrings(TemplateStrings* list)
{
    if (list)
        list->fill(std::string());
}

void FreeTemplates()
{
    settings().pdfTemplatesByDOW.fill(std::string());
    settings().pdfTemplatesByDate.fill(std::string());
}

// ---- editor ----

TemplateEditor OpenTemplateEditor(const TemplateStrings& list)
{
    TemplateEditor e;
    e.texts = list;
    // The texts have to be in place first, because this parses entry 0 into the rows.
    ShowTemplate(e, 0);
    return e;
}

void ShowTemplate(TemplateEditor& e, int index)
{
    if (index < 0 || index >= int(e.texts.size()))
        return;
    e.chosen = index;
    e.rows.fill(TemplateRow{});
    const std::string& text = e.texts[size_t(index)];
    // Taken before parsing, so a text that fails to parse still sets the orientation while its
    // rows stay cleared.
    e.portrait = !text.empty() && text[0] == 'P';
    PdfTemplate t;
    if (ParsePdfTemplateString(text.c_str(), &t) != 0)
        return;
    for (size_t r = 0; r < t.columns.size() && r < e.rows.size(); ++r) {
        // A width of 0 leaves its row unchecked and blank; the smallest stored width, 1, gives
        // 0.001 and passes.
        if (t.columns[r].width / 1000.0 > 0.0005) {
            e.rows[r].checked = true;
            e.rows[r].code = t.columns[r].code;
            e.rows[r].percent = t.columns[r].width / 10.0;
        }
    }
}

double TemplateSum(const TemplateEditor& e)
{
    double sum = 0;
    for (const TemplateRow& r : e.rows) {
        if (!r.checked)
            break;
        sum += r.percent;
    }
    return sum;
}

void EnableTemplateRow(TemplateEditor& e, int row, bool on)
{
    if (row < 0 || row >= MAX_TEMPLATE_COLUMNS)
        return;
    if (on) {
        for (int r = 0; r <= row; ++r)
            e.rows[size_t(r)].checked = true;
    } else {
        for (int r = row; r < MAX_TEMPLATE_COLUMNS; ++r)
            e.rows[size_t(r)].checked = false;
    }
    RebuildTemplate(e);
}

void ChangeColumn(TemplateEditor& e, int row, char code, double percent)
{
    if (row < 0 || row >= MAX_TEMPLATE_COLUMNS)
        return;
    // Every comparison with NaN is false, so the negated test catches it where percent < 0 would
    // not.
    if (!(percent >= 0))  // also NaN
        percent = 0;
    e.rows[size_t(row)].code = code;
    e.rows[size_t(row)].percent = std::min(percent, MAX_COLUMN_PERCENT);
    RebuildTemplate(e);
}

std::string BuildTemplateString(bool portrait, const std::array<TemplateRow, MAX_TEMPLATE_COLUMNS>& rows)
{
    std::string out(1, portrait ? 'P' : 'L');
    for (const TemplateRow& r : rows) {
        if (!r.checked)
            break;
        // A checked row without a code is passed over and the rows below still count, whereas an
        // unchecked row ends the text.
        if (r.code == 0)
            continue;
        // NaN is replaced first because clamp would let it through, and lround has no defined
        // result for it.
        double percent = std::clamp(std::isnan(r.percent) ? 0.0 : r.percent, 0.0, MAX_COLUMN_PERCENT);
        // Rounding keeps a product that lands just under a whole number from losing a thousandth.
        // 12.5 percent becomes 125, and the upper limit of 999 keeps the width to three digits.
        int width = std::clamp(int(std::lround(percent * 10)), 0, 999);
        // Leading zeros are kept because the parser expects exactly three digits: 75 is written as
        // "075".
        char digits[4] = {char('0' + width / 100), char('0' + width / 10 % 10), char('0' + width % 10), 0};
        out += r.code;
        out += digits;
    }
    return out;
}

void RebuildTemplate(TemplateEditor& e)
{
    e.texts[size_t(e.chosen)] = BuildTemplateString(e.portrait, e.rows);
}

TemplateStrings ConfirmTemplateEditor(TemplateEditor& e)
{
    // Picks up an orientation or row value that was set directly in the editor without a rebuild.
    RebuildTemplate(e);
    return e.texts;
}
