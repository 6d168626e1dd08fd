// Column templates: the template text reader and the editor fed with it.
#include <string>

#include "fuzzsupport.h"
#include "project/templates.h"

// Runs one input through two consumers: first the parser, whose verdict must agree with the
// validity test and whose columns must add up to the stored sum, then the editor, which is opened
// on eight texts and driven by the bytes left over. Each three bytes form one editor operation,
// and a text that an operation rebuilt must parse again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string in(reinterpret_cast<const char*>(data), size);
    // The parser stops at a NUL but a std::string does not; cutting here gives both the same text.
    std::string first = in.substr(0, in.find('\0'));

    PdfTemplate t;
    int r = ParsePdfTemplateString(first.c_str(), &t);
    VT_FUZZ_CHECK((r == 0) == IsValidPdfTemplateString(first), first);
    if (r == 0) {
        VT_FUZZ_CHECK(!t.columns.empty() && t.columns.size() <= MAX_TEMPLATE_COLUMNS, first);
        int sum = 0;
        for (const auto& c : t.columns) {
            VT_FUZZ_CHECK(c.width >= 0 && c.width <= 999, first);
            sum += c.width;
        }
        VT_FUZZ_CHECK(sum == t.sum, first);
    }
    ParsePdfTemplateString(nullptr, &t);

    // Eight texts (split at line breaks) through the editor.
    TemplateStrings texts;
    // The ninth piece keeps any further line breaks, and missing pieces come back empty, so
    // parts[8] exists.
    auto parts = vt::fuzz::split(in, '\n', 9);
    for (size_t i = 0; i < texts.size(); ++i) texts[i] = std::string(parts[i]);
    TemplateEditor editor = OpenTemplateEditor(texts);
    std::string_view ops = parts[8];
    for (size_t i = 0; i + 2 < ops.size() && i < 60; i += 3) {
        // Rows run from -1 to MAX_TEMPLATE_COLUMNS, one past either end.
        int row = static_cast<unsigned char>(ops[i]) % (MAX_TEMPLATE_COLUMNS + 2) - 1;
        bool rebuilt = true;
        switch (static_cast<unsigned char>(ops[i]) % 4) {
        case 0: ShowTemplate(editor, static_cast<signed char>(ops[i + 1])); rebuilt = false; break;
        case 1: EnableTemplateRow(editor, row, ops[i + 1] & 1); break;
        case 2: ChangeColumn(editor, row, ops[i + 1], static_cast<signed char>(ops[i + 2]) * 1.7); break;
        default: TemplateSum(editor); rebuilt = false; break;
        }
        rebuilt = rebuilt && row >= 0 && row < MAX_TEMPLATE_COLUMNS;
        // A text the rows built (orientation and at least one column) reads back.
        const std::string& built = editor.texts[static_cast<size_t>(editor.chosen)];
        if (rebuilt && built.size() > 1) {
            PdfTemplate back;
            VT_FUZZ_CHECK(ParsePdfTemplateString(built.c_str(), &back) == 0, built);
        }
    }
    TemplateStrings done = ConfirmTemplateEditor(editor);
    (void)done;
    return 0;
}
