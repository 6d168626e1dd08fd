/*
 * Tests importing a saved project file into the open project, undoing such an import, cloning a
 * project, the rules between component ticks, and a text check for unclosed elements. The import
 * tests share the one project behind P(): writeSource builds a project there and saves it,
 * buildTarget then replaces it with the open project, and MergeProjectFile reads the saved file
 * into that. The order matters because both builders work on the same P(). Records added by a
 * merge carry its batch number as merge_id, and UndoMerge takes that number to remove them.
 */
#include <gtest/gtest.h>

#include <set>

#include "model/course.h"
#include "model/model.h"
#include "support/modelcompare.h"
#include "project/projectfile.h"
#include "project/projectgen.h"
#include "project/projectmerge.h"
#include "support/modelbuilder.h"
#include "support/testsupport.h"

using vt::test::checkNoDanglingReferences;
using vt::test::FixedClock;
using vt::test::LogCapture;
using vt::test::ModelBuilder;
using vt::test::ScopedDataFolder;
using vt::test::writeFile;

namespace {

ComponentChecks allComponents()
{
    ComponentChecks c;
    c.fill(true);
    return c;
}

ComponentChecks only(std::initializer_list<int> items)
{
    ComponentChecks c{};
    for (int i : items) c[static_cast<size_t>(i)] = true;
    return c;
}

// The default programme 0 every project file starts with.
void defaultProgram()
{
    // Goes straight into P() with id 0, the programme that the branch "Open" refers to. Call it
    // once the ModelBuilder exists, as the builders here do.
    Program def;
    def.id = 0;
    def.name = "(none)";
    def.years = 4;
    P().programArray.push_back(def);
}

// Saves whatever P() holds at the moment. It uses EXPECT because gtest's ASSERT macros need a
// function returning void, so after a failed save the test still goes on.
std::string saveCurrent(const std::string& path)
{
    SaveReport r;
    EXPECT_EQ(0, SaveXml(path, P(), ProjectFileHeader::current(), &r)) << r.error;
    return path;
}

// Two snapshots are equal only if nothing in the project or header changed in between. The text
// includes a timestamp, so a test that compares snapshots has to hold the clock still.
std::string snapshot() { return ProjectToXmlBytes(P(), ProjectFileHeader::current()); }

// Returns the first match or null. The pointer leads into P() itself, so look the tutor up again
// after an import or undo that may add or remove entries.
const Tutor* tutorNamed(const std::string& surname)
{
    for (const Tutor& t : P().tutorArray)
        if (t.surname == surname) return &t;
    return nullptr;
}
const Room* roomNamed(const std::string& name)
{
    for (const Room& r : P().roomArray)
        if (r.name == name) return &r;
    return nullptr;
}
const Branch* branchNamed(const std::string& name)
{
    for (const Branch& b : P().branchArray)
        if (b.name == name) return &b;
    return nullptr;
}
const Course* courseNamed(const std::string& name)
{
    for (const Course* c : P().courseMap)
        if (c->name == name) return c;
    return nullptr;
}
// getPropertyByName yields a position in the list, negative when the name is absent. This turns it
// into the record's id, or -1.
int propertyId(const PropertyList& list, const std::string& name)
{
    int i = getPropertyByName(&list, name);
    return i < 0 ? -1 : list.items[static_cast<size_t>(i)].id;
}

// The open project: one of everything, ids that differ from the file's.
struct Target {
    // Ids as the open project assigned them, so that a test can tell a translated reference from
    // one copied with the file's number.
    int lecture, projector, r1, ana, physics, ph1, g1a, mechanics, tp;
};
// Values the import should take over differ from the file's: code AN against ANA2, 30 seats
// against 55, Physics with 1 year against 3.
Target buildTarget()
{
    ModelBuilder b;
    defaultProgram();
    Target t;
    // With Seminar and Lab first, Lecture is the third type here but the second in the file, so an
    // untranslated type id would name the wrong type.
    b.execType("Seminar");
    b.execType("Lab");
    t.lecture = b.execType("Lecture");
    t.projector = b.roomProperty("Projector");
    b.room("R0");
    t.r1 = b.room("R1", 30);
    t.ana = b.tutor("Ana", "Novak");
    getTutorById(t.ana)->code = "AN";
    t.physics = b.program("Physics", 1);
    t.ph1 = b.branch(t.physics, "PH1", 1);
    t.g1a = b.group("1a", t.ph1);
    t.mechanics = b.course("Mechanics", {t.ph1});
    int cp = b.coursePart(t.mechanics, t.lecture);
    // Each pass adds a course with one part, which makes 40 course parts with the Mechanics one,
    // against three in the file. Sharing a name does no harm, as courses are not matched by name.
    for (int i = 0; i < 39; ++i) b.coursePart(b.course("filler", {t.ph1}), t.lecture);
    int turn = b.turn(cp, {t.ana}, t.r1);
    t.tp = b.turnPart(turn, {t.g1a});
    b.lesson(t.mechanics, t.tp, t.r1, 0, 0);
    return t;
}

// The file to import: matched and new records of every kind, and lessons
// that cannot all be taken.
struct Source {
    std::string path;
    int lessonRoomless;  // names room 77, which the file does not hold
};
// Leaves the source project in P(), so call it before buildTarget. The other way round, the import
// would run into the source project itself.
Source writeSource(const std::string& path)
{
    ModelBuilder b;
    defaultProgram();
    // The ten extra slots make slot 35 valid in this file while it lies past the end of the open
    // project's day.
    for (int i = 0; i < 10; ++i) AddToTimeList(&P().timeList, "22:00", "22:30");  // 40 slots
    int tutorial = b.execType("Tutorial");
    int lecture = b.execType("Lecture");
    int projector = b.roomProperty("Projector");
    int r9 = b.room("R9", 12, {projector});
    int r1 = b.room("R1", 55);
    int cene = b.tutor("Cene", "Zupan");
    int ana = b.tutor(" Ana ", "Novak");
    getTutorById(ana)->code = "ANA2";
    // The default rooms cross over: the matched tutor gets a new room and the new tutor a matched
    // one, so both ways of translating a room id are covered.
    getTutorById(ana)->default_room = r9;
    getTutorById(cene)->default_room = r1;
    int chem = b.program("Chemistry", 2);
    int phys = b.program("Physics", 3);
    int ch1 = b.branch(chem, "CH1", 2);
    int ph1 = b.branch(phys, "PH1", 1);
    int open = b.branch(0, "Open", 1);
    int gch = b.group("ch-a", ch1);
    int g1a = b.group("1a", ph1);
    GetGroupById(g1a)->size = 33;
    int reactions = b.course("Reactions", {ch1});
    int rLec = b.coursePart(reactions, lecture);
    int rTut = b.coursePart(reactions, tutorial);
    int rLecTurn = b.turn(rLec, {cene}, r9);
    int rTutTurn = b.turn(rTut, {ana}, 0);
    int rLecTp = b.turnPart(rLecTurn, {gch});
    // This turn part holds one new and one matched group, so its list mixes both kinds of id.
    b.turnPart(rTutTurn, {gch, g1a});
    int waves = b.course("Waves", {ph1, open});
    int wTurn = b.turn(b.coursePart(waves, lecture), {ana}, r1);
    int wTp = b.turnPart(wTurn, {g1a});
    b.lesson(reactions, rLecTp, r9, 1, 4);
    Source s;
    s.lessonRoomless = b.lesson(waves, wTp, 77, 2, 0);
    b.lesson(reactions, rLecTp, r9, 3, 35);  // outside the open project's 30 slots
    b.lesson(reactions, wTp, r1, 4, 0);      // a turn part of another course
    s.path = saveCurrent(path);
    return s;
}

}  // namespace

// Each row changes one tick and compares the whole set afterwards. Ticking an item also ticks what
// it needs, directly or not: group blocks bring groups, branches and programmes. Clearing an item
// clears what depends on it: without rooms there are no room blocks, courses or lessons. Nothing
// depends on students, index 9, so clearing them leaves the other ten ticked.
TEST(ComponentRulesTest, TickingNeedsAndClearingDependents)
{
    struct Case {
        ComponentChecks before;
        int item;
        bool on;
        ComponentChecks after;
    } cases[] = {
        {only({}), COMPONENT_LESSONS, true,
         only({COMPONENT_ROOMS, COMPONENT_TUTORS, COMPONENT_COURSES, COMPONENT_GROUPS, COMPONENT_BRANCHES,
               COMPONENT_PROGRAMS, COMPONENT_LESSONS})},
        {allComponents(), COMPONENT_PROGRAMS, false,
         only({COMPONENT_ROOMS, COMPONENT_ROOM_BLOCKS, COMPONENT_TUTORS, COMPONENT_TUTOR_BLOCKS, COMPONENT_STUDENTS})},
        {only({}), COMPONENT_GROUP_BLOCKS, true,
         only({COMPONENT_GROUP_BLOCKS, COMPONENT_GROUPS, COMPONENT_BRANCHES, COMPONENT_PROGRAMS})},
        {allComponents(), COMPONENT_ROOMS, false,
         only({COMPONENT_TUTORS, COMPONENT_TUTOR_BLOCKS, COMPONENT_PROGRAMS, COMPONENT_BRANCHES, COMPONENT_GROUPS,
               COMPONENT_GROUP_BLOCKS, COMPONENT_STUDENTS})},
        {allComponents(), COMPONENT_STUDENTS, false,
         only({0, 1, 2, 3, 4, 5, 6, 7, 8, 10})},
    };
    for (const Case& c : cases) {
        ComponentChecks checks = c.before;
        // The tick has to change before the call, since the rules get just the item's index and
        // must read its new state from the set.
        checks[static_cast<size_t>(c.item)] = c.on;
        ApplyComponentRules(checks, c.item, true);
        EXPECT_EQ(c.after, checks) << "item " << c.item;
    }
    // The new-project list has no lessons; its rules never tick them.
    ComponentChecks checks = only({});
    checks[COMPONENT_COURSES] = true;
    ApplyComponentRules(checks, COMPONENT_COURSES, false);
    EXPECT_EQ(only({COMPONENT_COURSES, COMPONENT_ROOMS, COMPONENT_TUTORS, COMPONENT_BRANCHES, COMPONENT_PROGRAMS}),
              checks);
    // Here unmet needs are not added; the items that have them are dropped. Rooms are not ticked,
    // so courses, lessons and room blocks go, while tutors and students stay.
    EXPECT_EQ(only({COMPONENT_TUTORS, COMPONENT_STUDENTS}),
              ConsistentComponents(only({COMPONENT_TUTORS, COMPONENT_STUDENTS, COMPONENT_COURSES,
                                         COMPONENT_LESSONS, COMPONENT_ROOM_BLOCKS})));
}

TEST(CloneProjectTest, TheCopyIsEqualAndIndependent)
{
    GenProfile profile;
    ASSERT_TRUE(GenProfileByName("s", &profile));
    ProjectFileHeader h;
    auto original = GenerateProject(profile, 3, &h);
    // These values cannot be worked out again from the remaining records, so the copy must carry
    // them over. With maxId reset to the largest id in use, a clone could hand out the id of a
    // deleted course again.
    original->deletedReservationIds = {4, 9};
    original->courseMap.maxId += 50;  // ids handed out and deleted since
    original->turnPartIdsIssued = 90000;
    auto copy = CloneProject(*original);
    EXPECT_EQ("", DiffProjects(*original, *copy));
    EXPECT_TRUE(checkNoDanglingReferences(*copy));
    EXPECT_EQ(original->deletedReservationIds, copy->deletedReservationIds);
    EXPECT_EQ(original->courseMap.maxId, copy->courseMap.maxId);
    EXPECT_EQ(90000, copy->turnPartIdsIssued);
    // The tree of the copy is its own.
    for (const Course* c : copy->courseMap)
        for (const CoursePart* cp : c->courseParts) {
            // The back pointer must lead to the copy's own course. One still aimed at the original
            // would dangle once that project is freed.
            EXPECT_EQ(c, cp->course);
            EXPECT_NE(GetElementById(&original->courseMap, c->id), cp->course);
        }
    copy->courseMap.at(0)->name = "changed";
    copy->tutorArray[0].surname = "changed";
    EXPECT_NE("changed", original->courseMap.at(0)->name);
    EXPECT_NE("changed", original->tutorArray[0].surname);
}

TEST(MergeImportTest, MatchesUpdatesAddsAndTranslates)
{
    ScopedDataFolder data;
    Source src = writeSource(data.file("other.xml"));
    Target t = buildTarget();
    int largestPart = 0;
    for (const Course* c : P().courseMap)
        for (const CoursePart* cp : c->courseParts) largestPart = std::max(largestPart, cp->id);
    LogCapture log;
    MergeReport rep = MergeProjectFile(src.path, allComponents(), 3);
    ASSERT_EQ(0, rep.result) << rep.error;
    EXPECT_EQ(src.path, LastImportPath());
    EXPECT_TRUE(checkNoDanglingReferences(P()));

    // Tutors: Ana matched after trimming, Cene new.
    EXPECT_EQ(1, rep.tutors.matched);
    EXPECT_EQ(1, rep.tutors.added);
    const Tutor* ana = tutorNamed("Novak");
    const Tutor* cene = tutorNamed("Zupan");
    ASSERT_TRUE(ana && cene);
    EXPECT_EQ(t.ana, ana->id);
    EXPECT_EQ("Ana", ana->name);
    EXPECT_EQ("ANA2", ana->code);
    // A matched tutor keeps merge_id 0 even though its code was overwritten, so it does not belong
    // to the batch. The added one carries the number 3.
    EXPECT_EQ(0, ana->merge_id);
    EXPECT_EQ(3, cene->merge_id);
    // Rooms: R1 matched and updated, R9 new with the open project's property.
    const Room* r1 = roomNamed("R1");
    const Room* r9 = roomNamed("R9");
    ASSERT_TRUE(r1 && r9);
    EXPECT_EQ(t.r1, r1->id);
    EXPECT_EQ(55, r1->num_of_seats);
    EXPECT_EQ(0, r1->merge_id);
    EXPECT_EQ(3, r9->merge_id);
    EXPECT_EQ(std::vector<int32_t>{t.projector}, r9->room_properties.data);
    // Default rooms follow the rooms of the open project.
    EXPECT_EQ(r9->id, ana->default_room);
    EXPECT_EQ(r1->id, cene->default_room);
    // Programmes and branches; a branch of the default programme stays on it.
    EXPECT_EQ(3, getProgramById(t.physics)->years);
    const Branch* ch1 = branchNamed("CH1");
    const Branch* open = branchNamed("Open");
    ASSERT_TRUE(ch1 && open);
    EXPECT_EQ("Chemistry", getProgramById(ch1->program_id)->name);
    EXPECT_EQ(3, ch1->merge_id);
    EXPECT_EQ(0, open->program_id);
    EXPECT_EQ(1, rep.branches.matched);
    EXPECT_EQ(2, rep.branches.added);
    // Groups: 1a matched (size taken over), ch-a new on the new branch.
    EXPECT_EQ(33, GetGroupById(t.g1a)->size);
    const Group* gch = GetGroupByName(&P().groupMap, "ch-a");
    ASSERT_TRUE(gch);
    EXPECT_EQ(ch1->id, gch->branch_id);
    // Courses are always new; their tree names the open project's records.
    const Course* reactions = courseNamed("Reactions");
    ASSERT_TRUE(reactions);
    EXPECT_EQ(3, reactions->merge_id);
    EXPECT_EQ(std::vector<int32_t>{ch1->id}, reactions->branches.data);
    // The key is an execution type id, not the part's own id, so finding an entry under t.lecture
    // also shows that the file's type id was translated.
    const CoursePart* lec = GetElementById(&reactions->courseParts, t.lecture);
    const int tutorialType = propertyId(P().executionTypeList, "Tutorial");
    ASSERT_TRUE(lec);
    ASSERT_TRUE(GetElementById(&reactions->courseParts, tutorialType));
    EXPECT_EQ(1, rep.executionTypes.added);
    const Turn* turn = lec->turns.at(0);
    EXPECT_EQ(r9->id, turn->room_id);
    EXPECT_EQ(std::vector<int32_t>{cene->id}, turn->tutors.data);
    const TurnPart* tp = turn->turnParts.at(0);
    EXPECT_EQ(3, tp->merge_id);
    EXPECT_EQ(std::vector<int32_t>{gch->id}, tp->groups.data);
    // Course-part ids: the largest in use plus two for the first one.
    int firstPart = INT32_MAX;
    // The smallest id within batch 3 is taken as the first one issued. With a largest id of 40
    // before the import, it has to be 42.
    for (const Course* c : P().courseMap)
        if (c->merge_id == 3)
            for (const CoursePart* cp : c->courseParts) firstPart = std::min(firstPart, cp->id);
    EXPECT_EQ(largestPart + 2, firstPart);

    // Lessons: two taken (one loses its unknown room), one outside the day,
    // one on a turn part of another course.
    EXPECT_EQ(2, rep.lessons.added);
    EXPECT_EQ(1, rep.lessonsOutOfPlace);
    EXPECT_EQ(1, rep.lessonsWithoutCourse);
    EXPECT_GE(rep.unresolvedReferences, 1);
    // Entry 0 is the open project's own lesson, and the two imported ones follow it in file order.
    ASSERT_EQ(3u, P().scheduleArray.size());
    const Schedule& first = P().scheduleArray[1];
    EXPECT_EQ(reactions->id, first.course_id);
    EXPECT_EQ(tp->id, first.turn_part_id);
    EXPECT_EQ(r9->id, first.room_id);
    EXPECT_EQ(3, first.merge_id);
    EXPECT_EQ(WEEK_FLAGS_LEN, first.week_flags.size());
    const Schedule& roomless = P().scheduleArray[2];
    // old_id keeps the lesson's id from the file, which identifies it after the import has given
    // it a new one.
    EXPECT_EQ(src.lessonRoomless, roomless.old_id);
    EXPECT_EQ(0, roomless.room_id);
    EXPECT_EQ(courseNamed("Waves")->id, roomless.course_id);
    EXPECT_TRUE(log.contains("Imported lesson"));
    // The turn parts' allocation counts the imported lessons.
    EXPECT_GT(tp->allocated + tp->allocatedD, 0);
}

TEST(MergeImportTest, WithoutMergingNewRecordsAreTheProjectsOwn)
{
    ScopedDataFolder data;
    Source src = writeSource(data.file("other.xml"));
    Target t = buildTarget();
    ASSERT_EQ(0, MergeProjectFile(src.path, only({COMPONENT_TUTORS}), 0).result);
    EXPECT_EQ(0, GetMaxMergeId());
    const Tutor* cene = tutorNamed("Zupan");
    ASSERT_TRUE(cene);
    // Rooms are not in the run: a new tutor has no default room, a matched
    // one keeps its own.
    EXPECT_EQ(0, cene->default_room);
    // Set between the two runs. The second run matches both tutors and adds none, and Ana's
    // default room in the file, R9, must not replace R1 while rooms are left out.
    getTutorById(t.ana)->default_room = t.r1;
    ASSERT_EQ(0, MergeProjectFile(src.path, only({COMPONENT_TUTORS}), 0).result);
    EXPECT_EQ(t.r1, getTutorById(t.ana)->default_room);
    EXPECT_EQ(2u, P().tutorArray.size());
    EXPECT_TRUE(checkNoDanglingReferences(P()));
}

// An import is all or nothing. The rows fail while the file is read (-1) or while its records are
// merged (-2), and the project's XML must be identical before and after.
TEST(MergeImportTest, AFailedImportLeavesTheProjectAsItWas)
{
    ScopedDataFolder data;
    FixedClock clock;  // the snapshots' timestamps never cross a second
    Source src = writeSource(data.file("other.xml"));
    std::string text = vt::test::readFile(src.path);
    // Half of the text leaves at least the root element unclosed, so the file exists but cannot be
    // parsed.
    writeFile(data.file("cut.xml"), text.substr(0, text.size() / 2));
    {
        // A branch of a programme the file does not hold.
        ModelBuilder b;
        defaultProgram();
        b.branch(9, "Lost", 1);
        saveCurrent(data.file("lostbranch.xml"));
    }
    struct Case {
        std::string label, path;
        ComponentChecks checks;
        int result;
        std::string logLine;
        bool storeFull;
    } cases[] = {
        {"truncated", data.file("cut.xml"), allComponents(), -1, "Error by opening file!", false},
        {"missing", data.file("none.xml"), allComponents(), -1, "Error by opening file!", false},
        {"unmapped branch", data.file("lostbranch.xml"), allComponents(), -2, "Error by importing branches!", false},
        {"room store full", src.path, only({COMPONENT_ROOMS}), -2, "Error by importing rooms file!", true},
    };
    for (const Case& c : cases) {
        buildTarget();
        // With all room places taken, R1 can still be matched but R9 has nowhere to go, so the
        // rooms step fails.
        if (c.storeFull)
            while (P().roomArray.size() < static_cast<size_t>(MAX_ROOMS)) addRoom(P().roomArray)->name = "x";
        const std::string before = snapshot();
        LogCapture log;
        MergeReport rep = MergeProjectFile(c.path, c.checks, 5);
        EXPECT_EQ(c.result, rep.result) << c.label;
        EXPECT_EQ(c.logLine, rep.logLine) << c.label;
        EXPECT_EQ(c.storeFull, rep.storeFull) << c.label;
        EXPECT_FALSE(rep.error.empty()) << c.label;
        EXPECT_TRUE(log.contains(c.logLine, LOG_MAJOR)) << c.label;
        EXPECT_EQ(before, snapshot()) << c.label;
        EXPECT_EQ(0, GetMaxMergeId()) << c.label;
    }
}

// Imports two files as batches 1 and 2 and undoes the older one first, which shows that a batch
// can be removed from beneath a later one.
TEST(UndoMergeTest, RemovesExactlyTheBatch)
{
    ScopedDataFolder data;
    Source src = writeSource(data.file("other.xml"));
    {
        ModelBuilder b;
        defaultProgram();
        b.room("R10");
        b.tutor("Dana", "Horvat");
        saveCurrent(data.file("second.xml"));
    }
    Target t = buildTarget();
    // Courses are listed by id because the filler courses share one name, which a set would fold
    // into a single entry. Comparing whole sets catches leftovers as well as records removed by
    // mistake.
    auto ownIds = [] {
        std::set<std::string> ids;
        for (const Room& r : P().roomArray) ids.insert("room " + r.name);
        for (const Tutor& x : P().tutorArray) ids.insert("tutor " + x.surname);
        for (const Branch& b : P().branchArray) ids.insert("branch " + b.name);
        for (const Program& g : P().programArray) ids.insert("program " + g.name);
        for (const Group* g : P().groupMap) ids.insert("group " + g->name);
        for (const Course* c : P().courseMap) ids.insert("course " + std::to_string(c->id));
        for (const Schedule& s : P().scheduleArray) ids.insert("lesson " + std::to_string(s.id));
        return ids;
    };
    const std::set<std::string> own = ownIds();
    // The next batch is the highest number in use plus one: 0 + 1 here and 1 + 1 for the second
    // file.
    ASSERT_EQ(0, MergeProjectFile(src.path, allComponents(), GetMaxMergeId() + 1).result);
    ASSERT_EQ(1, GetMaxMergeId());
    ASSERT_EQ(0, MergeProjectFile(data.file("second.xml"), allComponents(), GetMaxMergeId() + 1).result);
    ASSERT_EQ(2, GetMaxMergeId());
    const int waves = courseNamed("Waves")->id;

    LogCapture log;
    UndoMergeReport rep = UndoMerge(1);
    EXPECT_TRUE(checkNoDanglingReferences(P()));
    // The counts stand for Chemistry, CH1 and Open, R9, Cene, ch-a, Reactions and the two imported
    // lessons.
    EXPECT_EQ(1, rep.programs);
    EXPECT_EQ(2, rep.branches);
    EXPECT_EQ(1, rep.rooms);
    EXPECT_EQ(1, rep.tutors);
    EXPECT_EQ(1, rep.groups);
    EXPECT_EQ(1, rep.courses);  // Reactions went with its branch
    EXPECT_EQ(2, rep.lessons);
    EXPECT_TRUE(log.contains("When making undo for merge operation"));

    std::set<std::string> after = ownIds();
    std::set<std::string> expected = own;
    expected.insert({"room R10", "tutor Horvat", "course " + std::to_string(waves)});
    EXPECT_EQ(expected, after);
    // A course of the batch on a branch that existed stays, without its lessons.
    const Course* w = courseNamed("Waves");
    ASSERT_TRUE(w);
    // Waves was on PH1 and Open. Open left with the batch, so its id must leave this list too.
    EXPECT_EQ(std::vector<int32_t>{t.ph1}, w->branches.data);
    // Fields the import overwrote are not restored; a default room of the
    // batch is cleared with its room.
    EXPECT_EQ("ANA2", getTutorById(t.ana)->code);
    EXPECT_EQ(55, getRoomById(t.r1)->num_of_seats);
    EXPECT_EQ(0, getTutorById(t.ana)->default_room);
    EXPECT_EQ(2, GetMaxMergeId());
    // Undoing the second batch leaves the project's own records.
    UndoMerge(2);
    EXPECT_EQ(0, roomNamed("R10") ? 1 : 0);
    EXPECT_TRUE(checkNoDanglingReferences(P()));
}

TEST(FileCheckTest, ReportsAnOpenElementFollowedByAnother)
{
    ScopedDataFolder data;
    writeFile(data.file("f.xml"),
              "<root>\n<res id=\"1\" a=\"b\">\n<res id=\"2\">x</res>\n<res id=\"3\"/>\n"
              "<group id=\"1\" name=\"a\">\n</group>\n<group id=\"2\">\n<group id=\"3\">\n</root>\n");
    FileCheckReport rep = CheckProjectFileText(data.file("f.xml"));
    ASSERT_TRUE(rep.opened);
    EXPECT_EQ(1, rep.reservationErrors);
    EXPECT_EQ(1, rep.groupErrors);
    EXPECT_NE(std::string::npos, rep.text.find("\r\nFound error at line 3:\r\n<res id=\"2\">x</res>"));
    EXPECT_NE(std::string::npos, rep.text.find("\r\nFound error at line 8:\r\n<group id=\"3\">"));
    EXPECT_NE(std::string::npos, rep.text.find("Checking file for reservations finished - with 1 errors"));
    EXPECT_NE(std::string::npos, rep.text.find("Checking file for group names finished - with 1 errors"));
    EXPECT_FALSE(CheckProjectFileText(data.file("none.xml")).opened);
}
