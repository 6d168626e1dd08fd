// Publishing the project to the shared database and loading it back, on
// SQLite and on the PostgreSQL test server: field-by-field round trips,
// one transaction (a refusal in the middle leaves the database as it was),
// the model's ids and unique ids, texts the database cannot take, and
// databases the model cannot hold.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "database/dbexport.h"
#include "database/dbimport.h"
#include "database/dblock.h"
#include "database/dbschema.h"
#include "database/dbsession.h"
#include "database/dbsettings.h"
#include "database/dbsync.h"
#include "dbtest.h"
#include "model/course.h"
#include "model/messages.h"
#include "model/model.h"
#include "model/settings.h"
#include "platform/db.h"
#include "project/projectfile.h"
#include "project/projectgen.h"
#include "project/schoolyear.h"
#include "support/modelbuilder.h"
#include "support/modelcompare.h"
#include "support/testsupport.h"

namespace {

using vt::test::DbKind;

// Publishes the open project to a scratch database and loads it back, with `raw` from the base
// class as an independent view of the tables. A test makes a project current with open() or the
// model builder, publishes with publishNow() and then compares models through roundTrip() or whole
// databases through snapshot(). Project and settings are global, so a load replaces what P()
// returns, and pointers or values needed afterwards have to be copied first. The base class
// restores the settings at the end and closes the project.
class PublishDb : public vt::test::DbCase {
protected:
    // Makes `p` the open project with the settings of its header.
    static void open(std::unique_ptr<Project> p, const ProjectFileHeader& h)
    {
        ReplaceProject(std::move(p));
        h.misc.applyTo(settings());
        ApplySchoolYearSettings(h.schoolYear);
    }
    // Goes through the same two steps on each call: open a session for the publish, then write the
    // model over it. Gives -1 when there is no connection, else the result of publishModel. `rep`
    // may be null when the test needs no details.
    int publishNow(PublishReport* rep = nullptr)
    {
        ExportDbAction action(true, true);
        EXPECT_TRUE(action.connected()) << action.reason();
        if (!action.connected()) return -1;
        return publishModel(action.db(), P(), {}, rep);
    }
    // Publishes the open project, loads it back and compares.
    void roundTrip()
    {
        PublishReport rep;
        ASSERT_EQ(0, publishNow(&rep)) << rep.reason;
        // The copy is taken after the publish because publishing itself changes the model: it
        // renumbers course parts and fills in unique ids. A copy from before would differ for that
        // reason alone.
        const std::unique_ptr<Project> published = CloneProject(P());
        // The load gives a course without a translation its name (or
        // "NONAME <id>") as one.
        for (Course* c : published->courseMap)
            if (c->translation.empty()) c->translation = c->name.empty() ? "NONAME " + std::to_string(c->id) : c->name;
        const ProjectFileHeader before = ProjectFileHeader::current();
        // Settings the load must bring back.
        settings().settingsFlags = 0;
        // The school year is reset to defaults, so the equality checked at the end can come only
        // from what the load read.
        schoolYearSettings() = SchoolYearSettings();
        DbLoadReport load;
        ASSERT_EQ(0, LoadFromDB(true, {}, &load)) << load.error;
        EXPECT_EQ(0, load.leftOut);
        EXPECT_EQ("", DiffProjects(*published, P(), DiffOptions{true}));
        const ProjectFileHeader after = ProjectFileHeader::current();
        EXPECT_TRUE(before.misc == after.misc);
        EXPECT_TRUE(before.schoolYear == after.schoolYear);
    }
    // `table` is pasted behind "from", so it may carry a condition too, as in "TBSettings where
    // Name = 'dbuser'". Gives "?" when the query yields no value.
    std::string count(const std::string& table)
    {
        std::optional<std::string> v;
        EXPECT_EQ(0, raw.queryValue("select count(*) from " + table, {}, v)) << raw.errorMessage();
        return v.value_or("?");
    }
    // Every row of every table as text, for comparing the whole database.
    std::map<std::string, std::vector<std::string>> snapshot()
    {
        std::map<std::string, std::vector<std::string>> out;
        for (const std::string& t : dbTableNames()) {
            std::vector<vt::db::Row> rows;
            EXPECT_EQ(0, raw.query("select * from " + t, {}, rows)) << raw.errorMessage();
            for (const auto& r : rows) {
                std::string line;
                for (const auto& c : r) line += c.value_or("NULL") + "|";
                out[t].push_back(line);
            }
            // The select has no order of its own, so the rows are sorted to keep two snapshots of
            // the same data equal. This also creates the entry of an empty table, as an empty
            // list.
            std::sort(out[t].begin(), out[t].end());
        }
        return out;
    }
};

}  // namespace

TEST_P(PublishDb, TheSampleAndTheMProfileComeBackFieldByField)
{
    ProjectFileHeader h;
    open(GenerateSampleProject(2, &h), h);
    roundTrip();

    GenProfile m;
    ASSERT_TRUE(GenProfileByName("M", &m));
    open(GenerateProject(m, 11, &h), h);
    roundTrip();
    // The open project is now the loaded one; each of its lessons must stand for one row.
    EXPECT_EQ(std::to_string(P().scheduleArray.size()), count("TBSchedule"));
}

TEST_P(PublishDb, NamesWithQuotesBackslashesPercentsAndCentralEuropeanLettersComeBack)
{
    ProjectFileHeader h;
    open(GenerateSampleProject(1, &h), h);
    Project& p = P();
    // Texts that would break or alter a statement if they were pasted into it: quotes,
    // backslashes, percent signs, a union select, a semicolon and comment marks. One holds high
    // CP1250 bytes, to test the conversion both ways.
    const std::vector<std::string> names = {"O'Brien", "a\\", "' union all select 98, user() union all select 99, '",
                                            "100% 'quoted' \"double\"", "\xc8\x9a\x9e\xd5\xfb \xe8\xe6 \x8a\x8e",
                                            "back\\slash\\\\ and ''two''", "semi;colon -- comment /* x */"};
    // Needs at least seven tutors, rooms, groups and courses in the sample. Notes take the list
    // backwards, so that a tutor's surname and note differ: tutor 0 gets names[0] and names[6].
    // Surnames and group names are cut to the length the model allows.
    for (size_t i = 0; i < names.size(); ++i) {
        p.tutorArray[i].surname = names[i].substr(0, TUTOR_NAME_LEN);
        p.tutorArray[i].note = names[names.size() - 1 - i];
        p.tutorArray[i].password = names[i];
        p.roomArray[i].name = names[i];
        p.groupMap.at(static_cast<int>(i))->name = names[i].substr(0, GROUP_NAME_LEN);
        p.courseMap.at(static_cast<int>(i))->name = names[i];
        p.reservationMap.at(0)->note = names[2];
    }
    // The organisation name is stored with the settings rather than with a record, so it tests
    // that path separately.
    schoolYearSettings().orgName = names[4];
    roundTrip();
    EXPECT_EQ(names[4], schoolYearSettings().orgName);
}

TEST_P(PublishDb, ARefusalInTheMiddleLeavesTheDatabaseExactlyAsItWas)
{
    ProjectFileHeader h;
    open(GenerateSampleProject(1, &h), h);
    // The first publish fills the tables, so that the refused one has existing data it could
    // damage.
    ASSERT_EQ(0, publishNow());
    const std::string secret = "Pa55-in-the-clear";
    P().tutorArray[3].password = secret;
    P().tutorArray[3].surname = "Refused";
    // With one room fewer, the model differs from the database outside TBTutor as well, and a
    // half-finished publish would show in the snapshot.
    P().roomArray.pop_back();
    // The database refuses one tutor row; its message repeats the password.
    if (GetParam() == DbKind::Sqlite) {
        // SQLite stops the insert with a fixed message, so here the password could leak only
        // through the program's own texts.
        ASSERT_EQ(0, raw.execute("create trigger refuse before insert on TBTutor when new.Last_Name = 'Refused' "
                                 "begin select raise(abort, 'refused here'); end"));
    } else {
        // The PostgreSQL message contains the password of the refused row, so the server's own
        // error text has to be masked before anyone sees it.
        ASSERT_EQ(0, raw.execute("create function refuse() returns trigger language plpgsql as $$ begin if "
                                 "new.last_name = 'Refused' then raise exception 'refused here: %', new.password; "
                                 "end if; return new; end $$"));
        ASSERT_EQ(0, raw.execute("create trigger refuse before insert on TBTutor for each row execute function "
                                 "refuse()"));
    }
    const auto before = snapshot();
    vt::test::PopupRecorder popups;  // the retry question answered no
    // The message format is a global. It is replaced by one with two places for text and put back
    // right after the publish, before the first ASSERT that could leave the test.
    const std::string savedMsg = DBI_ERROR_MSG;
    DBI_ERROR_MSG = "failed: %s | %s";
    vt::test::LogCapture log;
    PublishReport rep;
    EXPECT_EQ(-1, publishNow(&rep));
    DBI_ERROR_MSG = savedMsg;
    EXPECT_NE(std::string::npos, rep.reason.find("TBTutor")) << rep.reason;
    EXPECT_NE(std::string::npos, rep.reason.find("refused here")) << rep.reason;
    EXPECT_EQ(before, snapshot());
    // The failure is asked about once; the recorder answers 0, which means no retry. The question
    // shows the failing statement but, like the log and the reason, not the password.
    ASSERT_EQ(1, popups.confirmCount());
    EXPECT_NE(std::string::npos, popups.popups[0].text.find("insert into TBTutor")) << popups.popups[0].text;
    for (const auto& pop : popups.popups) EXPECT_EQ(std::string::npos, pop.text.find(secret)) << pop.text;
    for (const auto& e : log.entries()) EXPECT_EQ(std::string::npos, e.message.find(secret)) << e.message;
    EXPECT_EQ(std::string::npos, rep.reason.find(secret));
    if (GetParam() == DbKind::Postgres) {
        // The masked place shows as asterisks. Checked on PostgreSQL only, where the server's
        // message repeats the value.
        EXPECT_NE(std::string::npos, rep.reason.find("****")) << rep.reason;
    }
}

TEST_P(PublishDb, CoursePartsAreNumberedInCourseOrderAndRecordsGetUniqueIds)
{
    vt::test::ModelBuilder b;
    const int lec = b.execType("Lecture"), tut = b.execType("Tutorial"), lab = b.execType("Lab");
    const int prog = b.program("P", 1);
    const int br = b.branch(prog, "P1", 1);
    const int c1 = b.course("First", {br}), c2 = b.course("Second", {br});
    // The first course gets three parts and the second two, each with a turn.
    for (int type : {lec, tut, lab}) b.turn(b.coursePart(c1, type));
    for (int type : {lec, tut}) b.turn(b.coursePart(c2, type));
    // An id out of sequence, which the publish has to replace: afterwards the five parts are
    // numbered 1 to 5 across both courses.
    getCourseById(c1)->courseParts.at(0)->id = 40;
    P().tutorArray.clear();
    const int t = b.tutor("Ana", "Kos");
    // "-1" counts as having no unique id, so the publish creates one of 36 characters. The course
    // below has a real one, which must stay.
    getTutorById(t)->unique_id = "-1";
    const std::string kept = "0b9e2a33-0c56-4a3b-9d7e-1f5f3c2b8a10";
    getCourseById(c2)->unique_id = kept;
    PublishReport rep;
    ASSERT_EQ(0, publishNow(&rep)) << rep.reason;
    EXPECT_TRUE(rep.modelChanged);
    std::vector<int> ids;
    for (const Course* c : P().courseMap)
        for (const CoursePart* cp : c->courseParts) ids.push_back(cp->id);
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5}), ids);
    EXPECT_EQ(36u, getTutorById(t)->unique_id.size());
    EXPECT_EQ(kept, getCourseById(c2)->unique_id);
    std::vector<vt::db::Row> rows;
    ASSERT_EQ(0, raw.query("select CoursePart_Id, Course_Id from TBCoursePart order by CoursePart_Id", {}, rows));
    ASSERT_EQ(5u, rows.size());
    // The fifth row belongs to the second course, whose parts are 4 and 5, so the new numbers
    // reached the database as well as the model.
    EXPECT_EQ(std::to_string(c2), *rows[4][1]);
    // Nothing changes the second time.
    ASSERT_EQ(0, publishNow(&rep)) << rep.reason;
    // Ids and unique ids are settled by now, so publishing again leaves the model alone.
    EXPECT_FALSE(rep.modelChanged);
}

TEST_P(PublishDb, ApprovedReservationsStayApprovedTheLockGoesAndTheHistoryRecordsThePublish)
{
    ProjectFileHeader h;
    open(GenerateSampleProject(1, &h), h);
    ASSERT_GE(P().reservationMap.count(), 2);
    ASSERT_EQ(0, publishNow());
    const int approved = P().reservationMap.at(0)->id;
    // Changes the status in the database only; the model knows nothing of it, so the next publish
    // must take it over from the existing row.
    ASSERT_EQ(0, raw.execute("update TBReservation set Status = 5 where Reservation_Id = ?", {int64_t{approved}}));
    ASSERT_EQ(0, raw.execute("insert into TBSettings (Name, Value) values ('dbuser', 'someone')"));
    ASSERT_EQ(0, publishNow());
    std::vector<vt::db::Row> rows;
    ASSERT_EQ(0, raw.query("select Reservation_Id, Status from TBReservation", {}, rows));
    ASSERT_EQ(static_cast<size_t>(P().reservationMap.count()), rows.size());
    // The approved reservation keeps 5 while all others are written with 2.
    for (const auto& r : rows) EXPECT_EQ(std::stoi(*r[0]) == approved ? "5" : "2", *r[1]) << *r[0];
    EXPECT_EQ("0", count("TBSettings where Name = 'dbuser'"));
    ASSERT_EQ(0, raw.query("select Username, Description, EventType, Misc_Id from TBHistoryLog", {}, rows));
    // Two publishes were made, and each leaves one history row.
    ASSERT_EQ(2u, rows.size());
    EXPECT_EQ(settings().userName, *rows[1][0]);
    // The description has to start with the export text; more may follow it.
    EXPECT_EQ(0u, rows[1][1]->find(MAIN_HISTORYLOG_EXPORT_DESC));
    EXPECT_EQ("10", *rows[1][2]);
    EXPECT_EQ(P().reservationMap.ids.back(), P().lastDbReservationId);
}

TEST_P(PublishDb, ALockTakenMeanwhileStopsThePublish)
{
    ProjectFileHeader h;
    open(GenerateSampleProject(1, &h), h);
    ASSERT_EQ(0, publishNow());
    settings().userName = "Other office";
    // The lock is taken before the snapshot, so its rows belong to the state that must survive.
    ASSERT_EQ(0, LockDB("theirs"));
    const auto before = snapshot();
    PublishReport rep;
    // publishNow() also expects the session to open, so the refusal has to come from publishModel
    // and not from connecting.
    EXPECT_EQ(-1, publishNow(&rep));
    EXPECT_NE(std::string::npos, rep.reason.find("Other office")) << rep.reason;
    EXPECT_EQ(before, snapshot());
}

TEST_P(PublishDb, UndefinedBytesGoAsQuestionMarksAndANulByteFailsNamingTheRecord)
{
    ProjectFileHeader h;
    open(GenerateSampleProject(1, &h), h);
    Tutor& t = P().tutorArray[2];
    // 0x81 and 0x98 have no character in CP1250, so they cannot be converted for the database.
    t.note = std::string("one\x81two\x98");
    vt::test::LogCapture log;
    PublishReport rep;
    ASSERT_EQ(0, publishNow(&rep)) << rep.reason;
    // Counts 1 although the note holds two such bytes; the number of bytes stands in the log line.
    // The publish still succeeds.
    EXPECT_EQ(1, rep.replacedBytes);
    EXPECT_TRUE(log.contains("TBTutor, tutor " + std::to_string(t.id) + ": Note holds 2 byte(s)", LOG_WARNING));
    std::optional<std::string> note;
    ASSERT_EQ(0, raw.queryValue("select Note from TBTutor where Tutor_Id = ?", {int64_t{t.id}}, note));
    EXPECT_EQ("one?two?", note.value_or(""));

    const auto before = snapshot();
    // The length is given because the text would otherwise end at the NUL: three characters, the
    // NUL and four more make 8. Unlike an undefined byte, this one is not replaced but stops the
    // publish, and the reason names the course.
    P().courseMap.at(1)->name = std::string("nul\0byte", 8);
    EXPECT_EQ(-1, publishNow(&rep));
    EXPECT_NE(std::string::npos, rep.reason.find("TBCourse, course " + std::to_string(P().courseMap.at(1)->id)))
        << rep.reason;
    EXPECT_EQ(before, snapshot());
}

TEST_P(PublishDb, AFailedLoadLeavesTheOpenProjectAsItWas)
{
    ProjectFileHeader h;
    open(GenerateSampleProject(1, &h), h);
    DbLoadReport rep;
    // Nothing has been published yet, so the load has to say so instead of opening an empty
    // project.
    EXPECT_EQ(-1, LoadFromDB(true, {}, &rep));
    EXPECT_NE(std::string::npos, rep.error.find("no published timetable")) << rep.error;

    ASSERT_EQ(0, publishNow());
    // From here on this name hides the helper open(), so the test cannot call it below.
    const std::unique_ptr<Project> open = CloneProject(P());
    // More rooms than the store holds.
    ASSERT_EQ(0, raw.setAutocommit(false));
    // One row over the limit is enough whatever the sample holds. The rows go in as one
    // transaction, which must be committed before the load can see them.
    for (int i = 0; i < MAX_ROOMS + 1; ++i)
        ASSERT_EQ(0, raw.execute("insert into TBRoom (Room_Id, Name) values (?, 'extra')", {int64_t{1000 + i}}));
    ASSERT_EQ(0, raw.commit());
    ASSERT_EQ(0, raw.setAutocommit(true));
    EXPECT_EQ(-1, LoadFromDB(true, {}, &rep));
    EXPECT_NE(std::string::npos, rep.error.find("more rooms than the project can hold (256)")) << rep.error;
    EXPECT_EQ("", DiffProjects(*open, P()));

    // The surplus rooms are still there, yet the error has to name the missing setting, so the
    // settings must be checked before the rooms.
    ASSERT_EQ(0, raw.execute("delete from TBSettings where Name = 'loc_sel_mode'"));
    EXPECT_EQ(-1, LoadFromDB(true, {}, &rep));
    EXPECT_NE(std::string::npos, rep.error.find("'loc_sel_mode'")) << rep.error;
}

TEST_P(PublishDb, RowsTheModelCannotHoldAreLeftOutAndOddFormsAreRead)
{
    ProjectFileHeader h;
    open(GenerateSampleProject(1, &h), h);
    ASSERT_EQ(0, publishNow());
    // Copied by value, because the load below replaces the project and its lessons.
    const Schedule lesson = P().scheduleArray.front();
    // The hour is text in the database. A dot is accepted in place of a colon, giving 7:30, while
    // the impossible 25:70 on the next line comes back as 7:00.
    ASSERT_EQ(0, raw.execute("update TBTime set Start_Hour = '7.30' where Time_Id = 1"));
    ASSERT_EQ(0, raw.execute("update TBTime set Start_Hour = '25:70' where Time_Id = 2"));
    // Three flags are too few; the lesson is kept and comes back with N in all WEEK_FLAGS_LEN
    // places.
    ASSERT_EQ(0, raw.execute("update TBSchedule set Week_Flags = 'NNN' where Schedule_Id = 1"));
    // No such time slot fits the model, so this lesson cannot be held and is the one row left out.
    ASSERT_EQ(0, raw.execute("update TBSchedule set Time_Id = 500 where Schedule_Id = 2"));
    ASSERT_EQ(0, raw.execute("update TBReservation set Note = NULL"));
    ASSERT_EQ(0, raw.execute("update TBCourse set Name = '', Translation = '' where Course_Id = ?",
                             {int64_t{P().courseMap.at(0)->id}}));
    // Taken before the load, for looking the course up in the new project.
    const int courseId = P().courseMap.at(0)->id;
    const size_t lessons = P().scheduleArray.size();
    DbLoadReport rep;
    ASSERT_EQ(0, LoadFromDB(true, {}, &rep)) << rep.error;
    // Only the lesson with the unknown time counts. Rows with odd but readable forms are corrected
    // and not counted.
    EXPECT_EQ(1, rep.leftOut);
    EXPECT_EQ(lessons - 1, P().scheduleArray.size());
    EXPECT_EQ(7, P().timeSlotClock[0].hour);
    EXPECT_EQ(30, P().timeSlotClock[0].minute);
    EXPECT_EQ(7, P().timeSlotClock[1].hour);
    EXPECT_EQ(0, P().timeSlotClock[1].minute);
    EXPECT_EQ(std::string(WEEK_FLAGS_LEN, 'N'), P().scheduleArray.front().week_flags);
    EXPECT_EQ(lesson.course_id, P().scheduleArray.front().course_id);
    // A NULL note is read as an empty text.
    for (const Reservation* r : P().reservationMap) EXPECT_EQ("", r->note);
    // With both name and translation empty, the translation is built from the id, the same rule
    // roundTrip() applies to its copy.
    EXPECT_EQ("NONAME " + std::to_string(courseId), getCourseById(courseId)->translation);
}

INSTANTIATE_TEST_SUITE_P(Db, PublishDb, ::testing::Values(DbKind::Sqlite, DbKind::Postgres), vt::test::dbKindName);
