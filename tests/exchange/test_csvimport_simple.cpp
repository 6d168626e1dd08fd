/*
 * Covers the imports with a built-in column layout: rooms, reservations, exams, constraints,
 * programs, tutors and exam supervisors. Each test writes a small CSV, runs an importer and
 * compares the report and the model with what the lines should have done. A bad line is normally
 * put in the skipped list with its number and reason while the rest of the file is still imported;
 * the exam imports also report failure for it. The ALTERNATIVE_IMPORT setting switches some
 * importers to another layout, and a map file in the data folder can reorder the columns of the
 * room import.
 */
#include <gtest/gtest.h>

#include "csvfixture.h"
#include "exchange/csvimport.h"
#include "model/reservations.h"
#include "support/testsupport.h"

using vt::test::CsvModelTest;

namespace {

// The model from CsvModelTest already holds rooms, tutors and a program, such as R1, Ana Novak and
// Physics. Lines that name these test an update, and lines with new names test the creation of a
// record.
class SimpleImportTest : public CsvModelTest {
protected:
    void TearDown() override
    {
        setCsvEmptyMarker("-");  // a column map may have named another one
        CsvModelTest::TearDown();
    }
    std::string write(const std::string& text)
    {
        const std::string path = out.file("in" + std::to_string(++files) + ".csv");
        vt::test::writeFile(path, text);
        return path;
    }
    // Keeps the order of the report, so comparing with a list checks the line numbers, their order
    // and that no other line was skipped.
    std::vector<int> skippedLines(const ImportReport& r)
    {
        std::vector<int> v;
        for (const auto& n : r.skipped) v.push_back(n.line);
        return v;
    }
    // Returns a visible text for a line that was not skipped, so a failed comparison explains
    // itself.
    std::string reasonOf(const ImportReport& r, int line)
    {
        for (const auto& n : r.skipped)
            if (n.line == line) return n.reason;
        return "(not skipped)";
    }
    // Turns the room's property ids into names in the room's own order; the tests rely on that
    // order to see that new properties are added at the end.
    std::vector<std::string> propertyNames(const Room* room)
    {
        std::vector<std::string> v;
        for (int id : room->room_properties) v.push_back(getPropertyNameById(&P().roomPropertyList, id));
        return v;
    }
    int files = 0;
};

}  // namespace

TEST_F(SimpleImportTest, RoomsAreAddedOrUpdatedAndBadLinesPassedOver)
{
    vt::test::LogCapture log;
    // Board exists before the import, so its id can show that the importer reuses a property
    // instead of making a second one with the same name.
    const int board = b.roomProperty("Board");
    ImportReport r = csvImportRooms(write("R9;30;Projector;Board\r\n"
                                          "\r\n"
                                          "R1;12;\r\n"
                                          "\"Lab; east\";20;\" Board \"\r\n"
                                          "\"R8;3\r\n"
                                          "R7;many\r\n"
                                          "x\r\n"));
    // Skipped lines are only warnings for rooms, so the import as a whole still succeeds.
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(4, r.read);  // "x" is too short to change anything
    EXPECT_EQ((std::vector<int>{5, 6}), skippedLines(r));
    EXPECT_EQ("field 1: the quote is never closed", reasonOf(r, 5));
    EXPECT_EQ("the seats 'many' are no number", reasonOf(r, 6));
    EXPECT_TRUE(log.contains("Could not parse line no 6 [R7;many]", LOG_WARNING));
    EXPECT_TRUE(log.contains("Import of rooms finished with status -2 (4 read, 2 warnings)"));

    const Room* r9 = findRoomByName("R9");
    ASSERT_NE(nullptr, r9);
    EXPECT_EQ(30, r9->num_of_seats);
    EXPECT_EQ((std::vector<std::string>{"Projector", "Board"}), propertyNames(r9));
    EXPECT_EQ(board, r9->room_properties[1]);
    EXPECT_EQ(12, findRoomByName("R1")->num_of_seats);
    // The semicolon inside the quotes stays in the room name, and the spaces around Board are
    // trimmed even though they are quoted; otherwise a new property would appear beside the
    // existing one.
    EXPECT_EQ((std::vector<std::string>{"Board"}), propertyNames(findRoomByName("Lab; east")));
    EXPECT_EQ(nullptr, findRoomByName("R7"));

    settings().settingsFlags |= ALTERNATIVE_IMPORT;
    // In this layout the property is the text in brackets, so Big room (Screen) gives Screen, and
    // the field after it adds none. The properties the room already had are kept.
    csvImportRooms(write("R9;31;Big room (Screen);Other\n"));
    EXPECT_EQ((std::vector<std::string>{"Projector", "Board", "Screen"}), propertyNames(findRoomByName("R9")));
}

TEST_F(SimpleImportTest, AFullRoomStoreFailsTheLine)
{
    while (P().roomArray.size() < MAX_ROOMS) b.room("F" + std::to_string(P().roomArray.size()));
    // Updating R1 needs no free place and works in a full store; only New fails. Unlike the mapped
    // course import, this one skips the line and goes on.
    ImportReport r = csvImportRooms(write("R1;5\nNew;5\n"));
    EXPECT_EQ(1, r.read);
    EXPECT_EQ("the room store is full (256 rooms)", reasonOf(r, 2));
    EXPECT_EQ(5, findRoomByName("R1")->num_of_seats);
}

TEST_F(SimpleImportTest, ReservationsTakeTheNearestSlotAndWholeHours)
{
    // 2.9.2025 is the Tuesday of week 1; 10.9.2025 the Wednesday of week 2.
    ImportReport r = csvImportReservations(write("02.09.2025;09:15-10:45;R1\n"
                                                 "02.09.2025;09:40-10:40;R1\n"
                                                 "10.09.2025;08:00-10:00;\"Hall; north\"\n"
                                                 "10.09.2025;8-10;R1\n"
                                                 "10.09.2025;08:00-10:00;Nowhere\n"
                                                 "31.02.2025;08:00-10:00;R1\n"));
    EXPECT_EQ(3, r.read);
    EXPECT_EQ((std::vector<int>{4, 5, 6}), skippedLines(r));
    EXPECT_EQ("there is no room 'Nowhere'", reasonOf(r, 5));
    ASSERT_EQ(2, P().reservationMap.count());
    const Reservation* first = GetReservationByIndex(&P().reservationMap, 0);
    EXPECT_EQ(4, first->type);
    EXPECT_EQ(1, first->fromWeek);
    // Weeks count from 1 but days from 0 for Monday, so Tuesday is 1 and the Wednesday below is 2.
    EXPECT_EQ(1, first->fromDay);
    EXPECT_EQ(1, first->start);     // 09:00 is nearest to 09:15
    EXPECT_EQ(2, first->duration);  // 1 hour
    EXPECT_EQ(IntList({r1}), first->rooms);
    const Reservation* second = GetReservationByIndex(&P().reservationMap, 1);
    EXPECT_EQ(2, second->fromWeek);
    EXPECT_EQ(2, second->fromDay);
    EXPECT_EQ(0, second->start);
    // Two units make an hour: 08:00-10:00 gives 4, while the hour and a half of 09:15-10:45 is cut
    // to one whole hour and gives 2.
    EXPECT_EQ(4, second->duration);
    EXPECT_EQ(IntList({r2}), second->rooms);
    EXPECT_NE(first->id, second->id);
}

TEST_F(SimpleImportTest, ExamNotesJoinAndStopAtTheLimit)
{
    vt::test::LogCapture log;
    // The second line repeats the first and must not repeat its text in the note. The third has
    // the same date, time and room, so it joins the same reservation. The fourth fails on the hour
    // 25.
    ImportReport r = csvImportExams(write("02.09.2025;10:00;Physics I;Hall;Ana;;Bor\n"
                                          "02.09.2025;10:00;Physics I;Hall;Ana;;Bor\n"
                                          "02.09.2025;10:00;Maths;Hall\n"
                                          "02.09.2025;25:00;Maths;Hall\n"));
    EXPECT_FALSE(r.ok());  // a line that was not read is an error of the exam import
    EXPECT_EQ(3, r.read);
    EXPECT_EQ((std::vector<int>{4}), skippedLines(r));
    EXPECT_EQ("lines not imported: 4", r.error);
    ASSERT_EQ(1, P().reservationMap.count());
    Reservation* exam = GetReservationByIndex(&P().reservationMap, 0);
    EXPECT_EQ(6, exam->type);
    EXPECT_EQ(2, exam->start);
    // Each exam takes a line of the note, with its parts joined by commas. Hall is written out as
    // the full room name, and the empty field between Ana and Bor leaves no gap.
    EXPECT_EQ("Physics I, Hall; north, Ana, Bor\nMaths, Hall; north", exam->note);

    const std::string longText(100, 'n');
    std::string lines;
    // The six texts alone come to 600 characters, more than the limit of 510. The running number
    // makes each line different, so none is dropped as a repeat.
    for (int i = 0; i < 6; ++i) lines += "02.09.2025;10:00;" + longText + ";Hall;" + std::to_string(i) + "\n";
    r = csvImportExams(write(lines));
    EXPECT_TRUE(r.ok());
    // The pointer taken before the second import is still used, because the new lines extend the
    // same reservation. Cutting the note is reported as a note and a warning, not as an error.
    EXPECT_EQ(EXAM_NOTE_LIMIT, exam->note.size());
    EXPECT_FALSE(r.notes.empty());
    EXPECT_TRUE(log.contains("cut at 510 characters", LOG_WARNING));
}

TEST_F(SimpleImportTest, AlternativeExamsMakeRoomsTutorGroupAndBlock)
{
    settings().settingsFlags |= ALTERNATIVE_IMPORT;
    ImportReport r = csvImportExams(write("Predmet;dt;header\n"
                                          "# note line\n"
                                          "Optics;3.9.2025;11:00;R1, Lab 2;Novak Ana;Physics;Physics 1;x;1\n"
                                          "Optics;3.9.2025;11:00;;Kos Bor;Chemistry;Chem A;x;0\n"
                                          "Optics;3.9.2025;11:00;;Kos Bor;Chemistry;;x;1\n"
                                          "Optics;3.9.2025;11:00;R1;Kos Bor;Chemistry;A;x;12\n"));
    EXPECT_EQ(5, r.read);
    EXPECT_EQ((std::vector<int>{6}), skippedLines(r));
    ASSERT_EQ(2, P().reservationMap.count());
    const Reservation* e = GetReservationByIndex(&P().reservationMap, 0);
    EXPECT_EQ(6, e->type);
    EXPECT_EQ(1, e->fromWeek);
    // 3.9.2025 is the Wednesday of week 1, which is day 2 when Monday is 0.
    EXPECT_EQ(2, e->fromDay);
    EXPECT_EQ(3, e->start);
    EXPECT_EQ(4, e->duration);
    EXPECT_EQ("Optics", e->note);
    ASSERT_NE(nullptr, findRoomByName("Lab 2"));
    // One field can name several rooms separated by commas. R1 is found, and Lab 2 is created
    // because it did not exist.
    EXPECT_EQ(IntList({r1, findRoomByName("Lab 2")->id}), e->rooms);
    // The tutor is written surname first here, so Novak Ana must be matched to the existing Ana
    // Novak.
    EXPECT_EQ(IntList({t1}), e->tutors);
    const Group* g = GetGroupById(e->groups[0]);
    ASSERT_NE(nullptr, g);
    EXPECT_EQ("Physics 1-1", g->name);
    EXPECT_EQ(br1, g->branch_id);

    const Reservation* chem = GetReservationByIndex(&P().reservationMap, 1);
    // An exam without a room is booked in a room with this fixed name, so the reservation still
    // has one.
    EXPECT_EQ(IntList({findRoomByName("brez ucilnice")->id}), chem->rooms);
    const Program* chemistry = findProgramByName("Chemistry", P().programArray);
    ASSERT_NE(nullptr, chemistry);
    // The last field is 0 on this line and 1 on the Physics line, yet both group names end in -1,
    // so the ending does not come from that field.
    EXPECT_EQ("Chem A-1", GetGroupById(chem->groups[0])->name);
}

TEST_F(SimpleImportTest, ConstraintsCheckTheirRanges)
{
    const int c = b.course("Optics", {br1});
    getCourseById(c)->code = "OPT";
    const int cp = b.coursePart(c, lecture);
    const int t = b.turn(cp);
    b.turn(cp);
    ImportReport r = csvImportConstraints(write("OPT;1;2;1\n"
                                                "Optics;0;-2;2\n"
                                                "Optics;0;7;0\n"
                                                "Nothing;1;0;0\n"
                                                "ab\n"));
    EXPECT_EQ(2, r.read);
    EXPECT_EQ((std::vector<int>{2, 3, 4}), skippedLines(r));
    EXPECT_EQ("the position '2' is not -1, 0 or 1", reasonOf(r, 2));
    EXPECT_EQ("the start slot '7' is not -2 to 3", reasonOf(r, 3));
    // The constraint applies to both turns of the course part, not just the first. Position 1 sets
    // the after flag and leaves the before flag clear.
    for (Turn* turn : getCoursePartById(cp)->turns) {
        EXPECT_EQ(2, turn->start_hour);
        EXPECT_TRUE(turn->flags & 0x40);
        EXPECT_TRUE(turn->flags & TURN_FLAG_AFTER);
        EXPECT_FALSE(turn->flags & TURN_FLAG_BEFORE);
    }
    r = csvImportConstraints(write("OPT;0;-2;-1\n"));
    const Turn* turn = getTurnById(t);
    // A start slot of -2 leaves the slot as it was, so the 2 from the first import remains. The 0
    // clears the flag 0x40, and -1 swaps the after flag for the before flag, so the two are not
    // set together.
    EXPECT_EQ(2, turn->start_hour);
    EXPECT_FALSE(turn->flags & 0x40);
    EXPECT_TRUE(turn->flags & TURN_FLAG_BEFORE);
    EXPECT_FALSE(turn->flags & TURN_FLAG_AFTER);
}

TEST_F(SimpleImportTest, ProgramsMakeTheirBranches)
{
    // The third field must be a number, so the x on the second line gets that line skipped.
    ImportReport r = csvImportPrograms(write("CH;Chem A;2;Chemistry;CHE;0;7\n"
                                             "CH;Chem A;x;Chemistry;CHE;0;7\n"));
    EXPECT_EQ(1, r.read);
    EXPECT_EQ((std::vector<int>{2}), skippedLines(r));
    const Program* p = findProgramByName("Chemistry", P().programArray);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ("CHE", p->code);
    // No field of the line holds a 5; it is what a new program gets in this layout.
    EXPECT_EQ(5, p->years);
    for (int year : {1, 2}) {
        const Branch* br = getBranchByNameAndProgramId("Chem A", p->id, year, P().branchArray);
        ASSERT_NE(nullptr, br) << year;
        EXPECT_EQ("CH", br->code);
        EXPECT_EQ(2, br->students);
        EXPECT_EQ(7, br->order);
    }
    // Branches are made for years 1 and 2 only, even though the program itself has 5 years.
    EXPECT_EQ(nullptr, getBranchByNameAndProgramId("Chem A", p->id, 3, P().branchArray));

    settings().settingsFlags |= ALTERNATIVE_IMPORT;
    // This layout has name, code and years. Physics is updated in place, and Biology is created
    // even though its code and years are empty.
    r = csvImportPrograms(write("Physics;PHY;4\nBiology;;\n"));
    EXPECT_EQ(2, r.read);
    EXPECT_EQ("PHY", getProgramById(prog)->code);
    EXPECT_EQ(4, getProgramById(prog)->years);
    ASSERT_NE(nullptr, findProgramByName("Biology", P().programArray));
}

TEST_F(SimpleImportTest, TutorsByNameWithCodeOrEmail)
{
    // The third field is a code for Ana but an e-mail address for Cene. The address must end up in
    // email and leave the code empty.
    ImportReport r = csvImportTutors(write("Ana;Novak;AN1;200;ana@x.si;secret\n"
                                           "Cene;Hrast;cene@x.si;ignored\n"
                                           "\"Dora\n"));
    EXPECT_EQ(2, r.read);
    EXPECT_EQ((std::vector<int>{3}), skippedLines(r));
    const Tutor* ana = getTutorById(t1);
    EXPECT_EQ("AN1", ana->code);
    EXPECT_EQ("200", ana->role);
    EXPECT_EQ("ana@x.si", ana->email);
    EXPECT_EQ("secret", ana->password);
    const Tutor* cene = findTutorByName("Cene", "Hrast");
    ASSERT_NE(nullptr, cene);
    EXPECT_EQ("cene@x.si", cene->email);
    EXPECT_EQ("", cene->code);

    settings().settingsFlags |= ALTERNATIVE_IMPORT;
    // Here the code comes first and the full name follows, given name before surname. The last
    // word is the surname, so Eva Marija stays together as the given name, and a single word such
    // as Mononym can't be split and is skipped.
    r = csvImportTutors(write("K7;Bor Kos\nK8;Mononym\nK9;Eva Marija Zupan\n"));
    EXPECT_EQ((std::vector<int>{2}), skippedLines(r));
    EXPECT_EQ("K7", getTutorById(t2)->code);
    ASSERT_NE(nullptr, findTutorByName("Eva Marija", "Zupan"));
}

TEST_F(SimpleImportTest, ExamDataNamesSupervisors)
{
    vt::test::LogCapture log;
    // The tutor's code is stored without the letter that the file puts before it: P77 must find
    // 77.
    getTutorById(t1)->code = "77";
    const int c = b.course("Optics", {br1});
    getCourseById(c)->code = "OPT";
    const int lec = b.coursePart(c, lecture);
    const int tut = b.coursePart(c, tutorial);
    P().executionTypeList.items[1].code = "V";
    const int other = b.course("Waves", {br1});
    // The last field names the tutor and the fields before it name courses. A type in brackets
    // sets the supervisor on that course part; without one it is set on the course itself.
    ImportReport r = ImportExamData(write("OPT (V);Waves;P77\n"
                                          "Waves;OPT (Nothing);999\n"
                                          "nothing\n"));
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(2, r.read);
    EXPECT_EQ((std::vector<int>{3}), skippedLines(r));
    const CoursePart* t = getCoursePartById(tut);
    EXPECT_EQ(t1, t->exam_supervisor);
    EXPECT_TRUE(t->flags & 0x1);
    // The type V picks the tutorial alone, so the lecture keeps -1, which means no supervisor.
    EXPECT_EQ(-1, getCoursePartById(lec)->exam_supervisor);
    // The second line names Waves again with the unknown tutor 999, and the supervisor set by the
    // first line must survive that.
    EXPECT_EQ(t1, getCourseById(other)->exam_supervisor);
    EXPECT_TRUE(getCourseById(other)->flags & 0x10);
    EXPECT_TRUE(log.contains("Cannot find tutor with tutor code equal to: 999"));
    EXPECT_TRUE(log.contains("Cannot find course type with code or name equal to: Nothing"));
}

TEST_F(SimpleImportTest, AFileThatCannotBeReadStopsTheImport)
{
    // Files made by write() are named in1.csv and so on, so this name can't exist in the output
    // folder.
    ImportReport r = csvImportRooms(out.file("missing.csv"));
    EXPECT_FALSE(r.ok());
    EXPECT_NE(std::string::npos, r.error.find("missing.csv"));
}

TEST_F(SimpleImportTest, AColumnMapReordersTheFile)
{
    // Seats in column 1, name in column 3, properties from column 4; ','.
    vt::test::writeFile(data.file("import_rooms_misc.ini"), "rooms\n4\n,\n*;\n3\n1\n4\n");
    // The header is treated as data and skipped, because its seats field is no number. The last
    // mapped column runs to the end of the line, so R5 gets both Board and the quoted Wall, big. A
    // doubled quote stands for one quote in the name, and the * marker gives that room no
    // properties.
    ImportReport r = csvImportRooms(write("seats,x,name,props\n40,ignored,R5,Board,\"Wall, big\"\n"
                                          "12,x,\"R\"\"6\",*\n7,x,\"bad\n"));
    EXPECT_EQ(2, r.read);
    EXPECT_EQ((std::vector<int>{1, 4}), skippedLines(r));  // the header's seats are no number
    ASSERT_NE(nullptr, findRoomByName("R5"));
    EXPECT_EQ(40, findRoomByName("R5")->num_of_seats);
    EXPECT_EQ((std::vector<std::string>{"Board", "Wall, big"}), propertyNames(findRoomByName("R5")));
    ASSERT_NE(nullptr, findRoomByName("R\"6"));
    EXPECT_TRUE(findRoomByName("R\"6")->room_properties.data.empty());
    EXPECT_EQ("*", csvEmptyMarker());

    // Column 9 is beyond the four that the map declares, so the map is refused at its fifth line
    // and the import fails.
    vt::test::writeFile(data.file("import_rooms_misc.ini"), "rooms\n4\n,\n*;\n9\n");
    r = csvImportRooms(write("a,b\n"));
    EXPECT_FALSE(r.ok());
    EXPECT_NE(std::string::npos, r.error.find("line 5: the column is not 0 to 4"));
}
