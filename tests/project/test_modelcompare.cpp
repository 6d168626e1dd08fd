// The round-trip comparator itself: one changed field of each kind of record
// is found and named.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "model/course.h"
#include "support/modelcompare.h"
#include "project/projectfile.h"
#include "project/projectgen.h"

namespace {

// Two calls must give equal projects, since the test changes one and compares it with the other.
// The header is filled by the generator and then dropped.
std::unique_ptr<Project> sample()
{
    ProjectFileHeader h;
    return GenerateSampleProject(2, &h);
}

}  // namespace

TEST(ModelCompare, AChangedFieldOfEveryRecordIsNamed)
{
    struct Case {
        // The text that the difference report must contain. It starts with a dot, so the field
        // name is matched after the record it belongs to.
        const char* field;
        std::function<void(Project&)> change;
    };
    const std::vector<Case> cases = {
        {".conference", [](Project& p) { p.roomArray.back().conference_hall ^= 1; }},
        {".role", [](Project& p) { p.tutorArray.front().role = "010"; }},
        {".password", [](Project& p) { p.tutorArray.front().password += "x"; }},
        {".color", [](Project& p) { p.programArray.back().color += 1; }},
        {".order", [](Project& p) { p.branchArray.front().order += 1; }},
        {".tree", [](Project& p) { p.groupMap.at(0)->tree_flags ^= 0x4; }},
        {".aid", [](Project& p) { p.courseMap.at(0)->filter_aid = "Z"; }},
        {".nopauses", [](Project& p) { p.courseMap.at(0)->courseParts.at(0)->turns.at(0)->no_pauses ^= 1; }},
        {".display", [](Project& p) {
             (*p.courseMap.at(0)->courseParts.at(0)->turns.at(0)->turnParts.begin())->display_name = "D";
         }},
        {".week_flags", [](Project& p) { p.scheduleArray.front().week_flags[3] = 'F'; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // A new pair for each case keeps an earlier change from hiding in the comparison.
        auto a = sample();
        auto b = sample();
        // The pair must be equal before the change, or a difference found later would prove
        // nothing.
        ASSERT_EQ("", DiffProjects(*a, *b));
        c.change(*b);
        const std::string diff = DiffProjects(*a, *b);
        EXPECT_NE(std::string::npos, diff.find(c.field)) << diff;
        if (std::string(c.field) == ".password") {
            // The change put an x at the end of the password, so a printed value would show up as
            // x followed by the closing quote.
            EXPECT_EQ(std::string::npos, diff.find("x'")) << diff;  // never printed
        }
    }
}
