#pragma once
// The fixture the tutor and room screen tests share: the editor fixture's
// faculty, week 3 shown, a fixed clock (the project file's time stamp), the
// main window's list hooks recording what they are told, and helpers that
// drive a chooser.
#include <functional>
#include <string>
#include <vector>

#include "editorfixture.h"
#include "editors/tutorscreens.h"
#include "model/blocked_years.h"
#include "model/model.h"
#include "model/settings.h"
#include "platform/ui/testdriver.h"
#include "platform/ui/ui.h"
#include "project/projectfile.h"

namespace vt::test {

class RecordScreensTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        f = buildFaculty();
        saved = settings();
        editorWeekHook() = [] { return 3; };
        entityListHooks().tutorsChanged = [this](int id) { listed.push_back(id); };
        entityListHooks().roomsChanged = [this](int id) { listed.push_back(id); };
    }
    void TearDown() override
    {
        editorWeekHook() = {};
        entityListHooks() = {};
        blockedYears() = IntList();
        settings() = saved;
        EditorTest::TearDown();
    }
    static std::string projectBytes() { return ProjectToXmlBytes(P(), ProjectFileHeader::current()); }
    // Chooses the item of this value in a ring or list, as the user does.
    bool choose(int panel, const char* ring, int value)
    {
        const int i = vt::ui::indexOfValue(panel, ring, value);
        return i >= 0 && drive.chooseItem(panel, ring, i);
    }
    // Opens a chooser (`open`, loading `panelFile`), runs `body` in it, closes it.
    void withChooser(const std::string& panelFile, const std::function<int()>& open,
                     const std::function<void(int panel)>& body)
    {
        bool ran = false;
        whenLoaded(drive, panelFile, [&](int c) {
            ran = true;
            body(c);
            drive.click(c, "QUIT");
        });
        ASSERT_EQ(0, open());
        EXPECT_TRUE(ran);
    }
    static std::vector<std::string> labels(int panel, const char* list)
    {
        std::vector<std::string> out;
        for (int i = 0; i < vt::ui::itemCount(panel, list); ++i) out.push_back(vt::ui::itemLabel(panel, list, i));
        return out;
    }

    FixedClock clock;  // the project's bytes are compared across the screens' runs
    Faculty f;
    Settings saved;
    std::vector<int> listed;  // ids the main window's lists were told of
    vt::ui::TestDriver drive;
};

}  // namespace vt::test
