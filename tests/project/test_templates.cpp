/*
 * Checks the text form of PDF templates and the editor that changes it. A template is one
 * orientation letter followed by four characters per column, a code and a three-digit width in
 * thousandths. Templates pass from settings() into a temporary list of eight strings, from there
 * into an editor, and return as a list on confirmation. The fixture restores the default settings,
 * which the list functions read and overwrite.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "model/settings.h"
#include "project/templates.h"
#include "support/testsupport.h"

using vt::test::LogCapture;

namespace {

class TemplatesTest : public ::testing::Test {
protected:
    void SetUp() override { SetMiscDefaults(); }
    void TearDown() override { SetMiscDefaults(); }
};

// Counts the checked rows wherever they are; tests that need an unbroken run check the positions
// separately.
int checkedRows(const TemplateEditor& e)
{
    int n = 0;
    for (const auto& r : e.rows)
        n += r.checked ? 1 : 0;
    return n;
}

}  // namespace

TEST_F(TemplatesTest, ParseAcceptsTheFormAndRefusesOthers)
{
    // Valid lengths are 1 + 4n with at least one column: "PH500R500" has 1 + 2 * 4 = 9 characters,
    // while the 28 of the shortened default do not fit the pattern.
    struct Case {
        const char* text;
        bool valid;
    } cases[] = {
        {"LH075W060d075L155C155t040G440", true},
        {"PH500R500", true},
        {"XH999", true},          // any other letter is landscape
        {"PH50R500", false},      // 8 characters
        {"L", false},             // no column
        {"PH0a0R500", false},     // width not digits
        {"", false},
        {"LH075W060d075L155C155t040G44", false},  // 28 characters
        {"PH071H071H071H071H071H071H071H071H071H071H071H071H071H071", false},  // 14 columns
    };
    for (const auto& c : cases) {
        // A new capture for each case, so a message from an earlier text cannot count for this
        // one.
        LogCapture log;
        PdfTemplate t;
        EXPECT_EQ(c.valid, IsValidPdfTemplateString(c.text)) << c.text;
        EXPECT_EQ(c.valid ? 0 : -1, ParsePdfTemplateString(c.text, &t)) << c.text;
        EXPECT_EQ(!c.valid, log.contains(std::string("Could not parse pdf template [") + c.text + "]")) << c.text;
    }
    LogCapture log;
    // Null text is refused before the output pointer is used, so both may be null; the log shows
    // [NULL] in place of the text.
    EXPECT_EQ(-1, ParsePdfTemplateString(nullptr, nullptr));
    EXPECT_TRUE(log.contains("Could not parse pdf template [NULL]"));
}

TEST_F(TemplatesTest, ParseGivesColumnsAndLogsAWrongSum)
{
    PdfTemplate t;
    ASSERT_EQ(0, ParsePdfTemplateString("LH075W060d075L155C155t040G440", &t));
    EXPECT_FALSE(t.portrait);
    ASSERT_EQ(7u, t.columns.size());
    EXPECT_EQ('H', t.columns[0].code);
    EXPECT_EQ(75, t.columns[0].width);
    EXPECT_EQ('G', t.columns[6].code);
    EXPECT_EQ(440, t.columns[6].width);
    // 75 + 60 + 75 + 155 + 155 + 40 + 440 = 1000, the full page width.
    EXPECT_EQ(1000, t.sum);

    LogCapture log;
    // A wrong sum is only a warning and the template is still accepted. Since t is reused, the sum
    // of 900 also shows that parsing replaces the earlier columns instead of adding to them.
    ASSERT_EQ(0, ParsePdfTemplateString("PH500R400", &t));
    EXPECT_TRUE(t.portrait);
    EXPECT_EQ(900, t.sum);
    EXPECT_TRUE(log.contains("Sum of column widths is not 1.000 [tmpl=PH500R400, sum=900]", LOG_WARNING));
}

TEST_F(TemplatesTest, ColumnCodesAreTheNineteenOfTheRing)
{
    EXPECT_EQ(0, templateColumnCodes[0].code);
    EXPECT_STREQ("TMPL_NODATA", templateColumnCodes[0].labelKey);
    std::set<char> codes;
    for (const auto& c : templateColumnCodes)
        codes.insert(c.code);
    EXPECT_EQ(19u, codes.size());
    // Codes are case-sensitive: t and T, or n and N, are different columns.
    EXPECT_EQ(std::set<char>({0, 'H', 'R', 'W', 'd', 'D', 'C', 't', 'T', 'G', 'O', 'L', 'n', 'N', 'b', 'B', 'p', 'P', 'u'}),
              codes);
}

TEST_F(TemplatesTest, TemporaryListRoundTripsBothSets)
{
    // Positions 0 to 3 are the by-weekday set and 4 to 7 the by-date set, each ordered room,
    // tutor, group, course. Position 6 is therefore 4 + 2, the by-date group template.
    TemplateStrings list = PrepareTempTemplateStrings();
    EXPECT_EQ(settings().pdfTemplatesByDOW[TemplateRoom], list[0]);
    EXPECT_EQ(settings().pdfTemplatesByDOW[TemplateCourse], list[3]);
    EXPECT_EQ(settings().pdfTemplatesByDate[TemplateRoom], list[4]);
    EXPECT_EQ(settings().pdfTemplatesByDate[TemplateCourse], list[7]);
    list[1] = "PH999";
    list[6] = "LC999";
    ReadTempTemplateStrings(list);
    EXPECT_EQ("PH999", settings().pdfTemplatesByDOW[TemplateTutor]);
    EXPECT_EQ("LC999", settings().pdfTemplatesByDate[TemplateGroup]);
    // Leaves empty strings behind, not defaults; TearDown() brings the defaults back.
    FreeTemplates();
    EXPECT_EQ("", settings().pdfTemplatesByDOW[TemplateTutor]);
}

TEST_F(TemplatesTest, EditorShowsATemplateAndItsSum)
{
    TemplateStrings list = PrepareTempTemplateStrings();
    list[0] = "PH500R400";
    TemplateEditor e = OpenTemplateEditor(list);
    EXPECT_EQ(0, e.chosen);
    EXPECT_TRUE(e.portrait);
    EXPECT_EQ(2, checkedRows(e));
    EXPECT_EQ('R', e.rows[1].code);
    // The editor works in percent, the text in thousandths: R400 is shown as 40.0. A total of 90
    // is displayed as it is and not stretched to 100.
    EXPECT_DOUBLE_EQ(40.0, e.rows[1].percent);
    EXPECT_DOUBLE_EQ(90.0, TemplateSum(e));
    // Saved unchanged.
    EXPECT_EQ("PH500R400", ConfirmTemplateEditor(e)[0]);
}

TEST_F(TemplatesTest, RowsStayAnUnbrokenRunFromTheTop)
{
    TemplateStrings list = PrepareTempTemplateStrings();
    list[2] = "LH200R200C200t200G200";
    TemplateEditor e = OpenTemplateEditor(list);
    ShowTemplate(e, 2);
    ASSERT_EQ(5, checkedRows(e));
    // Unchecking a row also unchecks those below it, so rows 4 and 5 go with row 3, and the text
    // is rebuilt at once.
    EnableTemplateRow(e, 2, false);  // row 3 of 5
    EXPECT_EQ(2, checkedRows(e));
    EXPECT_TRUE(e.rows[0].checked && e.rows[1].checked);
    EXPECT_EQ("LH200R200", e.texts[2]);
    EXPECT_DOUBLE_EQ(40.0, TemplateSum(e));

    // Checking a row checks those above it too. Unchecked rows keep their code and width, which is
    // why the full text returns.
    EnableTemplateRow(e, 4, true);  // checks rows 1 to 5 again
    EXPECT_EQ(5, checkedRows(e));
    EXPECT_EQ("LH200R200C200t200G200", e.texts[2]);
}

TEST_F(TemplatesTest, WidthsAreLimitedSoTheTextAlwaysParses)
{
    TemplateStrings list = PrepareTempTemplateStrings();
    list[0] = "PH500R500";
    TemplateEditor e = OpenTemplateEditor(list);
    // A width has exactly three digits, so values are held between 000 and 999: 100.0 percent
    // would be 1000 and becomes 999, and 12.35 gives 123.5, rounded to 124. Not-a-number becomes
    // 000.
    struct Case {
        double percent;
        const char* expected;
    } cases[] = {
        {100.0, "PH999R500"},
        {-5.0, "PH000R500"},
        {12.34, "PH123R500"},
        {12.35, "PH124R500"},  // rounded to whole thousandths
        {NAN, "PH000R500"},
    };
    for (const auto& c : cases) {
        ChangeColumn(e, 0, 'H', c.percent);
        EXPECT_EQ(c.expected, e.texts[0]) << c.percent;
        EXPECT_TRUE(IsValidPdfTemplateString(e.texts[0])) << c.percent;
    }
    // A checked row without a code is left out rather than breaking the text.
    ChangeColumn(e, 1, 0, 30);
    // The first row still has the 000 left by the last case of the loop.
    EXPECT_EQ("PH000", e.texts[0]);
    EXPECT_TRUE(IsValidPdfTemplateString(e.texts[0]));
}

TEST_F(TemplatesTest, OrientationChangeIsLostWhenAnotherTemplateIsChosen)
{
    TemplateStrings list = PrepareTempTemplateStrings();
    TemplateEditor e = OpenTemplateEditor(list);
    ASSERT_FALSE(e.portrait);
    // Setting the field does not touch e.texts, and ShowTemplate() reads the orientation from
    // there, so leaving and returning brings back the old one.
    e.portrait = true;  // no rebuild of its own
    ShowTemplate(e, 1);
    ShowTemplate(e, 0);
    EXPECT_FALSE(e.portrait);
    EXPECT_EQ(list[0], e.texts[0]);

    e.portrait = true;
    EXPECT_EQ('P', ConfirmTemplateEditor(e)[0][0]);  // taken at the next rebuild
}
