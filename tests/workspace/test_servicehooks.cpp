// The model's popups and event pumping put on the window layer.
#include <gtest/gtest.h>

#include "model/services.h"
#include "platform/ui/testdriver.h"
#include "platform/ui/ui.h"
#include "workspace/shell.h"

using namespace vt::ui;

namespace {

// The hooks are global function slots, so TearDown empties the three of them and later tests do
// not call into this one's set-up.
class PopupTest : public ::testing::Test {
protected:
    void SetUp() override { ensureApplication(); }
    void TearDown() override
    {
        services().messagePopup = nullptr;
        services().confirmPopup = nullptr;
        services().processEvents = nullptr;
    }
};

}  // namespace

TEST_F(PopupTest, ServiceHooksPutTheModelsPopupsOnTheLayer)
{
    // The text lookup hands back the key in brackets, which shows which text each button asks for
    // in place of a translation.
    installServiceHooks([](const char* key) { return std::string("<") + key + ">"; });
    TestDriver drive;
    drive.answerPopup(1);
    drive.answerPopup(2);
    drive.answerPopup(1);
    // Button 1 is yes and gives 1. Button 2 is no and gives 0.
    EXPECT_EQ(1, xlcConfirmPopup("Confirm", "Delete?"));
    EXPECT_EQ(0, xlcConfirmPopup("Confirm", "Delete?"));
    xlcMessagePopup("Note", "Done \x9A");
    ASSERT_EQ(3u, drive.popupsShown().size());
    EXPECT_EQ((std::vector<std::string>{"<YES_TEXT>", "<NO_TEXT>"}), drive.popupsShown()[0].buttons);
    // Enter stands for yes and Escape for no.
    EXPECT_EQ(1, drive.popupsShown()[0].enterButton);
    EXPECT_EQ(2, drive.popupsShown()[0].escButton);
    EXPECT_EQ((std::vector<std::string>{"<CLOSE_TEXT>"}), drive.popupsShown()[2].buttons);
    // The byte above ASCII must arrive unchanged.
    EXPECT_EQ("Done \x9A", drive.popupsShown()[2].message);
    ASSERT_TRUE(services().processEvents != nullptr);
}

