#pragma once
// A small timetable in Slovenian for the PDF and mail tests: the shipped
// Slovenian message pack, a school year from Monday 1.9.2025, ten one-hour
// slots from 08:00, and names with Central European letters.
//
//   Črtomir Šuštar: Matematika (Predavanje), Monday 08:00-10:00, weeks 1-15,
//                   groups Skupina A and B, room Učilnica 1;
//                   Računalništvo (Vaje), Wednesday 10:00-11:00, weeks 1-15,
//                   week 3 marked 'D', group Skupina A, room Predavalnica Ž.
//   Živa Ćorić:     Fizika (Vaje), Tuesday 09:00-11:00, weeks 1-15, group
//                   Skupina B, room Predavalnica Ž.
//   Ana Nova:       no lessons.
#include <gtest/gtest.h>

#include <string>

#include "model/model.h"
#include "model/settings.h"
#include "support/modelbuilder.h"
#include "support/testsupport.h"

namespace vt::test {

// A UTF-8 literal as the model's CP1250.
std::string cp(const char* utf8);

class TimetableTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    ScopedDataFolder data;
    TempDir out;
    ModelBuilder b;
    Settings savedSettings;
    int lecture = 0, exercise = 0;
    int prog = 0, br = 0;
    int room1 = 0, room2 = 0;
    int crtomir = 0, ziva = 0, ana = 0;
    int year1 = 0, groupA = 0, groupB = 0;
    int math = 0, computing = 0, physics = 0;
    int mathLesson = 0, computingLesson = 0, physicsLesson = 0;
};

// A program's output and status.
struct ToolRun {
    int status = -1;
    std::string output;
};
ToolRun runTool(const std::vector<std::string>& argv);

// The PDF's text as pdftotext -raw gives it (UTF-8), its page count by pdfinfo.
std::string pdfText(const std::string& path);
int pdfPages(const std::string& path);

}  // namespace vt::test
