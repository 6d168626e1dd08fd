#pragma once
// The generation screens driven offscreen: a small project, the English
// messages, the panel loader, and a watch on event pumping that sees the
// progress screen while a run or command is working.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/services.h"
#include "platform/ui/testdriver.h"
#include "platform/ui/ui.h"
#include "support/modelbuilder.h"
#include "support/testsupport.h"

namespace genuitest {

// Two programmes (Zeta with 3 years, Alpha with 2) and the default one:
// Alpha's course C1 (year 1) has 2 hours a week in weeks 1-2 and an
// unlocked lesson there; Zeta's course C2 (year 1) a locked lesson; Zeta's
// course C3 (year 2) 2 hours in weeks 1-2 and no lesson.
struct Faculty {
    int alpha = 0, zeta = 0;
    int c1 = 0, c2 = 0, c3 = 0;
    int tp1 = 0, tp2 = 0, tp3 = 0;
    int old = 0, locked = 0;
    int t1 = 0, t2 = 0;
};

class GenUi : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The lessons as comparable text (every stored field).
    static std::string lessonsText();
    // Called at every event pump while the progress screen is shown.
    std::function<void(int progressPanel)> whileProgress;

    vt::test::ScopedDataFolder data;
    vt::test::LogCapture log;
    vt::test::ModelBuilder m;
    Faculty f;
    vt::ui::TestDriver drive;
    int refreshes = 0;
    int pumpsWithProgress = 0;
    std::string lastProgressText;  // TEXTBOX as last seen while shown
    int lastPercent = -1;
    Services saved;
};

}  // namespace genuitest
