/*
 * Fills the open project from a foreign database, one kind of record per call. DbImport reads the
 * settings, runs the configured SELECT on a connection of its own, closes it, and passes each row
 * to the importer of that kind. The importers look records up before adding them, so a repeated
 * import mostly updates; they share one Import object that holds the counters, the row number and
 * the final message. A faulty row is logged and skipped, while a full store ends the run and keeps
 * what was added. Programs have to be imported before branches, courses and students, because
 * those rows only look their program up.
 */
#include "database/foreignimport.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <vector>

#include "database/dbsettings.h"
#include "model/course.h"
#include "model/log.h"
#include "model/program.h"
#include "model/project.h"
#include "model/properties.h"
#include "model/room.h"
#include "model/tutor.h"
#include "platform/db.h"

namespace {

// Indexed by ForeignImportItem, like kMinColumns, the tables in selectText and ForeignImportKey,
// and the importers in DbImport. All of them must keep the same order, and a new kind needs an
// entry in each.
constexpr const char* kItemNames[] = {"rooms", "tutors", "programs", "branches", "courses", "students"};
// Columns each result must have at least.
constexpr size_t kMinColumns[] = {3, 5, 4, 4, 8, 4};

// State of one run, handed by reference through all importers. `changed` can be true while `added`
// is 0, when existing records only got new values.
struct Import {
    ForeignImportResult result;
    const char* item = "";
    size_t row = 0;  // number of the row being read, from 1

    void warn(const std::string& what)
    {
        ++result.warnings;
        qmzLog(LOG_WARNING, "Import from database (%s), row %zu: %s", item, row, what.c_str());
    }
    // A store at its limit: the import ends here.
    void full(const std::string& what)
    {
        // The status is set here, so an importer that returns false after this call needs to do
        // nothing more. Records added earlier stay in the project, and the message tells how many
        // there were.
        result.status = -1;
        result.message = "The " + what + " store is full: the import stopped at row " + std::to_string(row) + " of " +
                         std::to_string(result.rows) + "; " + std::to_string(result.added) +
                         " records were added before.";
        qmzLog(LOG_MAJOR, "Import from database (%s): %s", item, result.message.c_str());
    }
    void added()
    {
        ++result.added;
        result.changed = true;
    }
};

std::string text(const vt::db::Row& r, size_t column, size_t maxLen)
{
    // A missing column and a NULL both give "", which lets the optional trailing columns be left
    // out of the SELECT.
    if (column >= r.size() || !r[column]) return {};
    return CutText(*r[column], maxLen);
}

// An integer column; nullopt (with a warning) when it holds none.
std::optional<int> number(Import& im, const vt::db::Row& r, size_t column)
{
    const std::string t = column < r.size() && r[column] ? *r[column] : std::string();
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise refuse a good number.
    errno = 0;
    const long v = std::strtol(t.c_str(), &end, 10);
    // The whole text has to be a number: "12" passes, "12a", "3.0" and "" do not. The INT limits
    // are tested as well because long is wider than int on some platforms, where such a value
    // raises no ERANGE.
    if (t.empty() || end == t.c_str() || *end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX) {
        im.warn("column " + std::to_string(column + 1) + " '" + t + "' is no number");
        return std::nullopt;
    }
    return static_cast<int>(v);
}

// ---- items; each returns false when the import must stop

bool importRoom(Import& im, const vt::db::Row& r)
{
    const std::string name = text(r, 1, ROOM_NAME_LEN);
    const auto seats = number(im, r, 2);
    if (!seats) return true;
    if (name.empty()) {
        im.warn("the room has no name");
        return true;
    }
    // A known room is left as it is, its seats included. The name was cut before the search, so it
    // is compared in the form in which it would be stored.
    if (findRoomByName(name)) return true;
    Room* room = addRoom(P().roomArray);
    if (!room) {
        im.full("room");
        return false;
    }
    room->name = name;
    room->num_of_seats = *seats;
    im.added();
    return true;
}

bool importTutor(Import& im, const vt::db::Row& r)
{
    const std::string name = text(r, 1, TUTOR_NAME_LEN), surname = text(r, 2, TUTOR_NAME_LEN);
    if (name.empty() && surname.empty()) {
        im.warn("the tutor has no name");
        return true;
    }
    int created = 0;
    // Finds or creates the tutor; `created` tells which, so that only new ones are counted.
    Tutor* t = getTutorByName(name, surname, &created);
    if (!t) {
        im.full("tutor");
        return false;
    }
    if (created) im.added();
    const std::string code = text(r, 3, 40), email = text(r, 4, 40);
    // An empty cell does not erase a value the project already has, and an equal value does not
    // mark the project as changed. The same pattern is used for the codes and e-mails of the other
    // kinds.
    if (!code.empty() && code != t->code) t->code = code, im.result.changed = true;
    if (!email.empty() && email != t->email) t->email = email, im.result.changed = true;
    return true;
}

bool importProgram(Import& im, const vt::db::Row& r)
{
    const std::string name = text(r, 1, PROGRAM_NAME_LEN);
    const auto years = number(im, r, 3);
    if (!years) return true;
    if (name.empty()) {
        im.warn("the program has no name");
        return true;
    }
    if (*years < 1 || *years > 20) {
        im.warn("the program '" + name + "' has " + std::to_string(*years) + " years (1 to 20 allowed)");
        return true;
    }
    // Has to be asked before getProgramByName, which creates a missing program; afterwards new and
    // old ones look the same.
    const bool known = findProgramByName(name, P().programArray) != nullptr;
    Program* p = getProgramByName(name, P().programArray);
    if (!p) {
        im.full("program");
        return false;
    }
    if (!known) im.added();
    const std::string code = text(r, 2, PROGRAM_CODE_LEN);
    if (!code.empty() && code != p->code) setProgramCode(p, code), im.result.changed = true;
    // Unlike the code, the number of years is always taken from the row, as it has been checked to
    // lie between 1 and 20.
    if (p->years != *years) p->years = *years, im.result.changed = true;
    return true;
}

// The program named by the row, or null (with a warning).
Program* rowProgram(Import& im, const vt::db::Row& r)
{
    // Cut to the same length as in importProgram, so an overlong name still finds the program
    // stored under its shortened form.
    const std::string name = text(r, 1, PROGRAM_NAME_LEN);
    Program* p = name.empty() ? nullptr : findProgramByName(name, P().programArray);
    if (!p) im.warn("no program named '" + name + "'");
    return p;
}

// The branch of the program and year, created when missing; null when the
// store is full.
Branch* provideBranch(Import& im, const std::string& name, int programId, int year)
{
    // Looked up first only for the count, since the next call creates the branch when it is
    // missing.
    const bool known = getBranchByNameAndProgramId(name, programId, year, P().branchArray) != nullptr;
    Branch* b = provideBranchByNameAndProgramId(name, programId, year, P().branchArray);
    if (!b) {
        im.full("branch");
        return nullptr;
    }
    if (!known) im.added();
    return b;
}

bool importBranch(Import& im, const vt::db::Row& r)
{
    const Program* p = rowProgram(im, r);
    if (!p) return true;
    const std::string name = text(r, 2, BRANCH_NAME_LEN), code = text(r, 3, 40);
    if (name.empty()) {
        im.warn("the branch has no name");
        return true;
    }
    // Programs are found again by id: adding branches may not move them,
    // but the pointer is not kept over the calls.
    const int programId = p->id, years = std::max(p->years, 1);
    // One row stands for the branch in every year of its program: with 3 years it gives up to
    // three branches, for years 1, 2 and 3, all with the same code. A program with no years yet
    // still gets year 1.
    for (int year = 1; year <= years; ++year) {
        Branch* b = provideBranch(im, name, programId, year);
        if (!b) return false;
        if (!code.empty() && b->code != code) b->code = code, im.result.changed = true;
    }
    return true;
}

bool importCourse(Import& im, const vt::db::Row& r)
{
    const Program* p = rowProgram(im, r);
    const auto year = number(im, r, 3);
    if (!p || !year) return true;
    const std::string branchName = text(r, 2, BRANCH_NAME_LEN), name = text(r, 4, 100), type = text(r, 5, 40);
    if (branchName.empty() || name.empty()) {
        im.warn("the course or its branch has no name");
        return true;
    }
    // The execution type is checked before the branch is provided, so a row refused for its type
    // leaves no new branch behind.
    const int typeId = GetExecTypeId(type);
    if (typeId < 0) {
        im.warn("no execution type named '" + type + "'");
        return true;
    }
    const Branch* b = provideBranch(im, branchName, p->id, *year);
    if (!b) return false;
    // getCourseByName does not tell whether it created the course, so the counts before and after
    // are compared. The membership in the branch is also noted beforehand: an existing course that
    // was not in it marks the project as changed without counting as a new record. The course part
    // below is counted in the same way.
    const int courses = P().courseMap.count();
    bool inBranch = false;
    for (const Course* known : P().courseMap)
        if (known->name == name) {
            inBranch = IntListContains(&known->branches, b->id);
            break;
        }
    Course* c = getCourseByName(name, b->id, "");
    if (P().courseMap.count() != courses) im.added();
    else if (!inBranch) im.result.changed = true;
    const int parts = c->courseParts.count();
    CoursePart* cp = getCoursePartByType(c, typeId, -1);
    if (c->courseParts.count() != parts) im.added();

    // The tutor's turn: one per tutor, so a second import adds none.
    const std::string first = text(r, 6, TUTOR_NAME_LEN), surname = text(r, 7, TUTOR_NAME_LEN);
    int tutorId = 0;
    if (!first.empty() || !surname.empty()) {
        int created = 0;
        Tutor* t = getTutorByName(first, surname, &created);
        if (!t) {
            im.full("tutor");
            return false;
        }
        if (created) im.added();
        tutorId = t->id;
    }
    // With a tutor, any turn that already has this tutor is enough; without one, a turn that has
    // no tutors. A row that is new throughout counts up to five records: branch, course, course
    // part, tutor and turn.
    for (Turn* turn : cp->turns)
        if (tutorId ? IntListContains(&turn->tutors, tutorId) : turn->tutors.count() == 0) return true;
    Turn* turn = InsertElement(&cp->turns, newTurnData(getNextTurnId(), cp));
    if (!turn) {
        im.warn("the turn could not be added to '" + name + "'");
        return true;
    }
    im.added();
    if (tutorId) AddToIntList(&turn->tutors, tutorId);
    connectCourseTutors(c);
    return true;
}

bool importStudent(Import& im, const vt::db::Row& r)
{
    const Program* p = rowProgram(im, r);
    const auto year = number(im, r, 3);
    if (!p || !year) return true;
    const std::string branchName = text(r, 2, BRANCH_NAME_LEN);
    // The SELECT may leave out the columns from the fifth on. At least one of name, surname and
    // enrolment number must still have a text, or the row is skipped.
    const std::string name = text(r, 4, STUDENT_NAME_LEN), surname = text(r, 5, STUDENT_NAME_LEN);
    const std::string email = text(r, 6, STUDENT_EMAIL_LEN), enrol = text(r, 7, STUDENT_ENROL_NUM_LEN);
    if (branchName.empty() || (name.empty() && surname.empty() && enrol.empty())) {
        im.warn("the student or the branch has no name");
        return true;
    }
    const Branch* b = provideBranch(im, branchName, p->id, *year);
    if (!b) return false;
    // Cut as it is stored in the student, because the comparison below is made against the stored
    // code.
    const std::string code = CutText(b->code, STUDENT_BRANCH_CODE_LEN);
    // Known by the enrolment number, else by name in the same branch.
    for (Student& s : P().studentArray) {
        // A row with an enrolment number matches by that number alone, so a student of the same
        // name stored without one is not matched and a new record is added. A row without a number
        // matches only students who have none either, by name, surname, branch code and year.
        const bool same = !enrol.empty() ? s.enrol_num == enrol
                                         : s.enrol_num.empty() && s.name == name && s.surname == surname &&
                                               s.branch_code == code && s.year == *year;
        if (!same) continue;
        // For a known student only the e-mail is brought up to date; name, branch and year stay as
        // they are.
        if (!email.empty() && s.email != email) s.email = email, im.result.changed = true;
        return true;
    }
    Student* s = addStudent(P().studentArray);
    if (!s) {
        im.full("student");
        return false;
    }
    s->name = name;
    s->surname = surname;
    s->email = email;
    s->enrol_num = enrol;
    s->branch_code = code;
    s->year = *year;
    im.added();
    return true;
}

const std::string& selectText(ForeignImportItem item)
{
    const DBSettings& s = dbSettings;
    const std::string* texts[] = {&s.import_rooms,    &s.import_tutors,  &s.import_programs,
                                  &s.import_branches, &s.import_courses, &s.import_students};
    return *texts[item];
}

}  // namespace

const char* ForeignImportKey(ForeignImportItem item)
{
    static const char* keys[] = {"import_rooms",    "import_tutors",  "import_programs",
                                 "import_branches", "import_courses", "import_students"};
    return keys[item];
}

ForeignImportResult DbImport(ForeignImportItem item)
{
    Import im;
    im.item = kItemNames[item];
    qmzLog(LOG_INFO, "Import from database (%s) started", im.item);
    // Every way out passes through here, so the closing log line is written for failures too.
    auto finish = [&]() {
        qmzLog(im.result.status == 0 ? LOG_INFO : LOG_WARNING,
               "Import from database (%s) finished: status %d, %d rows read, %d records added, %d warnings", im.item,
               im.result.status, im.result.rows, im.result.added, im.result.warnings);
        return im.result;
    };
    auto fail = [&](const std::string& message) {
        im.result.status = -1;
        im.result.message = message;
        qmzLog(LOG_MAJOR, "Import from database (%s): %s", im.item, message.c_str());
        return finish();
    };

    // Not a reason to stop: missing keys have defaults, and the checks that follow end the import
    // if the SELECT text or the connection is not usable.
    if (ReadDBSettings() != 0) qmzLog(LOG_WARNING, "dbsettings.ini is missing or incomplete; defaults are used");
    const std::string sql = selectText(item);
    if (sql.empty())
        return fail(std::string("dbsettings.ini names no SELECT for this import ([sql] ") + ForeignImportKey(item) +
                    ").");
    vt::db::Connection db;
    // Quiet, because the failure is reported in the result and not by a popup. isOpen is asked as
    // well, since the connector can also give 0 without having connected.
    if (connectToDBGen(dbSettings.import_db_conn_str.c_str(), db, 1) != 0 || !db.isOpen())
        return fail("Error connecting to the database of import_db_conn_str:\n" +
                    vt::db::HidePasswords(db.errorMessage(), dbSettings.import_db_conn_str));
    std::vector<vt::db::Row> rows;
    const int q = querySQL(db, sql, {}, rows);
    // Copied before close(), which may change the connection's message. The rows are already in
    // memory, so the foreign database is not held open while the project is being filled.
    const std::string error = db.errorMessage();
    db.close();
    if (q != 0) return fail(std::string("The SELECT of [sql] ") + ForeignImportKey(item) + " failed:\n" + error);
    im.result.rows = static_cast<int>(rows.size());
    // The first row is enough, as all rows of a result have the same columns. An empty result
    // passes and ends with status 0 and nothing added.
    if (!rows.empty() && rows[0].size() < kMinColumns[item])
        return fail(std::string("The SELECT of [sql] ") + ForeignImportKey(item) + " gives " +
                    std::to_string(rows[0].size()) + " columns; " + std::to_string(kMinColumns[item]) +
                    " are needed.");

    bool (*const importers[])(Import&, const vt::db::Row&) = {importRoom,   importTutor,  importProgram,
                                                               importBranch, importCourse, importStudent};
    for (const vt::db::Row& r : rows) {
        // Counted before the importer runs, so warnings name the first row as 1. When an importer
        // returns false, full() has already stored the status and message that finish() returns.
        ++im.row;
        if (!importers[item](im, r)) break;
    }
    return finish();
}
