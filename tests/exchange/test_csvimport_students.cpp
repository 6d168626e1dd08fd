// The student CSV import: both layouts, headers, deletions, short and long
// lines, course items, blank lines, and the lines that stop the import.
#include <gtest/gtest.h>

#include "exchange/csvimport.h"
#include "model/model.h"
#include "support/modelbuilder.h"
#include "support/testsupport.h"

using vt::test::ModelBuilder;

namespace {

// Sets up a small model: branches PH1 and PH2 for years 1 and 2, group A, two courses with codes
// and one student, Old, with a key that later lines can address.
class StudentImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lecture = b.execType("Lecture");
        // Lecture is the first type added, so it is items[0]. Lines refer to it by this code, as
        // in MECH(P).
        P().executionTypeList.items[0].code = "P";
        const int prog = b.program("Physics", 3);
        ph1 = b.branch(prog, "PH1", 1);
        ph2 = b.branch(prog, "PH2", 2);
        gA = b.group("A", ph1);
        mech = b.course("Mechanics", {ph1});
        getCourseById(mech)->code = "MECH";
        b.coursePart(mech, lecture);
        optics = b.course("Optics", {ph1});
        getCourseById(optics)->code = "OPT-1";
        Student* old = findRecordById(P().studentArray, b.student("Old", {gA}));
        old->enrol_num = "99999";
    }
    std::string write(const std::string& text)
    {
        const std::string path = dir.file("students" + std::to_string(++files) + ".csv");
        vt::test::writeFile(path, text);
        return path;
    }
    const Student* byKey(const std::string& key)
    {
        for (const Student& s : P().studentArray)
            if (s.enrol_num == key) return &s;
        return nullptr;
    }
    // A student's courses and course types are two lists joined by index. Pairing them checks that
    // they stay in step.
    std::vector<std::pair<int, int>> pairs(const Student* s)
    {
        std::vector<std::pair<int, int>> out;
        for (int i = 0; i < s->courses.count(); ++i) out.push_back({s->courses[i], s->courseTypes[i]});
        return out;
    }

    // Members are constructed in this order and destroyed in reverse, so the data folder is there
    // for as long as the builder is.
    vt::test::ScopedDataFolder data;
    vt::test::TempDir dir;
    ModelBuilder b;
    int lecture = 0, ph1 = 0, ph2 = 0, gA = 0, mech = 0, optics = 0;
    int files = 0;
};

TEST_F(StudentImportTest, LayoutAWithHeaderBlankLineDeleteShortLinesAndCourseItems)
{
    vt::test::LogCapture log;
    const std::string path = write(
        "ID;year;surname;name\r\n"
        "12345;2;Novak;Ana;ana@x.si;A;MECH(P);Optics;Nothing(P);MECH(ZZ)\r\n"
        "\r\n"
        "12346;1;Kos;Bor\r\n"
        "99999;1;Old;delete\r\n"
        "12347;12;Zupan;Cene;;B\r\n");
    const ImportReport r = csvImportStudents(path, getBranchById(ph1));
    ASSERT_TRUE(r.ok()) << r.error;
    // Ana, Bor, the deletion and Cene are counted; the header and the blank line are not. The word
    // delete in the name field removes the student with that key, which leaves three.
    EXPECT_EQ(4, r.read);
    EXPECT_EQ(0, r.warnings);
    EXPECT_EQ(nullptr, byKey("99999"));
    ASSERT_EQ(3u, P().studentArray.size());

    const Student* ana = byKey("12345");
    ASSERT_NE(nullptr, ana);
    EXPECT_EQ("Novak", ana->surname);
    EXPECT_EQ("Ana", ana->name);
    EXPECT_EQ("ana@x.si", ana->email);
    EXPECT_EQ(2, ana->year);
    EXPECT_EQ("", ana->branch_code);  // year 2 is not the default branch's year
    EXPECT_EQ((IntList{gA}), ana->groups);
    // By code with a type code, by name, and with a type code that names no type.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{mech, lecture}, {optics, -1}, {mech, -1}}), pairs(ana));

    const Student* bor = byKey("12346");
    ASSERT_NE(nullptr, bor);
    EXPECT_EQ("PH1", bor->branch_code);
    EXPECT_EQ(1, bor->year);
    EXPECT_EQ("", bor->email);
    const Student* cene = byKey("12347");
    ASSERT_NE(nullptr, cene);
    EXPECT_EQ(1, cene->year);  // 12 is ignored: the default branch's year
    EXPECT_EQ("PH1", cene->branch_code);
    EXPECT_EQ(0, cene->groups.count());  // there is no group B
    EXPECT_TRUE(log.contains("Year 12 not valid! [should be between 1 and 9], we will ignore it!"));
    EXPECT_TRUE(log.contains("Student csv import sucessfully finished."));
    // An unknown course or group costs the student only that one entry. It is reported as a note,
    // so the warning count stays at 0 and the import succeeds.
    EXPECT_EQ((std::vector<std::string>{"no course 'Nothing' for 12345", "no group 'B' for 12347"}), r.notes);
}

TEST_F(StudentImportTest, LayoutBUpdatesByKeyAndALineOfTwoFieldsStopsTheImport)
{
    // Gives the student a group and a course beforehand, so the test can show that an update
    // through a layout without these fields leaves them alone.
    const int id = b.student("Novak", {gA}, {{mech, -1}});
    findRecordById(P().studentArray, id)->enrol_num = "E-1";
    vt::test::LogCapture log;
    const std::string path = write(
        "ID;Name;Surname;E-mail;Branch;Year\n"
        "E-1;Ana;Novakova;ana@new.si;PH2;2\n"
        "77001;Eva;Horvat;eva@x.si;PH1;1\n"
        "77002;Franc;Kranjc\n"
        "77003;Gal\n"
        "77004;Hana;Zorko;h@x.si;PH1;1\n");
    const ImportReport r = csvImportStudents(path, nullptr);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(5, r.stopLine);
    EXPECT_EQ("the line has fewer than 3 fields", r.error);
    EXPECT_TRUE(log.contains("Error during student csv import."));
    EXPECT_EQ(nullptr, byKey("77004"));  // after the stop

    const Student* ana = byKey("E-1");
    ASSERT_NE(nullptr, ana);
    // The same id proves that the record was updated in place and not deleted and added again.
    EXPECT_EQ(id, ana->id);
    EXPECT_EQ("Novakova", ana->surname);
    EXPECT_EQ("PH2", ana->branch_code);
    EXPECT_EQ(2, ana->year);
    EXPECT_EQ((IntList{gA}), ana->groups);  // layout B names no groups or courses
    EXPECT_EQ(1, ana->courses.count());
    const Student* eva = byKey("77001");
    ASSERT_NE(nullptr, eva);
    EXPECT_EQ("PH1", eva->branch_code);
    // Three fields are enough. With no default branch passed in, the missing branch stays empty
    // and the year 0.
    const Student* franc = byKey("77002");
    ASSERT_NE(nullptr, franc);
    EXPECT_EQ("Kranjc", franc->surname);
    EXPECT_EQ("", franc->branch_code);
    EXPECT_EQ(0, franc->year);
}

TEST_F(StudentImportTest, LongLinesAreReadWholeAndKeysLongerThanTheFieldArePassedOver)
{
    // This key has 19 characters and is accepted; the one on the second line has 20 and is
    // skipped. Optics stands only at the very end of the long line, so finding it proves that the
    // line was read to its end.
    std::string line = "1234567890123456789;1;Dolga;Vrstica;;A";
    while (line.size() < 40000) line += ";MECH(P)";
    line += ";Optics";
    const std::string path = write(line + "\n12345678901234567890;1;Too;Long\n");
    const ImportReport r = csvImportStudents(path, getBranchById(ph1));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(1, r.read);
    ASSERT_EQ(1u, r.skipped.size());
    EXPECT_EQ(2, r.skipped[0].line);
    ASSERT_EQ(2u, P().studentArray.size());  // Old and the long line's student, nothing of its tail
    const Student* s = byKey("1234567890123456789");
    ASSERT_NE(nullptr, s);
    // The thousands of repeated MECH(P) items must collapse into a single pair.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{mech, lecture}, {optics, -1}}), pairs(s));
}

TEST_F(StudentImportTest, AFullStoreStopsTheImportWithTheReason)
{
    while (P().studentArray.size() < static_cast<size_t>(MAX_STUDENTS)) addStudent(P().studentArray);
    const std::string path = write("99999;1;Old;Again\n55555;1;New;Student\n");
    const ImportReport r = csvImportStudents(path, nullptr);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(2, r.stopLine);
    EXPECT_EQ("the student store is full (32768 students)", r.error);
    EXPECT_EQ("Again", byKey("99999")->name);  // an update needs no place
    EXPECT_EQ(static_cast<size_t>(MAX_STUDENTS), P().studentArray.size());
}

}  // namespace
