#include <gtest/gtest.h>

#include "modelcompare.h"
#include "platform/sys.h"
#include "project/projectfile.h"
#include "project/projectgen.h"
#include "support/testsupport.h"

using vt::test::LogCapture;
using vt::test::readFile;
using vt::test::ScopedDataFolder;
using vt::test::TempDir;
using vt::test::writeFile;

namespace {

struct FixedClock {
    FixedClock()
    {
        vt::sys::setClock([] {
            vt::sys::DateTime t;
            t.year = 2026, t.month = 12, t.day = 25, t.hour = 14, t.minute = 5, t.second = 9, t.weekday = 4;
            return t;
        });
    }
    ~FixedClock() { vt::sys::setClock({}); }
};

// Saves, loads back, compares, saves again: the second file must be the first.
void roundTrip(const Project& original, const ProjectFileHeader& header, const std::string& label)
{
    TempDir dir;
    FixedClock clock;
    SaveReport sr;
    ASSERT_EQ(0, SaveXml(dir.file("a.xml"), original, header, &sr)) << label << ": " << sr.error;
    EXPECT_EQ(0, sr.skippedLessons) << label;
    Project loaded;
    ProjectFileHeader h2 = ProjectFileHeader::current();
    LoadReport lr;
    ASSERT_EQ(0, LoadXml(dir.file("a.xml"), loaded, h2, LoadSections{}, &lr)) << label << ": " << lr.error;
    EXPECT_EQ(0, lr.leftOut) << label;
    EXPECT_EQ(0, lr.replacedChars) << label;
    EXPECT_EQ("", DiffProjects(original, loaded)) << label;
    EXPECT_TRUE(header.schoolYear == h2.schoolYear) << label;
    ASSERT_EQ(0, SaveXml(dir.file("b.xml"), loaded, h2)) << label;
    EXPECT_EQ(readFile(dir.file("a.xml")), readFile(dir.file("b.xml"))) << label;
}

}  // namespace

TEST(ProjectFileTest, GeneratedProjectRoundTrips)
{
    GenProfile s;
    ASSERT_TRUE(GenProfileByName("s", &s));
    ProjectFileHeader h;
    auto p = GenerateProject(s, 7, &h);
    EXPECT_EQ(700u, p->studentArray.size());
    EXPECT_EQ(50u, p->tutorArray.size());
    EXPECT_EQ(60, p->courseMap.count());
    roundTrip(*p, h, "S");
}

TEST(ProjectFileTest, SampleProjectsRoundTripWithCentralEuropeanLetters)
{
    for (int language : {1, 2}) {
        ProjectFileHeader h;
        auto p = GenerateSampleProject(language, &h);
        roundTrip(*p, h, "sample " + std::to_string(language));
        std::string bytes = ProjectToXmlBytes(*p, h);
        for (const char* letters : {"č", "š", "ž", "ć", "đ", "Č", "Š", "Ž", "Ć", "Đ"})
            EXPECT_NE(std::string::npos, bytes.find(letters)) << language << " " << letters;
    }
}
