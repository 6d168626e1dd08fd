// The exam planner: who takes which exam, the placement rules (periods,
// daily limits, professors, seats, full halls, the diagonal pass), the
// result files by content, the settings file, and the files it deletes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/exams.h"
#include "model/course.h"
#include "model/room.h"
#include "model/tutor.h"
#include "modelfixture.h"
#include "platform/sys.h"
#include "support/testsupport.h"

namespace {

using vt::test::readFile;
using vt::test::writeFile;

// Halls A (3 columns x 2 rows) and B (2 x 2), room C (no hall); dates 12.6.
// (9:00, 13:00) and 13.6. (9:00).
// Math: course exam, major, supervisor Kos: Bergant, Cerar, Dolenc.
// Physics: exam of the lecture part, supervisor Lah: Cerar (Erjavec takes
// the tutorial, Fink the whole course: neither takes it).
// Chem: course exam without students. Art: course exam without supervisor: Bergant.
class Exams : public enginetest::ModelTest {
protected:
    // The plan's periods are numbered through all dates: 0 is 12.6. 9:00, 1 is 12.6. 13:00 and 2
    // is 13.6. 9:00. The tests below use these numbers. Halls are likewise numbered in the order
    // they are made, A as 0 and B as 1.
    Exams()
    {
        tutorial = b.execType("Tutorial");
        hallA = hall("Hall A", 3, 2);
        hallB = hall("Hall B", 2, 2);
        b.room("Room C");
        kos = b.tutor("Ivan", "Kos");
        getTutorById(kos)->email = "kos@x.si";
        lah = b.tutor("Jana", "Lah");
        math = examCourse("Math", true, kos);
        physics = b.course("Physics", {br});
        CoursePart* lec = getCoursePartById(b.coursePart(physics, lecture));
        // The flag sits on the lecture part and not on the course, so Physics has one exam whose
        // type is the lecture. That is why its expected names read "Physics (Lecture)".
        lec->flags = COURSE_PART_FLAG_NEED_FINAL_EXAM;
        lec->exam_supervisor = lah;
        b.coursePart(physics, tutorial);
        chem = examCourse("Chem", false, kos);
        art = examCourse("Art", false, -1);
        // Each pair is a course and the part type the student is enrolled for, with -1 for the
        // whole course.
        bergant = student("Ana", "Bergant", "1001", "ana@x.si", {{math, -1}, {art, -1}});
        cerar = student("Bor", "Cerar", "1002", "", {{math, -1}, {physics, lecture}});
        dolenc = student("Cene", "Dolenc", "1003", "cene@x.si", {{math, -1}});
        student("Dan", "Erjavec", "1004", "", {{physics, tutorial}});
        student("Eva", "Fink", "1005", "", {{physics, -1}});
        plan.dates = {{"12.6.", {"9:00", "13:00"}}, {"13.6.", {"9:00"}}};
    }
    int hall(const std::string& name, int columns, int rows)
    {
        Room* r = getRoomById(b.room(name));
        r->final_exam = 1;
        r->seats_columns = columns;
        r->seats_rows = rows;
        return r->id;
    }
    // Assigns the flags instead of adding to them, so the course has exactly the exam flag and, if
    // asked, the major flag. A supervisor of -1 means none.
    int examCourse(const std::string& name, bool major, int supervisor)
    {
        Course* c = getCourseById(b.course(name, {br}));
        c->flags = COURSE_FLAG_NEED_FINAL_EXAM | (major ? COURSE_FLAG_IS_MAJOR : 0);
        c->exam_supervisor = supervisor;
        return c->id;
    }
    int student(const std::string& name, const std::string& surname, const std::string& enrol,
                const std::string& email, std::initializer_list<std::pair<int, int>> enrolments)
    {
        // The builder takes only a surname, groups and enrolments; the rest is filled in
        // afterwards. The id is returned and not the pointer, since adding more students may move
        // the entries of studentArray.
        Student* s = getStudentById(b.student(surname, {}, enrolments));
        s->name = name;
        s->enrol_num = enrol;
        s->email = email;
        return s->id;
    }
    // Type -1 stands for the exam of the whole course, any other value for that of one part. If
    // nothing matches, the test is marked as failed but goes on, so a static empty entry is
    // returned to keep the reference valid.
    const ExamEntry& examOf(const ExamPlanner& p, int courseId, int type = -1)
    {
        for (const ExamEntry& e : p.exams())
            if (e.courseId == courseId && e.type == type) return e;
        static ExamEntry none;
        ADD_FAILURE() << "no exam of course " << courseId;
        return none;
    }
    std::vector<int> studentIds(const ExamPlanner& p, const ExamEntry& e)
    {
        // An exam lists its students as positions in the planner's own array. They are turned into
        // project ids here so that tests can compare them with the fixture's members.
        std::vector<int> ids;
        for (int i : e.students) ids.push_back(p.students()[static_cast<size_t>(i)].studentId);
        return ids;
    }
    // Students of the same exam next to each other (orthogonally, or also diagonally).
    static bool neighboursMeet(const ExamPlanner& p, const ExamEntry& e, bool diagonals)
    {
        const ExamHall& h = p.halls()[static_cast<size_t>(e.hall)];
        // Seats hold the same planner positions as e.students, so a seat belongs to the exam if
        // its value is in this set. Empty seats hold -1 and never match.
        std::set<int> mine(e.students.begin(), e.students.end());
        for (int r = 0; r < h.rows; ++r)
            for (int c = 0; c < h.columns; ++c) {
                if (!mine.count(h.seat(e.period, c, r))) continue;
                for (int dr = -1; dr <= 1; ++dr)
                    for (int dc = -1; dc <= 1; ++dc) {
                        // Skips the seat itself and, unless diagonals count, the four corner
                        // neighbours. With diagonals off, two students at (0,0) and (1,1) do not
                        // meet; with diagonals on, they do.
                        if ((dr == 0 && dc == 0) || (!diagonals && dr != 0 && dc != 0)) continue;
                        const int rr = r + dr, cc = c + dc;
                        if (rr >= 0 && cc >= 0 && rr < h.rows && cc < h.columns && mine.count(h.seat(e.period, cc, rr)))
                            return true;
                    }
            }
        return false;
    }
    void onlyHall(int roomId)
    {
        // Also takes the hall flag from all other rooms, so the planner has a single hall and its
        // index is 0.
        for (Room& r : P().roomArray) r.final_exam = r.id == roomId ? 1 : 0;
    }

    ExamPlan plan;
    int tutorial = 0, hallA = 0, hallB = 0, kos = 0, lah = 0;
    int math = 0, physics = 0, chem = 0, art = 0;
    int bergant = 0, cerar = 0, dolenc = 0;
};

TEST_F(Exams, StudentsTakeTheExamsOfWhatTheyAreEnrolledFor)
{
    ExamPlanner p(plan);
    ASSERT_EQ(p.prepare(), ExamGenStatus::Done);
    // Math, Physics, Chem and Art. Chem counts as an exam although nobody takes it, because the
    // course list has to show it with zero students.
    EXPECT_EQ(p.exams().size(), 4u);
    EXPECT_EQ(studentIds(p, examOf(p, math)), (std::vector<int>{bergant, cerar, dolenc}));
    EXPECT_EQ(studentIds(p, examOf(p, physics, lecture)), (std::vector<int>{cerar}));
    EXPECT_TRUE(examOf(p, chem).students.empty());
    EXPECT_TRUE(examOf(p, math).major);
    EXPECT_EQ(examOf(p, art).professor, -1);
    // A whole-course exam is taken by every enrolment of the course.
    Student* fink = &P().studentArray.back();
    // courses and courseTypes are parallel lists, so they are replaced together. Fink is now
    // enrolled only for the lecture of Math, and that is enough for an exam set on the whole
    // course. A second planner reads the changed data.
    fink->courses = IntList{math};
    fink->courseTypes = IntList{lecture};
    ExamPlanner q(plan);
    q.prepare();
    EXPECT_EQ(studentIds(q, examOf(q, math)).back(), fink->id);
    ASSERT_EQ(p.periods().size(), 3u);
    EXPECT_EQ(p.periods()[1].label, "12.6.(13:00)");
    EXPECT_EQ(p.halls().size(), 2u);
}

TEST_F(Exams, TheResultFilesOfAGeneration)
{
    vt::test::TempDir dir;
    ExamPlanner p(plan);
    ASSERT_EQ(p.generate(), ExamGenStatus::Done);
    const ExamSaveResult r = SaveExamProject(plan, &p, dir.path(), "june", false);
    ASSERT_EQ(r.status, ExamSaveStatus::Saved);

    // Math's three cannot sit apart in 3 x 2 seats, so the normal pass places only Physics and
    // Art, both at 9:00. The diagonal pass then seats Math. Cerar and Bergant are taken at 9:00,
    // so it goes to 13:00, with seats (1,1), (1,3) and (2,2). Different exams may sit side by
    // side, as Cerar and Bergant do at 9:00.
    const std::map<std::string, std::string> expected = {
        {"june_settings.txt", "3;2\n2\n2;12.6.\n1;13.6.\n9:00\n13:00\n9:00\n0;1;1\n"},
        {"june_c_schedules.csv",
         "1.Course;2.Number of students;3.Hall;4.Day(Hour);5.Exam supervisor;6.Major exam\n"
         "Math;3;Hall A;12.6.(13:00);Kos Ivan;M\n"
         "Physics (Lecture);1;Hall A;12.6.(9:00);Lah Jana\n"
         "Chem;0; - zero students\n"
         "Art;1;Hall A;12.6.(9:00);\n"},
        {"june_s_Bergant Ana (1001).csv",
         "1.Course;2.Room;3.Seat Row;4.Seat Column;5.Day(Hour);6.Major exam\n"
         "Math;Hall A;1;1;12.6.(13:00);M\n"
         "Art;Hall A;1;2;12.6.(9:00);\n"
         "ana@x.si\n"},
        {"june_s_Cerar Bor (1002).csv",
         "1.Course;2.Room;3.Seat Row;4.Seat Column;5.Day(Hour);6.Major exam\n"
         "Math;Hall A;1;3;12.6.(13:00);M\n"
         "Physics (Lecture);Hall A;1;1;12.6.(9:00);\n"
         "Unknown email\n"},
        {"june_s_Dolenc Cene (1003).csv",
         "1.Course;2.Room;3.Seat Row;4.Seat Column;5.Day(Hour);6.Major exam\n"
         "Math;Hall A;2;2;12.6.(13:00);M\n"
         "cene@x.si\n"},
        {"june_p_Kos Ivan.csv",
         "1.Course;2.Number of Students;3.Hall;4.Day(Hour);5.Major\n"
         "Math;3;Hall A;12.6.(13:00);M\n"
         "kos@x.si\n"},
        {"june_p_Lah Jana.csv",
         "1.Course;2.Number of Students;3.Hall;4.Day(Hour);5.Major\n"
         "Physics (Lecture);1;Hall A;12.6.(9:00);\n"
         "Unknown email\n"},
        {"june_r_Hall A_12.6.(9-00).csv",
         ";1;2;3\n"
         "1;Bor Cerar;Ana Bergant;;\n"
         "2;;;;\n"
         "SUM;2\n"
         "1.P;Lah Jana\n"
         "2.P;\n"},
        {"june_r_Hall A_12.6.(13-00).csv",
         ";1;2;3\n"
         "1;Ana Bergant;;Bor Cerar;\n"
         "2;;Cene Dolenc;;\n"
         "SUM;3\n"
         "1.P;Kos Ivan\n"},
    };
    std::map<std::string, std::string> written;
    // Reading the whole directory into a map makes an unexpected file fail as well as a missing
    // one. Erjavec, Fink, Hall B and the empty period have no exam to report and so no file.
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        written[e.path().filename().string()] = readFile(e.path().string());
    EXPECT_EQ(written, expected);
    EXPECT_EQ(r.files, static_cast<int>(expected.size()));
}

TEST_F(Exams, SeatsOfOneExamNeverTouchOutsideTheDiagonalPass)
{
    // Five students in a 3 x 3 hall: the normal pass seats four at most
    // (corners); the diagonal pass seats them in a checkerboard.
    onlyHall(hallA);
    getRoomById(hallA)->seats_rows = 3;
    // With Art and Physics off and Chem without students, Math has the hall to itself, and only
    // the seating rule can decide.
    getCourseById(art)->flags = 0;
    getCourseById(physics)->courseParts.at(0)->flags = 0;
    for (int i = 0; i < 2; ++i) student("X", "Extra" + std::to_string(i), "9" + std::to_string(i), "", {{math, -1}});
    plan.dates = {{"12.6.", {"9:00"}}};
    for (bool diagonal : {false, true}) {
        plan.settings.diagonal = diagonal;
        ExamPlanner p(plan);
        p.generate();
        const ExamEntry& m = examOf(p, math);
        // Without the diagonal pass the fifth student has no seat free of neighbours, and the exam
        // is not placed in part: its status stays unplaced as a whole.
        EXPECT_EQ(m.status == EXAM_PLACED, diagonal);
        if (!diagonal) continue;
        EXPECT_FALSE(neighboursMeet(p, m, false));
        EXPECT_TRUE(neighboursMeet(p, m, true));
    }
    // Three students fit the normal pass: no neighbours at all.
    P().studentArray.resize(P().studentArray.size() - 2);
    ExamPlanner p(plan);
    p.generate();
    ASSERT_EQ(examOf(p, math).status, EXAM_PLACED);
    EXPECT_FALSE(neighboursMeet(p, examOf(p, math), true));
}

TEST_F(Exams, AReachedMajorLimitClosesTheDayForEveryExam)
{
    // Math (major) takes 12.6. 9:00; Art shares Bergant, so it waits for the
    // next period, 12.6. 13:00, unless the major limit closed the day.
    plan.settings.diagonal = false;
    // In one row of five, Math's students can take seats 1, 3 and 5. That lets the normal pass
    // place Math in period 0 and leaves the limits as the only thing that varies.
    getRoomById(hallA)->seats_columns = 5;  // Math's three sit apart
    getRoomById(hallA)->seats_rows = 1;
    for (int limit : {2, 1}) {
        plan.settings.maxMajorsPerDay = limit;
        ExamPlanner p(plan);
        p.generate();
        const ExamEntry& m = examOf(p, math);
        const ExamEntry& a = examOf(p, art);
        ASSERT_EQ(m.status, EXAM_PLACED);
        ASSERT_EQ(a.status, EXAM_PLACED);
        EXPECT_EQ(m.period, 0);
        // With a limit of 2 the day stays open after Math and Art gets period 1. With a limit of 1
        // Math uses up 12.6., and Art has to go to 13.6., period 2, although it is no major exam
        // itself.
        EXPECT_EQ(a.period, limit == 2 ? 1 : 2) << "limit " << limit;
    }
    // The exam limit closes the day too.
    plan.settings.maxMajorsPerDay = 2;
    // The major limit is back at 2, so only the exam limit of 1 can be what pushes Art to the next
    // day.
    plan.settings.maxExamsPerDay = 1;
    ExamPlanner p(plan);
    p.generate();
    EXPECT_EQ(examOf(p, art).period, 2);
}

TEST_F(Exams, PeriodsFillInOrderUnlessDistributed)
{
    // Chem (Kos) and Art (Lah), two students each: without distribution
    // both take the first period (one hall may hold two professors); spread
    // over all periods, the emptiest hall and period come first.
    onlyHall(hallA);
    getRoomById(hallA)->seats_columns = 9;
    getCourseById(math)->flags = 0;
    getCourseById(physics)->courseParts.at(0)->flags = 0;
    for (int c : {chem, art}) {
        // Different supervisors keep the rule for unsupervised exams out of this test, and the two
        // exams have no student in common. Nothing but the settings can then separate them.
        getCourseById(c)->exam_supervisor = c == chem ? kos : lah;
        student("Z", "Only" + std::to_string(c), "7" + std::to_string(c), "", {{c, -1}});
    }
    student("Z", "Chemist", "7000", "", {{chem, -1}});
    plan.settings.diagonal = false;
    ExamPlanner inOrder(plan);
    inOrder.generate();
    EXPECT_EQ(examOf(inOrder, chem).period, 0);
    EXPECT_EQ(examOf(inOrder, art).period, 0);
    plan.settings.distributeAll = true;
    // Both settings change together: filling the halls would work against spreading. Chem takes
    // period 0 first, so for Art an empty period 1 beats the partly filled period 0.
    plan.settings.fullHalls = false;
    ExamPlanner spread(plan);
    spread.generate();
    EXPECT_EQ(examOf(spread, chem).period, 0);
    EXPECT_EQ(examOf(spread, art).period, 1);
}

TEST_F(Exams, ExamsWithoutSupervisorShareTheirHallInAPeriod)
{
    // Chem (two students) fills A (5 x 1) below B's free seats, yet Art,
    // also without supervisor, must join it in A: no supervisor counts as
    // one professor.
    getCourseById(math)->flags = 0;
    getCourseById(physics)->courseParts.at(0)->flags = 0;
    getCourseById(chem)->exam_supervisor = -1;
    getRoomById(hallA)->seats_columns = 5;
    getRoomById(hallA)->seats_rows = 1;
    student("W", "Chemist", "6001", "", {{chem, -1}});
    student("W", "Chemist2", "6002", "", {{chem, -1}});
    // Without the full-hall setting the planner prefers the hall with more free seats. A has 5
    // seats and B has 4, so Chem goes to A and leaves 3. By seats alone Art would then go to B.
    plan.settings.fullHalls = false;
    plan.settings.diagonal = false;
    // One period only, or Art could avoid the question by taking place at another time.
    plan.dates = {{"12.6.", {"9:00"}}};
    ExamPlanner p(plan);
    p.generate();
    const ExamEntry& a = examOf(p, art);
    const ExamEntry& c = examOf(p, chem);
    ASSERT_EQ(c.status, EXAM_PLACED);
    ASSERT_EQ(a.status, EXAM_PLACED);
    EXPECT_EQ(c.hall, 0);
    EXPECT_EQ(a.hall, 0) << "B had more free seats";
    EXPECT_LT(p.halls()[0].freeSeats[0], p.halls()[1].freeSeats[0]);
    // A supervised exam would have gone to B.
    getCourseById(art)->exam_supervisor = lah;
    ExamPlanner q(plan);
    q.generate();
    EXPECT_EQ(examOf(q, art).hall, 1);
}

TEST_F(Exams, WithFullHallsTheNextLargestHallFollowsAFailedOne)
{
    // Math's three cannot sit apart in A (3 x 2): B (5 x 1) takes them, and
    // the failed try leaves no mark in A.
    getRoomById(hallB)->seats_columns = 5;
    getRoomById(hallB)->seats_rows = 1;
    plan.settings.diagonal = false;
    ExamPlanner p(plan);
    p.generate();
    const ExamEntry& m = examOf(p, math);
    ASSERT_EQ(m.status, EXAM_PLACED);
    EXPECT_EQ(m.hall, 1);
    EXPECT_EQ(m.period, 0);
    // The free seat counter is kept apart from the seat table, so both must be restored when a try
    // fails. Counting the empty seats, marked -1, of every hall and period shows whether they
    // still agree.
    for (const ExamHall& h : p.halls())
        for (size_t period = 0; period < p.periods().size(); ++period)
            EXPECT_EQ(std::count(h.seats[period].begin(), h.seats[period].end(), -1), h.freeSeats[period]);
    // Without a hall that fits, it stays unplaced and is listed so.
    getRoomById(hallB)->seats_columns = 2;
    ExamPlanner q(plan);
    q.generate();
    EXPECT_NE(examOf(q, math).status, EXAM_PLACED);
    EXPECT_EQ(examOf(q, math).hall, -1);
}

TEST_F(Exams, NothingToPlaceWithoutHallsOrPeriods)
{
    // A plan without dates, while the halls of the fixture are still there, so the refusal can
    // only come from the periods.
    ExamPlan noPeriods;
    EXPECT_EQ(ExamPlanner(noPeriods).generate(), ExamGenStatus::NoPeriods);
    for (Room& r : P().roomArray) r.final_exam = 0;
    EXPECT_EQ(ExamPlanner(plan).generate(), ExamGenStatus::NoHalls);
    getRoomById(hallA)->final_exam = 1;
    // A million seats are refused before any placing. refusedRoom gives the project's room id, not
    // the hall index, so a message can name the room.
    getRoomById(hallA)->seats_columns = 1000;
    getRoomById(hallA)->seats_rows = 1000;
    ExamPlanner big(plan);
    EXPECT_EQ(big.generate(), ExamGenStatus::HallTooBig);
    EXPECT_EQ(big.refusedRoom(), hallA);
}

TEST_F(Exams, AnExamOfMoreThanTwoHundredFiftySixStudents)
{
    // Seats with no neighbours use every second row and column, so 40 x 40 leaves 20 x 20 = 400
    // places. That is enough for the 300 new students and Bergant, who already takes Art.
    getRoomById(hallA)->seats_columns = 40;
    getRoomById(hallA)->seats_rows = 40;
    for (int i = 0; i < 300; ++i) student("L", "Lecture" + std::to_string(i), std::to_string(5000 + i), "", {{art, -1}});
    plan.dates = {{"12.6.", {"9:00"}}};
    ExamPlanner p(plan);
    p.generate();
    EXPECT_EQ(examOf(p, art).students.size(), 301u);
    EXPECT_EQ(examOf(p, art).status, EXAM_PLACED);
}

TEST_F(Exams, NamesFromTheDataAreCleanedInFileNames)
{
    vt::test::TempDir dir;
    Student* s = getStudentById(bergant);
    // Names come from project data and end up in paths. Separators, the colon and the star become
    // spaces, and leading dots or dashes go, so no name can open another directory or look like an
    // option.
    s->surname = "../../etc/pass";
    s->name = "a:b*c";
    getRoomById(hallA)->name = "Hall/1\\2";
    getTutorById(lah)->surname = "-rf";
    ExamPlanner p(plan);
    p.generate();
    ASSERT_EQ(SaveExamProject(plan, &p, dir.path(), "june", false).status, ExamSaveStatus::Saved);
    int files = 0;
    // The walk goes into subdirectories, so a file that slipped into one would be found and fail
    // the parent check. The total of 9 equals that of a run with plain names.
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path())) {
        ++files;
        EXPECT_EQ(e.path().parent_path().string() + "/", dir.path()) << e.path();
    }
    EXPECT_TRUE(vt::sys::fileExists(dir.file("june_s_ .. etc pass a b c (1001).csv")));
    EXPECT_TRUE(vt::sys::fileExists(dir.file("june_r_Hall 1 2_12.6.(9-00).csv")));
    EXPECT_TRUE(vt::sys::fileExists(dir.file("june_p_rf Jana.csv")));
    EXPECT_EQ(files, 9);
}

TEST_F(Exams, OverwritingDeletesOnlyThePlannersFilesOfThePrefix)
{
    vt::test::TempDir dir;
    const std::vector<std::string> own = {"june_settings.txt", "june_c_schedules.csv", "june_s_Old One (1).csv",
                                          "june_p_Old Prof.csv", "june_r_Old_1.1.(8-00).csv"};
    // Each of these misses one part of the pattern: june_notes.txt and june.tmp are no kind the
    // planner writes, june_s_photo.jpg has the wrong ending, and the others lack the exact prefix
    // with its underscore.
    const std::vector<std::string> others = {"june_notes.txt", "june_s_photo.jpg", "july_settings.txt",
                                             "junex_s_a.csv", "Final exams.csv", "june.tmp"};
    for (const auto& n : own) writeFile(dir.file(n), "old\n");
    for (const auto& n : others) writeFile(dir.file(n), "keep\n");
    // Without a planner only the settings are written. The old course list must therefore be gone
    // afterwards, while june_settings.txt exists again with new content.
    ASSERT_EQ(SaveExamProject(plan, nullptr, dir.path(), "june", true).status, ExamSaveStatus::Saved);
    for (const auto& n : others) EXPECT_EQ(readFile(dir.file(n)), "keep\n") << n;
    for (const auto& n : own)
        if (n != "june_settings.txt") {
            EXPECT_FALSE(vt::sys::fileExists(dir.file(n))) << n;
        }
    EXPECT_NE(readFile(dir.file("june_settings.txt")), "old\n");

    // A prefix that could reach further is refused before anything happens.
    for (const char* bad : {"", "*", "j?ne", "../june", "a/b", ".hidden", "-rf", "tab\tname"}) {
        // Saving and deleting must both check the prefix themselves, since either can be called
        // alone. The loop at the end confirms that the refused calls removed nothing.
        EXPECT_EQ(SaveExamProject(plan, nullptr, dir.path(), bad, true).status, ExamSaveStatus::BadPrefix) << bad;
        EXPECT_FALSE(DeleteExamProjectFiles(dir.path(), bad)) << bad;
    }
    for (const auto& n : others) EXPECT_TRUE(vt::sys::fileExists(dir.file(n))) << n;
}

TEST_F(Exams, TheSettingsFileReadsBackAndIsClampedWhenHandEdited)
{
    // Every value differs from the defaults the other tests rely on, so a field that was not read
    // back would show up in the comparison of the texts.
    plan.settings = {4, 1, true, false, false};
    ExamPlan back;
    EXPECT_TRUE(ParseExamSettingsText(ExamSettingsText(plan), &back));
    EXPECT_EQ(ExamSettingsText(back), ExamSettingsText(plan));
    EXPECT_EQ(back.dates.size(), 2u);
    EXPECT_EQ(back.dates[0].periods, (std::vector<std::string>{"9:00", "13:00"}));
    EXPECT_TRUE(back.settings.distributeAll);
    EXPECT_FALSE(back.settings.fullHalls);

    // 14 dates, the first with 7 periods: 12 dates and 5 periods are read,
    // and the lines after them still find their place.
    std::string text = "3;2\n14\n7;d0\n";
    for (int d = 1; d < 14; ++d) text += "1;d" + std::to_string(d) + "\n";
    // These lines end in a carriage return and line feed, as an editor on Windows writes them. The
    // expected "p0" to "p4" have no trace of the carriage return.
    for (int k = 0; k < 7; ++k) text += "p" + std::to_string(k) + "\r\n";
    for (int d = 1; d < 14; ++d) text += "q" + std::to_string(d) + "\n";
    text += "1;0;1\n";
    ExamPlan clamped;
    EXPECT_TRUE(ParseExamSettingsText(text, &clamped));
    ASSERT_EQ(clamped.dates.size(), 12u);
    EXPECT_EQ(clamped.dates[0].periods, (std::vector<std::string>{"p0", "p1", "p2", "p3", "p4"}));
    EXPECT_EQ(clamped.dates[11].text, "d11");
    EXPECT_EQ(clamped.dates[11].periods, (std::vector<std::string>{"q11"}));
    EXPECT_TRUE(clamped.settings.distributeAll);
    EXPECT_FALSE(clamped.settings.diagonal);

    // A file that ends early keeps what was read, and says so.
    ExamPlan cut;
    // Two dates are announced but only one follows, and its period is missing. The call returns
    // false, yet the limit 5 and the date are kept, and the switches that were never reached stay
    // at their defaults.
    EXPECT_FALSE(ParseExamSettingsText("5;1\n2\n1;x\n", &cut));
    EXPECT_EQ(cut.settings.maxExamsPerDay, 5);
    ASSERT_EQ(cut.dates.size(), 1u);
    EXPECT_TRUE(cut.dates[0].periods.empty());
    EXPECT_TRUE(cut.settings.fullHalls);
}

}  // namespace

// ---- the result files read back ----------------------------------------------

#include "engine/examfiles.h"

namespace {

// Runs a whole generation and saves it, so the reading tests work on real result files. The base
// constructor has set up project and plan before this one starts.
class ExamFiles : public Exams {
protected:
    ExamFiles()
    {
        ExamPlanner p(plan);
        p.generate();
        EXPECT_EQ(SaveExamProject(plan, &p, dir.path(), "june", false).status, ExamSaveStatus::Saved);
        // Novak is added after saving and therefore has no file. The proctor test needs a
        // professor whose file has to be created and removed again.
        novak = b.tutor("Petra", "Novak");
        getTutorById(novak)->email = "novak@x.si";
    }
    static std::vector<std::string> names(const std::vector<const ExamListedFile*>& files)
    {
        std::vector<std::string> n;
        for (const ExamListedFile* f : files) n.push_back(f->name);
        return n;
    }
    vt::test::TempDir dir;
    int novak = 0;
};

TEST_F(ExamFiles, TheFilterFindsHallsOfAPeriodAndPeopleByEitherNameOrNumber)
{
    const ExamFileLists lists = ListExamFiles(dir.path(), "june");
    EXPECT_EQ(lists.halls.size(), 2u);
    EXPECT_EQ(lists.professors.size(), 2u);
    EXPECT_EQ(lists.students.size(), 3u);
    struct Case {
        const char* filter;
        const char* period;
        std::vector<std::string> halls, professors, students;
    };
    // The hour in the period filter is written with a dash, as in the file names. An empty period
    // means all of them. Filters are trimmed, ignore case and accept names in either order, but an
    // enrolment number must be complete: "1002" finds Cerar, "100" nobody. The prefix and ending
    // of a file name are not searched.
    const std::vector<Case> cases = {
        {"", "12.6.(9-00)", {"june_r_Hall A_12.6.(9-00).csv"}, {"june_p_Kos Ivan.csv", "june_p_Lah Jana.csv"},
         {"june_s_Bergant Ana (1001).csv", "june_s_Cerar Bor (1002).csv", "june_s_Dolenc Cene (1003).csv"}},
        {" hall a ", "", {"june_r_Hall A_12.6.(13-00).csv", "june_r_Hall A_12.6.(9-00).csv"}, {}, {}},
        {"ivan kos", "", {}, {"june_p_Kos Ivan.csv"}, {}},
        {"cene", "", {}, {}, {"june_s_Dolenc Cene (1003).csv"}},
        {"1002", "", {}, {}, {"june_s_Cerar Bor (1002).csv"}},
        {"100", "", {}, {}, {}},
        {"csv", "", {}, {}, {}},
    };
    for (const Case& c : cases) {
        const ExamFilterMatch m = FilterExamFiles(lists, "june", c.filter, c.period);
        EXPECT_EQ(names(m.halls), c.halls) << c.filter;
        EXPECT_EQ(names(m.professors), c.professors) << c.filter;
        EXPECT_EQ(names(m.students), c.students) << c.filter;
    }
    EXPECT_EQ(ExamCountLabel("Hall", 2), "Hall (2)");
    // An earlier count in brackets is replaced and not added to, so the label can be passed
    // through again after every filter change.
    EXPECT_EQ(ExamCountLabel("Hall (2)", 1), "Hall (1)");
    EXPECT_EQ(ExamTableTitle("Results (old)", "no files"), "Results (no files)");
}

TEST_F(ExamFiles, AHallFileAsATable)
{
    ExamTable t;
    // With true the first cell of each line becomes the row label, and the empty cell in the
    // heading is dropped. The closing semicolon of the seat lines makes no fourth column, and
    // short lines such as the sum are filled up with empty cells.
    ASSERT_TRUE(ReadExamTable(dir.file("june_r_Hall A_12.6.(13-00).csv"), true, &t));
    EXPECT_EQ(t.columns, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(t.rowLabels, (std::vector<std::string>{"1", "2", "SUM", "1.P"}));
    ASSERT_EQ(t.rows.size(), 4u);
    EXPECT_EQ(t.rows[0], (std::vector<std::string>{"Ana Bergant", "", "Bor Cerar"}));
    EXPECT_EQ(t.rows[2], (std::vector<std::string>{"3", "", ""}));
    // The same table object is used again, so the call must replace the earlier content. Without
    // row labels the course name stays in the first column.
    ASSERT_TRUE(ReadExamTable(ExamCoursesPath(dir.path(), "june"), false, &t));
    EXPECT_EQ(t.columns.size(), 6u);
    EXPECT_EQ(t.rows[2], (std::vector<std::string>{"Chem", "0", "- zero students", "", "", ""}));
    EXPECT_FALSE(ReadExamTable(dir.file("missing.csv"), false, &t));
}

TEST_F(ExamFiles, ProctorsGoIntoTheHallAndProfessorFiles)
{
    ProctorData d;
    d.loadProctorsData(dir.path(), "june");
    ASSERT_EQ(d.halls().size(), 1u);
    ASSERT_EQ(d.halls()[0].name, "Hall A");
    ASSERT_EQ(d.halls()[0].periods.size(), 2u);
    EXPECT_EQ(d.halls()[0].periods[0].label, "12.6.(13-00)");
    // A leading ">" marks the supervisor of an exam. An unsupervised exam still leaves a bare ">",
    // so the second period already has two entries, and a proctor added there gets index 2.
    EXPECT_EQ(d.halls()[0].periods[0].entries, (std::vector<std::string>{">Kos Ivan"}));
    EXPECT_EQ(d.halls()[0].periods[1].entries, (std::vector<std::string>{">Lah Jana", ">"}));

    ASSERT_TRUE(d.add(0, 0, "Lah Jana"));
    ASSERT_TRUE(d.add(0, 0, "Novak Petra"));
    EXPECT_FALSE(d.add(0, 5, "Novak Petra"));
    // Supervisors come from the plan and cannot be removed here, so index 0 is refused and the
    // list stays as it is.
    EXPECT_EQ(d.remove(0, 0, 0), ProctorData::DeleteResult::Supervisor);
    ASSERT_TRUE(d.makeChief(0, 0, 1));
    // A period has one chief. Making Novak chief takes the mark from Lah, so only one entry ends
    // in "(*)".
    ASSERT_TRUE(d.makeChief(0, 0, 2));
    EXPECT_EQ(d.halls()[0].periods[0].entries,
              (std::vector<std::string>{">Kos Ivan", "Lah Jana", "Novak Petra(*)"}));
    std::string failed;
    ASSERT_TRUE(d.confirm(&failed)) << failed;

    EXPECT_EQ(readFile(dir.file("june_r_Hall A_12.6.(13-00).csv")),
              ";1;2;3\n1;Ana Bergant;;Bor Cerar;\n2;;Cene Dolenc;;\nSUM;3\n"
              "1.P;Kos Ivan\n2.A;Lah Jana\n3.A;Novak Petra(*)\n");
    // Lah already has a file from the plan, so the proctor line is added at its end and the exam
    // lines stay. Novak has none, so a new file starts with the address and then the chief line.
    EXPECT_EQ(readFile(dir.file("june_p_Lah Jana.csv")),
              "1.Course;2.Number of Students;3.Hall;4.Day(Hour);5.Major\n"
              "Physics (Lecture);1;Hall A;12.6.(9:00);\nUnknown email\n"
              "Proctor: Hall A, 12.6.(13-00)\n");
    EXPECT_EQ(readFile(dir.file("june_p_Novak Petra.csv")), "novak@x.si\nChief proctor: Hall A, 12.6.(13-00)\n");

    // Read back, Novak moved to the other period: his file of proctor lines
    // is written anew; taken out altogether, it goes.
    ProctorData again;
    again.loadProctorsData(dir.path(), "june");
    EXPECT_EQ(again.halls()[0].periods[0].entries, d.halls()[0].periods[0].entries);
    // Index 2 is Novak, behind the supervisor and Lah. Being chief belonged to the entry that was
    // removed, so in the new period Novak is an ordinary proctor, and the file is rewritten
    // without the old line.
    ASSERT_EQ(again.remove(0, 0, 2), ProctorData::DeleteResult::Deleted);
    ASSERT_TRUE(again.add(0, 1, "Novak Petra"));
    ASSERT_TRUE(again.confirm(&failed));
    EXPECT_EQ(readFile(dir.file("june_p_Novak Petra.csv")), "novak@x.si\nProctor: Hall A, 12.6.(9-00)\n");
    EXPECT_EQ(readFile(dir.file("june_p_Lah Jana.csv")).find("Proctor: Hall A, 12.6.(13-00)\n") != std::string::npos,
              true);
    // In this period too Novak is entry 2, after the two supervisor entries. With no proctor line
    // left, the file has nothing to tell and confirm deletes it.
    ASSERT_EQ(again.remove(0, 1, 2), ProctorData::DeleteResult::Deleted);
    ASSERT_TRUE(again.confirm(&failed));
    EXPECT_FALSE(vt::sys::fileExists(dir.file("june_p_Novak Petra.csv")));
}

TEST_F(ExamFiles, RecipientsAreTheFilesWithAnAddress)
{
    const ExamRecipients r = ListExamRecipients(dir.path(), "june");
    // Lah and Cerar have "Unknown email" in their files and are left out. The label is the name
    // from the file name, without the enrolment number.
    ASSERT_EQ(r.professors.size(), 1u);
    EXPECT_EQ(r.professors[0].label, "Kos Ivan");
    EXPECT_EQ(r.professors[0].address, "kos@x.si");
    EXPECT_EQ(r.professors[0].path, dir.file("june_p_Kos Ivan.csv"));
    ASSERT_EQ(r.students.size(), 2u);
    EXPECT_EQ(r.students[0].label, "Bergant Ana");
    EXPECT_EQ(r.students[1].label, "Dolenc Cene");
    EXPECT_EQ(r.students[1].address, "cene@x.si");
    EXPECT_EQ(ExamMailAttachmentPath(dir.path()), dir.file("Final exams.csv"));
}

}  // namespace
