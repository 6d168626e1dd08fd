#pragma once
// The study-structure screens' tests: a faculty with the default programme
// at entry 0, two programmes, their branches, groups, courses with lessons
// and students; the screens' forms load as built, in English.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "editorfixture.h"
#include "model/blocked_years.h"
#include "model/model.h"
#include "platform/ui/testdriver.h"

namespace vt::test {

// Physics (3 years): PH1 (year 1), PH2 (year 2), PH3 (year 3); Chemistry
// (4 years): CH1 (year 1). Groups of PH1: A (size 20) with subgroup A1
// (10), B (20); of PH2: D (15). Courses: Mechanics {PH1} (turn parts A and
// B, a lesson each), Optics {PH1, PH2} (turn parts A and D, a lesson each),
// Lab {PH3} (one lesson, no groups). Students: Ana and Bor in A (PH1), Cene
// in D (PH2), Dana without groups (PH1).
struct Study {
    int lecture = 0, tutorial = 0;
    int phys = 0, chem = 0;
    int ph1 = 0, ph2 = 0, ph3 = 0, ch1 = 0;
    int gA = 0, gA1 = 0, gB = 0, gD = 0;
    int mech = 0, optics = 0, lab = 0;
    int mechA = 0, mechB = 0, opticsA = 0, opticsD = 0, labTp = 0;  // turn parts
    int ana = 0, bor = 0, cene = 0, dana = 0;
    int room = 0;
};

class StudyTest : public EditorTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Opens a screen and runs `inside` in its loop; the screen's result.
    int run(const std::function<int()>& open, std::function<void(int panel)> inside);
    // Runs `inside` in the next screen opened from within a screen.
    void inNext(std::function<void(int panel)> inside);
    bool saw(const std::string& text) const { return popups.sawText(text); }
    int lessons() const;
    int lessonsOf(int courseId) const;
    // The texts of a table's first column, top to bottom.
    static std::vector<std::string> rowNames(int panel);

    std::unique_ptr<vt::ui::TestDriver> drive;
    std::unique_ptr<ModelBuilder> b;
    Study s;
    std::unique_ptr<FormsAsBuilt> forms;
};

}  // namespace vt::test
