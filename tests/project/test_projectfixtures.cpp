/*
 * Checks the project file loader against stored fixtures, hand-written damage and pseudo-random
 * damage. The fixture tests pass a Project, a header and a LoadReport to LoadXml, require result 0
 * and then compare the filled model with literal values, so those literals and the XML files have
 * to change together. The repair tests work on files in a temporary folder, because a successful
 * repair rewrites the file it was given and leaves the former bytes beside it as .bak. The last
 * test stays in memory with LoadXmlBytes and accepts two outcomes: 0 with a model inside its
 * bounds, or -2 with an error naming the source.
 */
#include <gtest/gtest.h>

#include <random>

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

// VT_TEST_FIXTURES has to come from the build as a string. The std::string around it is needed
// because two plain character literals cannot be joined with +.
std::string fixture(const std::string& name) { return std::string(VT_TEST_FIXTURES) + "/project/" + name; }

}  // namespace

TEST(ProjectFixtureTest, OlderFormLoadsIntoTheExpectedModel)
{
    Project p;
    ProjectFileHeader h = ProjectFileHeader::current();
    LoadReport r;
    // ASSERT rather than EXPECT, because the checks below index into arrays that a failed load
    // would leave short.
    ASSERT_EQ(0, LoadXml(fixture("oldform.xml"), p, h, LoadSections{}, &r)) << r.error;
    // The header started out as current(), so 999 shows that the load replaced the build number
    // with the file's own.
    EXPECT_EQ(999, h.build);
    EXPECT_TRUE(h.basicMode);
    EXPECT_TRUE(h.misc.settingsFlags & ALLOW_MOBILE_EXPORT);
    EXPECT_EQ(2012, h.schoolYear.schoolYear);

    ASSERT_EQ(6, p.timeList.count);
    // Labels stand on every second slot: 0, 2 and 4 are named and 1, 3 and 5 stay empty. Slot 4
    // starts at 09:00 and its end label already reads 10:00.
    const char* starts[] = {"07:00", "", "08:00", "", "09:00", ""};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(starts[i], p.timeList.startLabels[i]) << i;
    EXPECT_EQ("10:00", p.timeList.endLabels[4]);

    ASSERT_EQ(1u, p.tutorArray.size());
    EXPECT_EQ("Ana", p.tutorArray[0].name);
    // E8 is the Windows-1250 byte for c with a caron, so the model holds one byte per letter here,
    // not UTF-8.
    EXPECT_EQ("U\xE8ilnica 3", p.roomArray[0].name);
    EXPECT_EQ((IntList{1}), p.roomArray[0].room_properties);
    ASSERT_EQ(2u, p.programArray.size());  // the default programme and one of the file
    EXPECT_EQ(0, p.programArray[0].id);
    EXPECT_EQ(4, p.programArray[0].years);

    // Blocks: the room's Monday slots 0-1, the tutor's weektable slot 29-27 = 2, the note's own block.
    ASSERT_EQ(3, p.reservationMap.count());
    const Reservation* room = p.reservationMap.at(0);
    EXPECT_EQ((IntList{3}), room->rooms);
    EXPECT_EQ(0, room->start);
    EXPECT_EQ(2, room->duration);
    // The type tells the sources apart: 1 for the room's block, 2 for the tutor's, 4 for the
    // note's.
    EXPECT_EQ(1, room->type);
    const Reservation* tutor = p.reservationMap.at(1);
    EXPECT_EQ((IntList{2}), tutor->tutors);
    EXPECT_EQ(2, tutor->type);
    EXPECT_EQ(2, tutor->start);
    EXPECT_EQ(15, tutor->toWeek);
    const Reservation* note = p.reservationMap.at(2);
    EXPECT_EQ(4, note->type);
    EXPECT_EQ(1, note->fromDay);
    EXPECT_EQ("Sestanek katedre", note->note);

    ASSERT_EQ(2, p.groupMap.count());
    EXPECT_EQ(GROUP_TREE_HAS_CHILDREN, p.groupMap.at(0)->tree_flags);
    EXPECT_EQ(0u, p.groupMap.at(1)->tree_flags);

    ASSERT_EQ(1, p.courseMap.count());
    const Course* c = p.courseMap.at(0);
    EXPECT_EQ(COURSE_FLAG_SELECTABLE, c->flags);
    ASSERT_EQ(2, c->courseParts.count());
    const CoursePart* lecture = c->courseParts.at(0);
    const Turn* lt = lecture->turns.at(0);
    EXPECT_EQ(1, lt->no_pauses);
    EXPECT_EQ(15, lt->toWeek);
    ASSERT_EQ(1, lt->durations.count());
    EXPECT_EQ(15, lt->durations.items[0].toWeek);
    EXPECT_EQ((IntList{1}), lt->turnParts.at(0)->groups);  // group 9 does not exist (build below 1000)
    EXPECT_EQ((IntList{2}), lecture->possible_tutors);
    const CoursePart* tutorial = c->courseParts.at(1);
    EXPECT_EQ(2, tutorial->id);
    ASSERT_EQ(2, tutorial->turns.count());
    EXPECT_EQ(5, tutorial->turns.at(0)->fromWeek);
    EXPECT_EQ(52, tutorial->turns.at(0)->toWeek);
    EXPECT_EQ(2, tutorial->turns.at(0)->id);
    // Ids and indexes run separately: the part's second turn has id 3 but index 1, its zero-based
    // place within the part.
    EXPECT_EQ(3, tutorial->turns.at(1)->id);
    EXPECT_EQ(1, tutorial->turns.at(1)->index);
    ASSERT_EQ(2u, p.scheduleArray.size());
    EXPECT_EQ(2, p.scheduleArray[1].id);
}

TEST(ProjectFixtureTest, Windows1250FileLoads)
{
    Project p;
    ProjectFileHeader h;
    LoadReport r;
    ASSERT_EQ(0, LoadXml(fixture("windows1250.xml"), p, h, LoadSections{}, &r)) << r.error;
    ASSERT_EQ(1u, p.tutorArray.size());
    EXPECT_EQ("\xC8rtomir", p.tutorArray[0].name);
    EXPECT_EQ("\x8Aumi\xE8", p.tutorArray[0].surname);
    // The literal is split because a hex escape takes in all hex digits that follow it. Written in
    // one piece, the letters e and a would become part of the escapes before them.
    EXPECT_EQ("\x8E" "e\x9E" "a", p.groupMap.at(0)->name);
    EXPECT_EQ("vrstica 1\nvrstica 2", p.groupMap.at(0)->note);
    EXPECT_EQ(2421, h.build);
}

TEST(ProjectFixtureTest, LostResTagIsRepairedKeepingTheOriginal)
{
    ScopedDataFolder data;
    TempDir dir;
    const std::string path = dir.file("damaged.xml");
    // Read before the load, since a repair overwrites the copy in the temporary folder and the
    // original bytes are needed for the .bak check.
    const std::string original = readFile(fixture("damaged_res.xml"));
    writeFile(path, original);
    Project p;
    ProjectFileHeader h;
    LoadReport r;
    ASSERT_EQ(0, LoadXml(path, p, h, LoadSections{}, &r)) << r.error;
    EXPECT_TRUE(r.repaired);
    ASSERT_EQ(2, p.reservationMap.count());
    EXPECT_EQ("Sestanek", p.reservationMap.at(0)->note);
    EXPECT_EQ("Izpit", p.reservationMap.at(1)->note);
    EXPECT_EQ(original, readFile(path + ".bak"));
    std::string repaired = readFile(path);
    EXPECT_NE(std::string::npos, repaired.find("Sestanek</res><res"));
    // The file on disk must be exactly what RepairResTags returns, so the loader may not reformat
    // anything else while repairing.
    EXPECT_EQ(RepairResTags(original), repaired);
}

TEST(ProjectFixtureTest, AnUnrepairableFileIsLeftAsItWas)
{
    ScopedDataFolder data;
    TempDir dir;
    const std::string path = dir.file("broken.xml");
    // The repair turns this into id="1"</res><res, which still is not well-formed XML. The load
    // must then return -2 and write neither the file nor a .bak.
    const std::string bytes = "<root><rooms><room id=\"1\"/res><res";  // repairable pattern, still broken
    writeFile(path, bytes);
    Project p;
    ProjectFileHeader h;
    LoadReport r;
    EXPECT_EQ(-2, LoadXml(path, p, h, LoadSections{}, &r));
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(bytes, readFile(path));
    EXPECT_FALSE(vt::sys::fileExists(path + ".bak"));
    // A file that cannot be found gives -1, distinct from the -2 of a file that was read but
    // refused.
    EXPECT_EQ(-1, LoadXml(dir.file("missing.xml"), p, h));
}

TEST(ProjectFixtureTest, RepairOnlyRestoresTheLostBracket)
{
    // The rows cover a lost bracket inside the text and at position 0, a text that is already
    // whole and must not gain a second bracket, and two near misses that must come back unchanged.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"a/res><res", "a</res><res"},
                 {"a</res><res", "a</res><res"},
                 {"/res><res", "</res><res"},
                 {"a/res><re", "a/res><re"},
                 {"a/rex><res", "a/rex><res"}};
    for (const Case& c : cases) EXPECT_EQ(c.out, RepairResTags(c.in)) << c.in;
}

// Truncations and byte flips of the sample never crash the loader: it either
// loads or refuses with a reason.
TEST(ProjectFixtureTest, DamagedSampleIsLoadedOrRefused)
{
    ProjectFileHeader h;
    auto sample = GenerateSampleProject(2, &h);
    const std::string bytes = ProjectToXmlBytes(*sample, h);
    LogCapture quiet;
    // The fixed seed makes a failing round repeatable with the same standard library; the
    // distributions may give other values with another one.
    std::mt19937 rng(12345);
    int loaded = 0, refused = 0;
    for (int i = 0; i < 40; ++i) {
        std::string damaged = bytes;
        if (i < 15) {
            // Rounds 0 to 14 keep 1/16 to 15/16 of the bytes, so no round sees the whole text.
            // Multiplying before dividing keeps the integer division from giving 0.
            damaged.resize(bytes.size() * static_cast<size_t>(i + 1) / 16);
        } else {
            // Rounds 15 to 39 overwrite one to five bytes: round 15 one, round 19 five, round 20
            // one again. A drawn byte may equal the old one, so a round can leave the text intact.
            for (int k = 0; k < 1 + i % 5; ++k) {
                size_t at = std::uniform_int_distribution<size_t>(0, bytes.size() - 1)(rng);
                damaged[at] = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(rng));
            }
        }
        Project p;
        ProjectFileHeader hh = ProjectFileHeader::current();
        LoadReport r;
        int result = LoadXmlBytes(damaged, "sample.xml", p, hh, LoadSections{}, &r);
        ASSERT_TRUE(result == 0 || result == -2) << i;
        if (result == 0) {
            ++loaded;
            // Damage may lose lessons but must not add any.
            EXPECT_LE(p.scheduleArray.size(), sample->scheduleArray.size());
            for (const Schedule& s : p.scheduleArray) {
                // The end is exclusive: a lesson may finish exactly at the slot count but not
                // beyond it.
                EXPECT_TRUE(s.day >= 0 && s.day < 7 && s.start >= 0 && s.start + s.duration <= p.timeList.count);
                EXPECT_EQ(WEEK_FLAGS_LEN, s.week_flags.size());
            }
            for (const Reservation* res : p.reservationMap)
                EXPECT_TRUE(res->fromDay >= 0 && res->toDay < 7 && res->start >= 0 && res->duration > 0);
        } else {
            ++refused;
            EXPECT_NE(std::string::npos, r.error.find("sample.xml")) << r.error;
        }
    }
    // Both outcomes have to occur, otherwise one branch above would have checked nothing. The 15
    // truncated texts all lack their end, which is why more than 10 refusals are expected.
    EXPECT_GT(refused, 10);
    EXPECT_GT(loaded, 0);
}
