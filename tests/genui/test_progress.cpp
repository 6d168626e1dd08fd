// The progress screen's result box and bar, and the load/save progress popup.
#include "genuifixture.h"

#include "model/messages.h"
#include "workspace/genprogress.h"

namespace ui = vt::ui;
using genuitest::GenUi;

namespace {

// Cuts at line breaks and keeps empty pieces. Because the loop also runs when `from` equals the
// length, an empty text gives one empty line, and a text ending in a line break gives an empty
// last line.
std::vector<std::string> split(const std::string& text)
{
    std::vector<std::string> out;
    size_t from = 0;
    while (from <= text.size()) {
        size_t nl = text.find('\n', from);
        if (nl == std::string::npos) nl = text.size();
        out.push_back(text.substr(from, nl - from));
        from = nl + 1;
    }
    return out;
}

using Progress = GenUi;

}  // namespace

TEST_F(Progress, ScreenIsAPopupWithAbortEnabledAndKeepsTheLast51Lines)
{
    ASSERT_EQ(0, PrepareProgressScreen());
    const int p = ProgressScreenPanel();
    ASSERT_GT(p, 0);
    EXPECT_EQ("OPT_PRGRSS", ui::panelName(p));
    EXPECT_EQ(p, ui::activePopup());
    EXPECT_FALSE(ui::isDimmed(p, "ABORT"));
    EXPECT_EQ("", ui::text(p, "TEXTBOX"));

    WriteToProgressTable("first");
    EXPECT_EQ("first", ui::text(p, "TEXTBOX"));  // no line break before the first line
    for (int i = 2; i <= 60; ++i) WriteToProgressTable("line " + std::to_string(i));
    std::vector<std::string> lines = split(ui::text(p, "TEXTBOX"));
    ASSERT_EQ(51u, lines.size());
    EXPECT_EQ("line 10", lines.front());
    EXPECT_EQ("line 60", lines.back());
    // Exactly one watched pump for each line; preparing the screen added none.
    EXPECT_EQ(60, pumpsWithProgress);  // every line lets events through

    // The engine's lines and percentages reach the screen through its sink.
    ProgressTable table(ProgressScreenSink());
    table.UpdateProgressTable("", 3, 0, 12, 1, 2, 3, 4, 5, 1);
    // The 3 after the empty text becomes the week, 12, 1 and 2 stand before the bracket, and 3, 4
    // and 5 inside it.
    EXPECT_EQ("w3:1. 12, 1, 2     (3, 4, 5)", split(ui::text(p, "TEXTBOX")).back());
    ProgressScreenSink()->percent(40);
    EXPECT_EQ(40, ui::intValue(p, "PROGRESSBAR"));
    ProgressScreenSink()->percent(250);
    // A percentage above the range stops at the full bar.
    EXPECT_EQ(100, ui::intValue(p, "PROGRESSBAR"));

    // Prepared again: emptied and reused.
    ASSERT_EQ(0, PrepareProgressScreen());
    // The same panel id shows that the screen was not built a second time.
    EXPECT_EQ(p, ProgressScreenPanel());
    EXPECT_EQ("", ui::text(p, "TEXTBOX"));
    EXPECT_EQ(0, ui::intValue(p, "PROGRESSBAR"));

    CloseProgressScreen();
    EXPECT_EQ(0, ProgressScreenPanel());
    EXPECT_FALSE(ui::isPanel(p));
    EXPECT_EQ(0, ui::activePopup());
    WriteToProgressTable("after");  // harmless without a screen
    ProgressScreenSink()->percent(10);
}

TEST_F(Progress, DimmedAbortAsksNothingOnTheCloseBox)
{
    ASSERT_EQ(0, PrepareProgressScreen());
    const int p = ProgressScreenPanel();
    // With ABORT dimmed the click is refused, but the close box and Esc still reach the screen.
    // They must then neither ask nor request an abort, so no answer is queued.
    SetProgressAbortDimmed(true);
    EXPECT_FALSE(drive.click(p, "ABORT"));
    EXPECT_TRUE(drive.closeBox(p));
    EXPECT_TRUE(drive.key(p, 0, ui::KEY_ESC));
    EXPECT_TRUE(drive.popupsShown().empty());
    EXPECT_FALSE(AbortRequested());
    EXPECT_TRUE(ui::isPanelVisible(p));

    SetProgressAbortDimmed(false);
    // Enabled again, Esc asks the question and answer 2 requests the abort. The panel stays
    // visible, as the request by itself does not close it.
    drive.answerPopup(2);
    EXPECT_TRUE(drive.key(p, 0, ui::KEY_ESC));
    EXPECT_EQ(1u, drive.popupsShown().size());
    EXPECT_TRUE(AbortRequested());
    EXPECT_TRUE(ui::isPanelVisible(p));
}

// The run's sink: once the weeks are done ABORT is dimmed and the bar is full.
TEST_F(Progress, TheRunsReplacementWithdrawsAbort)
{
    ASSERT_EQ(0, PrepareProgressScreen());
    const int p = ProgressScreenPanel();
    GenProgress* sink = ProgressScreenSink();
    sink->percent(7);
    // A mere percentage leaves ABORT usable; it is withdrawn once replacing() and percent(100)
    // have both been called.
    EXPECT_FALSE(ui::isDimmed(p, "ABORT"));
    sink->replacing();
    sink->percent(100);
    EXPECT_TRUE(ui::isDimmed(p, "ABORT"));
    EXPECT_EQ(100, ui::intValue(p, "PROGRESSBAR", -1));
    EXPECT_FALSE(drive.click(p, "ABORT"));
    EXPECT_TRUE(drive.closeBox(p));
    EXPECT_TRUE(drive.popupsShown().empty());
    EXPECT_FALSE(AbortRequested());
    // the next run starts with ABORT enabled again
    ASSERT_EQ(0, PrepareProgressScreen());
    EXPECT_FALSE(ui::isDimmed(ProgressScreenPanel(), "ABORT"));
}

TEST_F(Progress, LoadPopupShowsTheSectionAndThePercentage)
{
    // Declared outside the block so the id can still be tested after the popup's destructor has
    // removed the panel.
    int panel = 0;
    {
        ProgressPopup popup;
        ASSERT_TRUE(popup.shown());
        panel = popup.panel();
        EXPECT_EQ("SPOROCILO", ui::panelName(panel));
        EXPECT_EQ(panel, ui::activePopup());
        popup.section("Rooms");
        EXPECT_EQ("Rooms", ui::text(panel, "SECTION"));
        EXPECT_EQ("0 %", ui::text(panel, "PERCENT"));
        popup.step(1, 3);
        // One of three records is 33.3 percent, shown without the fraction.
        EXPECT_EQ("33 %", ui::text(panel, "PERCENT"));
        popup.step(3, 3);
        EXPECT_EQ("100 %", ui::text(panel, "PERCENT"));
        // A total of zero has no percentage, so the last one stays. Starting another section does
        // reset it to 0.
        popup.step(1, 0);  // no records: unchanged
        EXPECT_EQ("100 %", ui::text(panel, "PERCENT"));
        popup.section("Tutors");
        EXPECT_EQ("0 %", ui::text(panel, "PERCENT"));
    }
    EXPECT_FALSE(ui::isPanel(panel));
    EXPECT_EQ(0, ui::activePopup());
}
