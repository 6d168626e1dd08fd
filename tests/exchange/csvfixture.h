#pragma once
// A small model for the CSV export tests: one program (after the unused
// slot 0) with two years, a lecture and a tutorial type, four one-hour slots,
// known message texts and a school year starting on Monday 1.9.2025.
#include <gtest/gtest.h>

#include "model/model.h"
#include "model/settings.h"
#include "support/modelbuilder.h"
#include "support/testsupport.h"

namespace vt::test {

class CsvModelTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    ScopedDataFolder data;
    TempDir out;
    ModelBuilder b;
    Settings savedSettings;
    int lecture = 0, tutorial = 0, other = 0;
    int prog = 0, br1 = 0, br2 = 0;
    int r1 = 0, r2 = 0;
    int t1 = 0, t2 = 0;
    int g1 = 0, g2 = 0;
};

}  // namespace vt::test
