/*
 * Checks that a project written as XML comes back the same, that the generated projects have the
 * shape they should, and that a failed save leaves the old file alone. Most tests make a project
 * with the generator and pass it to roundTrip, which saves, loads, compares and saves again. The
 * generated and sample projects are also examined directly, for sizes, clashes and semesters. The
 * last test makes the XML layer fail on purpose and reads the outcome from the return code, the
 * log and the folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "support/modelcompare.h"
#include "platform/sys.h"
#include "platform/xml.h"
#include "project/projectfile.h"
#include "project/projectgen.h"
#include "support/testsupport.h"

using vt::test::LogCapture;
using vt::test::FixedClock;
using vt::test::readFile;
using vt::test::ScopedDataFolder;
using vt::test::TempDir;
using vt::test::writeFile;

namespace {

// Saves, loads back, compares, saves again: the second file must be the first.
void roundTrip(const Project& original, const ProjectFileHeader& header, const std::string& label)
{
    TempDir dir;
    // The clock stands still so that the two files, compared byte for byte, cannot differ because
    // of the time of saving.
    FixedClock clock;
    SaveReport sr;
    // A failed ASSERT leaves only this helper, and the test that called it runs on. The label
    // therefore has to say which project was at fault.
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
    // The second save uses the header that was loaded and not the original one, so a header value
    // lost on the way would show up in the bytes as well.
    ASSERT_EQ(0, SaveXml(dir.file("b.xml"), loaded, h2)) << label;
    EXPECT_EQ(readFile(dir.file("a.xml")), readFile(dir.file("b.xml"))) << label;
}

}  // namespace

TEST(ProjectFileTest, GeneratedProjectRoundTrips)
{
    GenProfile s;
    // The small letter is intended: "S" is used further down for the same profile, so the lookup
    // ignores case.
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
        // The letters are looked for in the bytes of the file, as the comparison of two models
        // would not show how they were written.
        std::string bytes = ProjectToXmlBytes(*p, h);
        for (const char* letters : {"č", "š", "ž", "ć", "đ", "Č", "Š", "Ž", "Ć", "Đ"})
            EXPECT_NE(std::string::npos, bytes.find(letters)) << language << " " << letters;
    }
}

TEST(ProjectFileTest, SampleWeekIsFullyPlacedWithoutClashes)
{
    ProjectFileHeader h;
    auto p = GenerateSampleProject(2, &h);
    // One is taken off for the default programme, which is in the array too.
    EXPECT_EQ(2u, p->programArray.size() - 1);
    EXPECT_EQ(6u, p->branchArray.size());
    EXPECT_EQ(30, p->courseMap.count());
    EXPECT_EQ(20u, p->tutorArray.size());
    EXPECT_EQ(12u, p->roomArray.size());
    EXPECT_EQ(2, p->buildingMap.count());
    int turnParts = 0;
    for (const Course* c : p->courseMap)
        for (const CoursePart* cp : c->courseParts)
            for (const Turn* t : cp->turns) turnParts += t->turnParts.count();
    // There are as many lessons as turn parts, which is what a fully placed week comes to here.
    EXPECT_EQ(static_cast<size_t>(turnParts), p->scheduleArray.size());
    // No room, tutor or group (with its parent and subgroups) twice in one cell.
    for (size_t i = 0; i < p->scheduleArray.size(); ++i)
        for (size_t j = i + 1; j < p->scheduleArray.size(); ++j) {
            const Schedule &a = p->scheduleArray[i], &b = p->scheduleArray[j];
            // Lessons can meet only on the same day, from the same first week and with overlapping
            // hours. A lesson that starts at 1 and lasts 2 ends at 3, so one that starts at 3 does
            // not overlap it.
            if (a.day != b.day || a.fromWeek != b.fromWeek || a.start + a.duration <= b.start ||
                b.start + b.duration <= a.start)
                continue;
            EXPECT_NE(a.room_id, b.room_id) << i << " " << j;
            // A lesson holds only the id of its turn part, so the courses are searched down to it.
            // Null means that the id was not found, which the ASSERT below catches before the
            // pointers are used.
            auto tp = [&](const Schedule& s) {
                for (const Course* c : p->courseMap)
                    for (const CoursePart* cp : c->courseParts)
                        for (const Turn* t : cp->turns)
                            if (const TurnPart* x = GetElementById(&t->turnParts, s.turn_part_id)) return x;
                // The cast gives both return statements the same type, which a lambda without a
                // declared return type needs.
                return static_cast<const TurnPart*>(nullptr);
            };
            const TurnPart *x = tp(a), *y = tp(b);
            ASSERT_TRUE(x && y);
            EXPECT_NE(x->turn->tutors[0], y->turn->tutors[0]) << i << " " << j;
            const Group* g = GetElementById(&p->groupMap, x->groups[0]);
            const Group* k = GetElementById(&p->groupMap, y->groups[0]);
            // A group clashes with itself and with its parent, since they share students. Two
            // subgroups of one parent may have lessons at the same time.
            EXPECT_TRUE(g->id != k->id && g->parent_id != k->id && k->parent_id != g->id) << i << " " << j;
        }
}

// A course's term is a rule on the start times of its lessons; the synthetic
// projects tell the semester by the turns' weeks and leave the term unset.
TEST(ProjectFileTest, SyntheticCoursesTellTheSemesterByTheirWeeks)
{
    GenProfile s;
    ASSERT_TRUE(GenProfileByName("S", &s));
    ProjectFileHeader h;
    // The projects are held by unique_ptr, which cannot be copied, so the loop takes them by
    // reference.
    for (auto& p : {GenerateProject(s, 7, &h), GenerateSampleProject(1, &h)}) {
        std::set<int> firstWeeks;
        for (const Course* c : p->courseMap) {
            EXPECT_EQ(0, c->term) << c->name;
            for (const CoursePart* cp : c->courseParts)
                for (const Turn* t : cp->turns) firstWeeks.insert(t->fromWeek);
        }
        // The set is new for each project, so each must have turns in both semesters, starting in
        // weeks 1 and 21, and in no other week.
        EXPECT_EQ((std::set<int>{1, 21}), firstWeeks);
    }
}

class ProfileRoundTrip : public ::testing::TestWithParam<const char*> {};

TEST_P(ProfileRoundTrip, LoadSaveLoadSaveIsStable)
{
    GenProfile g;
    ASSERT_TRUE(GenProfileByName(GetParam(), &g));
    ProjectFileHeader h;
    auto p = GenerateProject(g, 3, &h);
    roundTrip(*p, h, GetParam());
}

// The S profile is left out because it has its own test above, with its sizes checked as well.
INSTANTIATE_TEST_SUITE_P(Profiles, ProfileRoundTrip, ::testing::Values("M", "L", "XL"));

TEST(ProjectFileTest, GeneratedProfilesHaveTheirSizes)
{
    struct Size {
        const char* name;
        size_t tutors, rooms, students, lessons;
        // An upper limit for the id of the last student, not a count: XL has 32768 students, with
        // ids that may go up to 100000.
        int maxId;
    } sizes[] = {{"L", 700, 220, 10000, 12000, 10000}, {"XL", 4096, 256, 32768, 16384, 100000}};
    for (const Size& s : sizes) {
        GenProfile g;
        ASSERT_TRUE(GenProfileByName(s.name, &g));
        // The header is optional, and null is passed where only the project matters.
        auto p = GenerateProject(g, 1, nullptr);
        EXPECT_EQ(s.tutors, p->tutorArray.size()) << s.name;
        EXPECT_EQ(s.rooms, p->roomArray.size()) << s.name;
        EXPECT_EQ(s.students, p->studentArray.size()) << s.name;
        EXPECT_EQ(s.lessons, p->scheduleArray.size()) << s.name;
        EXPECT_LE(p->studentArray.back().id, s.maxId) << s.name;
        int locked = 0;
        for (const Schedule& l : p->scheduleArray) locked += (l.flags & SCHEDULE_FLAG_LOCKED) ? 1 : 0;
        // One lesson in twenty is locked, rounded up: 12000 give 600, and 16384 give 820 because
        // 819.2 is rounded up.
        EXPECT_EQ((p->scheduleArray.size() + 19) / 20, static_cast<size_t>(locked)) << s.name;  // 5 %
    }
    // An unknown name is refused before anything is written, so null will do for the result.
    EXPECT_FALSE(GenProfileByName("XXL", nullptr));
}

TEST(ProjectFileTest, ShippedSamplesLoadAndResaveStably)
{
    for (const char* name : {"sample_uni_lng1.xml", "sample_uni_lng2.xml"}) {
        const std::string path = std::string(VT_RESOURCE_DIR) + "/samples/" + name;
        Project p;
        ProjectFileHeader h = ProjectFileHeader::current();
        LoadReport r;
        ASSERT_EQ(0, LoadXml(path, p, h, LoadSections{}, &r)) << name << ": " << r.error;
        EXPECT_EQ(120u, p.scheduleArray.size()) << name;
        EXPECT_EQ(0, r.replacedChars) << name;
        ProjectFileHeader regenerated;
        // Character 14 of the file name is the language digit in "sample_uni_lng1.xml". Files
        // named differently would need another way to tell.
        auto fresh = GenerateSampleProject(name[14] == '1' ? 1 : 2, &regenerated);
        EXPECT_EQ("", DiffProjects(*fresh, p)) << name;  // the file is what the generator makes
        roundTrip(p, h, name);
    }
}

// An element the XML layer cannot create is tried once more after a pause;
// when the second try fails too, the save is abandoned and the file on disk
// stays as it was, wherever in the document the failure came.
TEST(ProjectFileTest, AnElementThatCannotBeCreatedIsRetriedOnceThenTheSaveIsAbandoned)
{
    ScopedDataFolder data;
    TempDir dir;
    FixedClock clock;
    ProjectFileHeader h;
    std::unique_ptr<Project> p = GenerateSampleProject(1, &h);
    ASSERT_EQ(0, SaveXml(dir.file("clean.xml"), *p, h));
    // The bytes of an undisturbed save are the measure for the cases where the retry succeeds.
    // They can match only because the clock is fixed.
    const std::string clean = readFile(dir.file("clean.xml"));
    struct Case {
        // How many creations fail in a row, and how many succeed before that. One failure is cured
        // by the retry, two also use up the retry. The value 400 puts the failure in the middle of
        // the document.
        int failures, after;
        bool saved;
    };
    for (const Case& c : {Case{1, 0, true}, Case{1, 400, true}, Case{2, 0, false}, Case{2, 400, false}}) {
        SCOPED_TRACE(std::to_string(c.failures) + " after " + std::to_string(c.after));
        const std::string path = dir.file("p.xml");
        // A short old content makes it plain afterwards whether the file on disk was replaced.
        writeFile(path, "<root/>");
        LogCapture log;
        SaveReport report;
        vt::xml::setElementFault(c.failures, c.after);
        const int r = SaveXml(path, *p, h, &report);
        // The fault setting is global to the XML layer, so it is cleared straight after the save,
        // before a check can fail and before the next case.
        vt::xml::setElementFault(0);
        int tries = 0;
        for (const auto& e : log.entries())
            if (e.message.rfind("Error writing XML: cannot create the element", 0) == 0) ++tries;
        // The message is logged for the first failure only. A failed retry has its own text, so
        // the count is 1 in all four cases, and a higher one would mean that the save went on to
        // further elements.
        EXPECT_EQ(1, tries) << "one retry, then no further element is tried";
        EXPECT_TRUE(log.contains("(Repeating again function in 0.5 sec...)", LOG_WARNING));
        if (c.saved) {
            EXPECT_EQ(0, r) << report.error;
            EXPECT_TRUE(log.contains("Repeated function is now OK.", LOG_WARNING));
            EXPECT_EQ(clean, readFile(path)) << "the document is whole";
        } else {
            EXPECT_EQ(-1, r);
            EXPECT_TRUE(log.contains("Repeated XML write function was not OK", LOG_WARNING));
            EXPECT_FALSE(report.error.empty());
            // An abandoned save must not have touched the target, not even by emptying it.
            EXPECT_EQ("<root/>", readFile(path));
        }
    }
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) left.push_back(e.path().filename());
    // The order in which a folder is listed is not defined, so the names are sorted before they
    // are compared.
    std::sort(left.begin(), left.end());
    // Only the two expected files may be left, so neither a finished nor an abandoned save leaves
    // a working file behind.
    EXPECT_EQ((std::vector<std::string>{"clean.xml", "p.xml"}), left);
}
