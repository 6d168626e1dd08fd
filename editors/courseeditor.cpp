// The course editor on the screen kit: the session holds the working copy
// of the course and the screen's state (the current course part, the
// selected turns, the turn parts removed on the screen); every control edits
// the copy, and the store writes it back through the model's course command
// (StoreCourse) after the ordered checks of checkInputData.
#include "editors/courseeditor.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "editors/coursechooser.h"
#include "editors/coursedialogs.h"
#include "editors/editorframe.h"
#include "editors/roomselector.h"
#include "editors/screenkit.h"
#include "engine/generator.h"
#include "forms/fillers.h"
#include "model/availability.h"
#include "model/blocked_years.h"
#include "model/collation.h"
#include "model/course.h"
#include "model/coursestore.h"
#include "model/durations.h"
#include "model/hours.h"
#include "model/log.h"
#include "model/messages.h"
#include "model/program.h"
#include "model/project.h"
#include "model/properties.h"
#include "model/room.h"
#include "model/services.h"
#include "model/settings.h"
#include "model/textformat.h"
#include "model/tutor.h"
#include "platform/ui/ui.h"
#include "project/schoolyear.h"

namespace ui = vt::ui;

namespace {

constexpr const char* kTable = "TABLE";
// The upper end for a turn-part count typed into the table; tableEvent clamps to 1 to 100.
constexpr int kMaxTurnParts = 100;
constexpr unsigned kSelectedRowColor = 0xCCE0FF;
// Column numbers start at 1, as the table's do. The order has to match the five shares showTable
// gives to shareColumnWidths.
enum Column { COL_TUTORS = 1, COL_TURNPARTS, COL_DURATIONS, COL_GROUPS, COL_ROOM };

// Ties a check box to its bit in the course's flags. bindFields binds each row of the table below,
// so a further course flag needs a row there and a callback on its control.
struct FlagBox {
    const char* ctrl;
    uint32_t bit;
};
constexpr FlagBox kCourseFlags[] = {
    {"SELECTED", COURSE_FLAG_SELECTABLE},
    {"NOVICE_LEVEL", COURSE_FLAG_NOVICE_LEVEL},
    {"SEQUENTIAL", COURSE_FLAG_SEQUENTIAL},
    {"DIFFDAYS", COURSE_FLAG_DIFFDAYS},
    {"NEED_FINAL_EXAM", COURSE_FLAG_NEED_FINAL_EXAM},
    {"IS_MAJOR", COURSE_FLAG_IS_MAJOR},
    {"DONOTPUBLISH", COURSE_FLAG_DONOTPUBLISH},
    {"DONOTGENERATE", COURSE_FLAG_NOT_GENERATED},
};
// The turn's day boxes: DOW_1 .. DOW_7 are Monday .. Sunday.
constexpr const char* kDayBoxes[] = {"DOW_1", "DOW_2", "DOW_3", "DOW_4", "DOW_5", "DOW_6", "DOW_7"};

// The turn controls that stay dimmed without a turn to show.
constexpr const char* kTurnControls[] = {"TERM",      "FROM",   "TO",        "STARTS_AT",      "DOW_1",
                                         "DOW_2",     "DOW_3",  "DOW_4",     "DOW_5",          "DOW_6",
                                         "DOW_7",     "FREE_DAY", "BEFORE",  "AFTER",          "ALWAYS_VISIBLE",
                                         "NO_PAUSES", "DYNAMIC_NUM", "DURATION", "HOURS",       "DETAIL_DURATION",
                                         "ANCHORS",   "ADVANCED_TIMING", "ADD", "DELETE",      "INSERT",
                                         "PREREQUISITES", "NEED_FINAL_EXAM_P", "IS_MAJOR_P", "CHIEF_TEACHER_P",
                                         "POSSIBLE_TUTORS"};

// The open course list follows every store (it refills itself when the editor returns).
void refreshCourseList() { RefreshCourseList(); }

// Used both for the text of the tutor rings and for their sort order, so the rings are sorted by
// whichever name stands first.
std::string tutorLabel(const Tutor& t)
{
    const bool firstName = settings().displayFlags & FIRST_IS_FIRST_NAME;
    return firstName ? t.name + " " + t.surname : t.surname + " " + t.name;
}

std::string hoursNumber(float hours)
{
    char b[32];
    // Whole hours lose the decimal: 2.0 gives "2" and 1.5 gives "1.5".
    if (hours == static_cast<float>(static_cast<int>(hours))) std::snprintf(b, sizeof b, "%d", static_cast<int>(hours));
    else std::snprintf(b, sizeof b, "%.1f", hours);
    return b;
}

// "1,5" is taken as "1.5" (a three-character text with a comma second).
std::string decimalPoint(std::string text)
{
    // The length test limits this to a single decimal number. A longer text, such as a list with
    // commas between its entries, passes unchanged.
    if (text.size() == 3 && text[1] == ',') text[1] = '.';
    return text;
}

// The leading decimal number of a text (0 when it has none).
int leadingNumber(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    // Growth stops once the value reaches a million, so it has at most seven digits and fits an
    // int however long the text is.
    long v = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && v < 1000000) v = v * 10 + (text[i++] - '0');
    return static_cast<int>(v);
}

std::string trimmed(const std::string& s)
{
    const size_t a = s.find_first_not_of(" \t");
    // A text of blanks alone gives an empty string. Otherwise the length runs from the first to
    // the last other character: in "  ab " these are 2 and 3, which makes 2.
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// Anchors: empty, or a text whose leading number is not 0.
bool anchorsReadable(const std::string& text)
{
    const std::string t = trimmed(text);
    // "3 x" has the leading number 3 and passes; "abc" and "0" both give 0 and are refused.
    return t.empty() || leadingNumber(t) != 0;
}

// Advanced timing: empty, or a text that starts with 0 or 1.
bool timingReadable(const std::string& text) { return text.empty() || text[0] == '0' || text[0] == '1'; }

// Column 3 of the turns table.
std::string durationsText(const Course& c, const Turn& t)
{
    // With an execution type other than 0 the course counts total hours, held in the first entry,
    // and the week ranges are not shown.
    if (c.type != 0) {
        char b[32];
        const float hours = t.durations.items.empty() ? 0.0f : parseDurationString(t.durations.items.front().text);
        std::snprintf(b, sizeof b, "%.1f", std::max(0.0f, hours));
        return b;
    }
    std::string out;
    // An entry without weeks shows its hours alone, one week shows "12:1.5" and a range shows
    // "1-10:2", joined by commas. A negative parse result is shown as 0.
    for (const DurationEntry& e : t.durations.items) {
        const std::string sep = out.empty() ? "" : ", ";
        const std::string hours = hoursNumber(std::max(0.0f, parseDurationString(e.text)));
        char b[64];
        if (e.fromWeek == 0 && e.toWeek == 0) std::snprintf(b, sizeof b, "%s", hours.c_str());
        else if (e.fromWeek == e.toWeek) std::snprintf(b, sizeof b, "%d:%s", e.fromWeek, hours.c_str());
        else std::snprintf(b, sizeof b, "%d-%d:%s", e.fromWeek, e.toWeek, hours.c_str());
        out += sep + b;
    }
    return out;
}

// The weeks of term k (1..5) of the school year.
void termWeeks(int k, int* from, int* to)
{
    // k starts at 1 and the arrays at 0, so a caller has to keep k within 1 to 5; 0 would wrap to
    // a huge index.
    const SchoolYearSettings& y = schoolYearSettings();
    *from = y.termFromWeek[static_cast<size_t>(k - 1)];
    *to = y.termToWeek[static_cast<size_t>(k - 1)];
}

// A turn whose duration list has one run of weeks takes the turn's weeks into it.
void durationFollowsWeeks(Turn& t)
{
    // A single entry for weeks 1-15 becomes 3-10 when the turn does, with its hours untouched.
    // Several runs were laid out by hand and stay, and reversed weeks are not copied.
    if (t.durations.items.size() != 1 || t.fromWeek > t.toWeek) return;
    DurationEntry& e = t.durations.items.front();
    e.fromWeek = t.fromWeek;
    e.toWeek = t.toWeek;
}

// Course parts are keyed by their execution type, so a course has at most one part of each type,
// and changing a part's type means taking it out and adding it under the new key.
CoursePart* partOfType(Course& c, int type) { return GetElementById(&c.courseParts, type); }

// The turns of a course part with their turn parts, one list each, in the
// course part's order, put back into a Map (the turn Map keeps its order).
void reorderTurns(CoursePart& part, const std::vector<int>& order)
{
    // The turns are moved, not copied. Each must leave the map before it is added again, because
    // the map's order is the order of adding.
    std::vector<std::unique_ptr<Turn>> turns;
    for (int id : order)
        if (auto t = RemoveElementById(&part.turns, id)) turns.push_back(std::move(t));
    for (auto& t : turns) {
        // The id is read before the turn's ownership passes to the map.
        const int id = t->id;
        AddElement(&part.turns, id, std::move(t));
    }
}

// ---------------------------------------------------------------- the session

class CourseSession : public EditorSession {
public:
    explicit CourseSession(int panel)
    {
        attach(panel, EDITOR_EDIT);
        // The popup menu belongs to the session and is discarded with it; bar_ of 0 or less means
        // no menu, and the right click then does nothing.
        bar_ = loadScreenMenuBar(panel, "course_screen.ui", "COURSETYPE");
    }
    ~CourseSession() override
    {
        if (bar_ > 0) ui::discardMenuBar(bar_);
    }

    void openExisting(const Course& stored);
    void openNew(int branchId);
    int storedCount() const { return storedCount_; }

    // ---- the frame
    void readBack() override;
    std::optional<EditorFailure> validate() override;
    bool apply() override;
    // Confirm-and-next keeps the screen open by setting addNext_ for the length of its confirm.
    bool closeAfterApply() const override { return !addNext_; }
    std::string helpKey() const override { return "CourseScreen"; }

    // ---- the screen's events
    void fieldCommitted(int control);
    void flagCommitted(int control);
    void branchesChanged();
    int branchesKey(int key);
    void addBranches();
    void execModeChanged();
    void execPartCommitted(int index, int toggled);
    int execPartRightClick(int y, int x);
    void courseTypeMenu(int item);
    int menuBar() const { return bar_; }
    void prerequisitesChanged();
    void partFlagCommitted(int control);
    void chiefTeacherChanged(int control);
    void possibleTutors();
    void generateOnlyThis();
    int tableEvent(int event, int data1, int data2);
    void turnDataChanged(int control);
    void addTurn();
    void removeTurns();
    void detailDuration();
    void toSchedule();
    void confirmNext();

private:
    // Usable once openExisting or openNew has set the working copy; it does not test for null.
    Course& w() { return *working_; }
    // Looked up by type on each call, so it stays right when the working copy is replaced. A
    // CoursePart or Turn pointer kept across store() does not.
    CoursePart* currentPart() { return working_ ? partOfType(*working_, currentType_) : nullptr; }
    Turn* turnById(int id);
    Turn* activeTurn() { return turnById(activeTurn_); }
    std::vector<Turn*> selectedTurns();

    void bindFields();
    void fillLists();
    void fillBranches();
    void showBranches();
    void showStudents();
    void fillExecParts();
    void fillPrerequisites();
    void fillTutorRing(const char* ring);
    void showAll();
    void showPart();
    void showTable();
    void showSelection();
    void showTurnData();
    void dimTurnArea(bool dimmed);

    CoursePart* addCoursePart(int type);
    bool makeCurrent(int type);
    bool applyTurnText(const std::string& ctrl, Turn& t, bool& failed);
    void setTurnPartCount(Turn& t, int count);
    void chooseTutors(Turn& t);
    void editGroups(Turn& t);
    void choosePreferredRoom(Turn& t);
    void sortTurnsByTutors();
    void exchangeTypes(int otherType);
    void addExecType();

    std::optional<EditorFailure> checkInputData();
    int validateScheduleDates(CoursePart& part);
    bool store();

    // The screen's edits go into this copy. store() and toSchedule replace it by a fresh clone,
    // which ends the life of its course parts and turns; after each replacement bindFields must
    // run again.
    std::unique_ptr<Course> working_;
    int bar_ = 0;  // the course-part popup menu
    bool isNew_ = false;
    bool editable_ = true;
    bool addNext_ = false;
    int branchForNew_ = 0;
    // The execution type of the current course part, which is also its key; -1 when the course has
    // none.
    int currentType_ = -1;
    int storedCount_ = 0;
    // The two id lists differ in the asking: checkInputData puts a question when this one is not
    // empty, while the ids in removedTurns_ were confirmed when the turns or parts were removed.
    std::vector<int> deleted_;        // turn parts removed (their lessons go when stored, after a question)
    std::vector<int> removedTurns_;   // turn parts of removed turns and course parts (confirmed already)
    // Row r stands for entry r - 1. showTable fills it from the last turn of the part to the
    // first, so row 1 is the last turn.
    std::vector<int> rowTurns_;       // turn id of each table row
    std::set<int> selected_;          // selected turns
    std::vector<int> listedBranches_; // BRANCHES: the course's branches and those unticked since opening
    int activeTurn_ = 0;
    bool pendingFailed_ = false;      // a typed turn text that readBack could not take
    // The turn texts as shown for the active turn: a different text is typed, not yet taken.
    std::string shownDuration_, shownHours_, shownAnchors_, shownTiming_;
    // Holds addresses inside *working_, so it is valid for the present copy alone.
    FieldBinder fields_;
};

// Set while the editor is open. runSession refuses a second one and clears this at the end.
std::unique_ptr<CourseSession> gOpen;

Turn* CourseSession::turnById(int id)
{
    // Searches the current course part; a turn of another part is not found and gives null.
    CoursePart* part = currentPart();
    return part ? GetElementById(&part->turns, id) : nullptr;
}

std::vector<Turn*> CourseSession::selectedTurns()
{
    std::vector<Turn*> out;
    // Follows the rows of the table, not the order of clicking. With nothing selected the active
    // turn stands in, so the result is empty when there is neither.
    for (int id : rowTurns_)
        if (selected_.count(id))
            if (Turn* t = turnById(id)) out.push_back(t);
    if (out.empty())
        if (Turn* t = activeTurn()) out.push_back(t);
    return out;
}

// ---- opening

void CourseSession::bindFields()
{
    // A new binder drops the addresses that point into the previous working copy.
    fields_ = FieldBinder();
    fields_.text("NAME", &w().name)
        .text("TRANSLATION", &w().translation)
        .text("CODE", &w().code)
        .number("POINTS", &w().points)
        .text("WEBNOTE", &w().pushnote, COURSE_PUSHNOTE_LEN)
        .text("FILTER_AID", &w().filter_aid, 1)
        .choice("EXEC_TYPE", &w().type);
    for (const FlagBox& f : kCourseFlags) fields_.flag(f.ctrl, &w().flags, f.bit);
}

void CourseSession::openExisting(const Course& stored)
{
    isNew_ = false;
    // A course the user may not edit still opens; validate() refuses the store, and fillLists dims
    // the confirm buttons and shows the message.
    editable_ = IsCourseEditable(&stored) != 0;
    working_ = cloneCourse(&stored);
    currentType_ = w().courseParts.count() > 0 ? w().courseParts.at(0)->type : -1;
    deleted_.clear();
    removedTurns_.clear();
    selected_.clear();
    activeTurn_ = 0;
    // Opening a course withdraws an earlier "generate only this" choice, which is program-wide and
    // not part of the course.
    generateOnlyCourseId = -1;
    bindFields();
    fillLists();
    ui::setVisible(panel(), "ADD_NEXT", false);
    showAll();
}

void CourseSession::openNew(int branchId)
{
    isNew_ = true;
    editable_ = true;
    branchForNew_ = branchId;
    // Also reached from confirmNext on the screen that is already open, so each piece of state
    // left by the previous course is set again here.
    working_ = newCourseData(getNextCourseId());
    deleted_.clear();
    removedTurns_.clear();
    selected_.clear();
    activeTurn_ = 0;
    currentType_ = -1;
    if (branchId > 0 && getBranchById(branchId)) AddToIntList(&w().branches, branchId);
    // A new course starts with a part of the project's first execution type. Without execution
    // types it has no part, and currentType_ stays -1.
    if (!P().executionTypeList.items.empty()) {
        if (CoursePart* cp = addCoursePart(P().executionTypeList.items.front().id)) currentType_ = cp->type;
    }
    bindFields();
    fillLists();
    ui::setVisible(panel(), "ADD_NEXT", true);
    showAll();
    ui::setFocus(panel(), "NAME");
}

CoursePart* CourseSession::addCoursePart(int type)
{
    // Refused for a type the project does not know and for one the course already has, because the
    // type is the key.
    if (getPropertyIndexById(&P().executionTypeList, type) < 0 || partOfType(w(), type)) {
        qmzLog(LOG_MINOR, "{ExecutionPartCallback} Add element failed");
        return nullptr;
    }
    auto cp = newCoursePartData(getNextCoursePartId(), type, working_.get());
    // The plain pointer is taken before ownership passes to the map; it is what the rest of the
    // method and the caller use.
    CoursePart* part = cp.get();
    if (AddElement(&w().courseParts, type, std::move(cp)) != 0) {
        qmzLog(LOG_MINOR, "{ExecutionPartCallback} Add element failed");
        return nullptr;
    }
    // The leading :: picks the model's function; the session has a method of the same name.
    Turn* t = ::addTurn(part, getNextTurnId());
    const SchoolYearSettings& y = schoolYearSettings();
    // The first turn gets the weeks of the semester around the week selected in the editor.
    GetSemesterWeeks(y.winterSemester, y.summerSemester, EditorSelectedWeek(), &t->fromWeek, &t->toWeek);
    ::addTurnPart(t, getNextTurnPartId());
    return part;
}

// ---- lists

void CourseSession::fillLists()
{
    const int p = panel();
    fillBranches();
    fillExecParts();
    fillPrerequisites();
    fillTutorRing("CHIEF_TEACHER");
    fillTutorRing("CHIEF_TEACHER_P");
    ui::clearItems(p, "TERM");
    // 0 stands for weeks that match no term; turnDataChanged ignores it when chosen.
    ui::insertItem(p, "TERM", -1, "-", 0);
    const SchoolYearSettings& y = schoolYearSettings();
    for (int k = 1; k <= 5; ++k) ui::insertItem(p, "TERM", -1, y.termNames[static_cast<size_t>(k - 1)], k);
    FillWeekFromToLists(p, "FROM", "TO");
    CommonPrepareTimeDropdown(p, "STARTS_AT", false);
    // Put in at position 0 after the times are filled, so that "-" comes first. Its value -1 means
    // no start hour.
    ui::insertItem(p, "STARTS_AT", 0, "-", -1);
    ui::setText(p, "BLOCKED_MSG", MAIN_INSUFFICIENT_RIGHTS);
    ui::setTextColor(p, "BLOCKED_MSG", settings().colors.InsufficientRightsColor);
    ui::setVisible(p, "BLOCKED_MSG", !editable_);
    ui::setDimmed(p, "CONFIRM", !editable_);
    ui::setDimmed(p, "ADD_NEXT", !editable_);
}

// BRANCHES lists the course's branches; one unticked stays listed (unticked)
// until the screen is filled again, so that a slip can be ticked back.
void CourseSession::fillBranches()
{
    // A branch id that does not resolve gets no row but stays in the working copy; branchesChanged
    // keeps ids without a row.
    listedBranches_.clear();
    for (int id : w().branches)
        if (getBranchById(id)) listedBranches_.push_back(id);
    showBranches();
}

void CourseSession::showBranches()
{
    const int p = panel();
    ui::clearItems(p, "BRANCHES");
    for (int id : listedBranches_) {
        const Branch* b = getBranchById(id);
        if (!b) continue;
        const Program* pr = getProgramById(b->program_id);
        char year[16];
        std::snprintf(year, sizeof year, "%d. ", b->year);
        ui::insertItem(p, "BRANCHES", -1, b->name + " (" + (pr ? pr->name + ", " : "") + year + SEL_YEAR + ")", b->id);
        // The tick comes from the course's own list, so a branch unticked since opening keeps its
        // row without a tick.
        ui::setItemChecked(p, "BRANCHES", ui::itemCount(p, "BRANCHES") - 1, IntListContains(&w().branches, b->id));
    }
    showStudents();
}

// The students of the course's branches together.
void CourseSession::showStudents()
{
    int students = 0;
    // Counts the ticked branches, since unticking takes the id out of the course's list at once.
    for (int id : w().branches)
        if (const Branch* b = getBranchById(id)) students += b->students;
    ui::setText(panel(), "ALL_STUDENTS", std::to_string(students));
}

void CourseSession::fillExecParts()
{
    const int p = panel();
    ui::clearItems(p, "EXEC_PART");
    for (const Property& t : P().executionTypeList.items) ui::insertItem(p, "EXEC_PART", -1, t.name, t.id);
}

void CourseSession::fillPrerequisites()
{
    const int p = panel();
    ui::clearItems(p, "PREREQUISITES");
    for (const Property& t : P().roomPropertyList.items) ui::insertItem(p, "PREREQUISITES", -1, t.name, t.id);
}

void CourseSession::fillTutorRing(const char* ring)
{
    const int p = panel();
    std::vector<const Tutor*> tutors;
    for (const Tutor& t : P().tutorArray) tutors.push_back(&t);
    std::stable_sort(tutors.begin(), tutors.end(),
                     [](const Tutor* a, const Tutor* b) { return CustStrCmp(tutorLabel(*a), tutorLabel(*b)) < 0; });
    ui::clearItems(p, ring);
    // The "-" row is first and has the value -1, so index 0 can be shown for a missing tutor as
    // well.
    ui::insertItem(p, ring, -1, "-", -1);
    for (const Tutor* t : tutors) ui::insertItem(p, ring, -1, tutorLabel(*t), t->id);
}

// ---- what the screen shows

void CourseSession::showAll()
{
    const int p = panel();
    fields_.show(p);
    showBranches();
    // An execution type is ticked when the course has a part of that type.
    for (int i = 0; i < ui::itemCount(p, "EXEC_PART"); ++i)
        ui::setItemChecked(p, "EXEC_PART", i, partOfType(w(), ui::itemValue(p, "EXEC_PART", i)) != nullptr);
    const int chief = ui::indexOfValue(p, "CHIEF_TEACHER", w().exam_supervisor);
    ui::setIndex(p, "CHIEF_TEACHER", chief < 0 ? 0 : chief);
    // The id must be above 0 too, so a course without an id of its own is not taken for the chosen
    // one.
    ui::setInt(p, "GENONLYTHIS", generateOnlyCourseId == w().id && w().id > 0 ? 1 : 0);
    // Type 0 takes hours per week in DURATION, another type a total in HOURS. The hidden one of
    // the two is skipped by readBack.
    const bool total = w().type != 0;
    ui::setVisible(p, "DURATION", !total);
    ui::setVisible(p, "HOURS", total);
    showPart();
}

void CourseSession::showPart()
{
    const int p = panel();
    CoursePart* part = currentPart();
    const int index = ui::indexOfValue(p, "EXEC_PART", currentType_);
    if (index >= 0) ui::setIndex(p, "EXEC_PART", index);
    for (int i = 0; i < ui::itemCount(p, "PREREQUISITES"); ++i)
        ui::setItemChecked(p, "PREREQUISITES", i,
                           part && IntListContains(&part->prerequisites, ui::itemValue(p, "PREREQUISITES", i)));
    ui::setInt(p, "NEED_FINAL_EXAM_P", part && (part->flags & COURSE_PART_FLAG_NEED_FINAL_EXAM) ? 1 : 0);
    ui::setInt(p, "IS_MAJOR_P", part && (part->flags & COURSE_PART_FLAG_IS_MAJOR) ? 1 : 0);
    const int chief = part ? ui::indexOfValue(p, "CHIEF_TEACHER_P", part->exam_supervisor) : -1;
    ui::setIndex(p, "CHIEF_TEACHER_P", chief < 0 ? 0 : chief);
    // When the active turn is not in this part, the last turn takes over, which is the top row.
    // Callers use this by setting activeTurn_ to 0 before the call.
    if (part && !turnById(activeTurn_)) {
        activeTurn_ = part->turns.count() > 0 ? part->turns.at(part->turns.count() - 1)->id : 0;
        selected_.clear();
        if (activeTurn_) selected_.insert(activeTurn_);
    }
    showTable();
    showTurnData();
}

void CourseSession::showTable()
{
    const int p = panel();
    CoursePart* part = currentPart();
    rowTurns_.clear();
    if (part)
        for (int i = part->turns.count() - 1; i >= 0; --i) rowTurns_.push_back(part->turns.at(i)->id);
    // Ids of turns that are gone leave the selection before it is drawn.
    for (auto it = selected_.begin(); it != selected_.end();)
        it = std::find(rowTurns_.begin(), rowTurns_.end(), *it) == rowTurns_.end() ? selected_.erase(it) : std::next(it);
    ui::suspendTableUpdates(p, kTable, true);
    ui::deleteRows(p, kTable, 1, -1);
    ui::insertRows(p, kTable, -1, static_cast<int>(rowTurns_.size()));
    int groups = 0;
    for (size_t i = 0; i < rowTurns_.size(); ++i) {
        const Turn* t = turnById(rowTurns_[i]);
        const int row = static_cast<int>(i) + 1;
        ui::setCellText(p, kTable, row, COL_TUTORS, getTutorString(t->tutors.data.data(), t->tutors.count(), 0));
        ui::setCellText(p, kTable, row, COL_TURNPARTS, std::to_string(t->turnParts.count()));
        ui::setCellText(p, kTable, row, COL_DURATIONS, durationsText(w(), *t));
        ui::setCellText(p, kTable, row, COL_GROUPS, TurnComposeGroupString(t, 255));
        const Room* room = t->room_id > 0 ? getRoomById(t->room_id) : nullptr;
        ui::setCellText(p, kTable, row, COL_ROOM, room ? room->name : std::string());
        // A group is counted once for each turn part that has it, so one in two turn parts adds 2.
        // GROUPNUM shows the number of turns, then this sum.
        for (const TurnPart* tp : t->turnParts) groups += tp->groups.count();
    }
    ui::shareColumnWidths(p, kTable, {3, 1, 3, 3, 2});  // the five columns fill the table
    ui::suspendTableUpdates(p, kTable, false);
    showSelection();
    char b[128];
    std::snprintf(b, sizeof b, "%d / %d", static_cast<int>(rowTurns_.size()), groups);
    ui::setText(p, "GROUPNUM", part ? b : "");
}

void CourseSession::showSelection()
{
    const int p = panel();
    for (size_t i = 0; i < rowTurns_.size(); ++i) {
        const unsigned colour = selected_.count(rowTurns_[i]) ? kSelectedRowColor : ui::COLOR_TRANSPARENT;
        for (int c = 1; c <= ui::columnCount(p, kTable); ++c)
            ui::setCellBackColor(p, kTable, static_cast<int>(i) + 1, c, colour);
    }
    const auto at = std::find(rowTurns_.begin(), rowTurns_.end(), activeTurn_);
    if (at != rowTurns_.end()) {
        int row = 0, column = 0;
        // The active cell moves to the active turn's row but keeps its column; 1 is used when
        // there was none.
        ui::activeCell(p, kTable, row, column);
        ui::setActiveCell(p, kTable, static_cast<int>(at - rowTurns_.begin()) + 1, std::max(1, column));
    }
}

void CourseSession::dimTurnArea(bool dimmed)
{
    for (const char* c : kTurnControls) ui::setDimmed(panel(), c, dimmed);
    if (!dimmed) {
        // Undimming the whole area would also free these two, which depend on more than a turn:
        // INSERT on the right to edit, the week-by-week detail on type 0.
        ui::setDimmed(panel(), "INSERT", !editable_);
        ui::setDimmed(panel(), "DETAIL_DURATION", w().type != 0);
    }
}

void CourseSession::showTurnData()
{
    const int p = panel();
    const Turn* t = activeTurn();
    dimTurnArea(!t);
    // Runs after dimTurnArea and corrects it. Without a course part the area is dimmed throughout;
    // with a part but no turn, the controls that belong to the part, and ADD for a first turn,
    // stay usable.
    if (!currentPart()) {
        for (const char* c : kTurnControls) ui::setDimmed(p, c, true);
    } else {
        for (const char* c : {"ADD", "PREREQUISITES", "NEED_FINAL_EXAM_P", "IS_MAJOR_P", "CHIEF_TEACHER_P",
                              "POSSIBLE_TUTORS"})
            ui::setDimmed(p, c, false);
    }
    if (!t) {
        // The shown texts are cleared with the fields, so that readBack finds no difference to
        // take.
        shownDuration_ = shownHours_ = shownAnchors_ = shownTiming_ = "";
        for (const char* c : {"DURATION", "HOURS", "ANCHORS", "ADVANCED_TIMING"}) ui::setText(p, c, "");
        ui::setText(p, "TEXTMSG_2", "");
        return;
    }
    int term = 0;
    // The first term with exactly these weeks wins; a turn with other weeks leaves 0, the "-" row.
    for (int k = 1; k <= 5 && term == 0; ++k) {
        int from = 0, to = 0;
        termWeeks(k, &from, &to);
        if (from == t->fromWeek && to == t->toWeek) term = k;
    }
    ui::setInt(p, "TERM", term);
    // The clamp is for the display; the turn keeps its own weeks until a control is committed.
    ui::setInt(p, "FROM", std::clamp(t->fromWeek, 1, 52));
    ui::setInt(p, "TO", std::clamp(t->toWeek, 1, 52));
    // A start hour that the ring does not offer is shown as -1, "-".
    ui::setInt(p, "STARTS_AT", ui::indexOfValue(p, "STARTS_AT", t->start_hour) >= 0 ? t->start_hour : -1);
    for (int d = 0; d < 7; ++d) ui::setInt(p, kDayBoxes[d], (t->flags & TurnDayBit(d)) ? 1 : 0);
    ui::setInt(p, "FREE_DAY", (t->flags & TURN_FLAG_FREE_DAY) ? 1 : 0);
    ui::setInt(p, "BEFORE", (t->flags & TURN_FLAG_BEFORE) ? 1 : 0);
    ui::setInt(p, "AFTER", (t->flags & TURN_FLAG_AFTER) ? 1 : 0);
    // The flag means the opposite of the box, so a set flag clears the tick. turnDataChanged turns
    // it round again when writing.
    ui::setInt(p, "ALWAYS_VISIBLE", (t->flags & TURN_FLAG_NOT_ALWAYS_VISIBLE) ? 0 : 1);
    ui::setInt(p, "NO_PAUSES", t->no_pauses ? 1 : 0);
    ui::setInt(p, "DYNAMIC_NUM", t->dynamicNum);
    // What goes into the four text fields is kept as well; readBack compares against it to tell a
    // typed text from one that was merely shown.
    shownDuration_ = prepareDurationString(&t->durations, t->fromWeek, t->toWeek);
    shownHours_ = t->durations.items.empty() ? std::string() : t->durations.items.front().text;
    shownAnchors_ = getAnchorsStr(t);
    shownTiming_ = t->advancedTiming[0].enabled == -1 ? std::string() : getAdvancedTiming(t);
    ui::setText(p, "DURATION", shownDuration_);
    ui::setText(p, "HOURS", shownHours_);
    ui::setText(p, "ANCHORS", shownAnchors_);
    ui::setText(p, "ADVANCED_TIMING", shownTiming_);
    const int planned = t->turnParts.count() > 0 ? getTurnPartExpectedHours(t->turnParts.at(0)) : 0;
    const int placed = getTurnAllocatedHours(t);
    char b[96];
    // Both counts are in half hours, and the first turn part's plan is taken for each part. With 3
    // placed and 4 planned in each of 2 turn parts the text is "1.5 / 4.0".
    std::snprintf(b, sizeof b, "%.1f / %.1f", placed * 0.5, planned * 0.5 * t->turnParts.count());
    ui::setText(p, "TEXTMSG_2", b);
}

// ---- the course

void CourseSession::fieldCommitted(int control) { fields_.readOne(panel(), ui::ctrlName(panel(), control)); }

void CourseSession::flagCommitted(int control) { fields_.readOne(panel(), ui::ctrlName(panel(), control)); }

// Rebuilds the list in two passes so that the branches keep their order. From 5, 8, 9 with 8
// unticked, the first pass keeps 5 and 9. When 8 is ticked again it is no longer in the course's
// list, so the second pass brings it in. An id without a row counts as kept.
void CourseSession::branchesChanged()
{
    const int p = panel();
    IntList kept;
    for (int id : w().branches) {
        const int i = ui::indexOfValue(p, "BRANCHES", id);
        if (i < 0 || ui::isItemChecked(p, "BRANCHES", i)) AddToIntList(&kept, id);
    }
    for (int i = 0; i < ui::itemCount(p, "BRANCHES"); ++i)
        if (ui::isItemChecked(p, "BRANCHES", i)) AddToIntListIN(&kept, ui::itemValue(p, "BRANCHES", i));
    w().branches = kept;
    showStudents();
}

// Delete on BRANCHES takes the chosen branch off the course and the list.
int CourseSession::branchesKey(int key)
{
    // 0 leaves other keys to the list; Delete returns 1 even when no row is chosen.
    if (key != ui::KEY_DELETE) return 0;
    const int p = panel();
    const int index = ui::getIndex(p, "BRANCHES");
    if (index < 0 || index >= ui::itemCount(p, "BRANCHES")) return 1;
    const int id = ui::itemValue(p, "BRANCHES", index);
    DeleteIntByValue(&w().branches, id);
    // Unlike unticking, this forgets the row too, so a later showBranches does not bring it back.
    listedBranches_.erase(std::remove(listedBranches_.begin(), listedBranches_.end(), id), listedBranches_.end());
    ui::deleteItems(p, "BRANCHES", index, 1);
    showStudents();
    const int count = ui::itemCount(p, "BRANCHES");
    // The row that moved up is chosen, or the new last row when the last one was deleted.
    if (count > 0) ui::setIndex(p, "BRANCHES", std::min(index, count - 1));
    return 1;
}

void CourseSession::addBranches()
{
    if (!ChooseCourseBranches(w().branches)) return;
    // New ids are appended to the listed ones instead of refilling from the course, which would
    // lose the rows of unticked branches.
    for (int id : w().branches)
        if (getBranchById(id) && std::find(listedBranches_.begin(), listedBranches_.end(), id) == listedBranches_.end())
            listedBranches_.push_back(id);
    showBranches();
}

void CourseSession::execModeChanged()
{
    // The type is read into the copy first, because showAll picks the visible hours field and the
    // column texts by it.
    fields_.readOne(panel(), "EXEC_TYPE");
    showAll();
}

void CourseSession::generateOnlyThis()
{
    // Takes effect at once and is kept outside the working copy, so Cancel does not undo it. -1
    // means no single course.
    generateOnlyCourseId = ui::intValue(panel(), "GENONLYTHIS", 0) ? w().id : -1;
}

void CourseSession::chiefTeacherChanged(int control)
{
    const int p = panel();
    // Serves both rings: the course's own supervisor and that of the current part are told apart
    // by the control's name.
    const std::string name = ui::ctrlName(p, control);
    const int index = ui::getIndex(p, name);
    const int tutor = index >= 0 ? ui::itemValue(p, name, index, -1) : -1;
    if (name == "CHIEF_TEACHER") w().exam_supervisor = tutor;
    else if (CoursePart* part = currentPart()) part->exam_supervisor = tutor;
}

// ---- course parts

bool CourseSession::makeCurrent(int type)
{
    // Switches the screen to another course part. The dates of the part being left are checked
    // first, and false leaves the current part as it was. The check belongs here because
    // checkInputData looks at the dates of the current part alone.
    if (type == currentType_) return true;
    if (!partOfType(w(), type)) return false;
    if (CoursePart* left = currentPart())
        if (validateScheduleDates(*left) < 0) return false;
    currentType_ = type;
    // Turn ids belong to the part left behind; cleared, they let showPart choose the new part's
    // top row.
    selected_.clear();
    activeTurn_ = 0;
    showPart();
    return true;
}

void CourseSession::execPartCommitted(int index, int toggled)
{
    const int p = panel();
    const int type = ui::itemValue(p, "EXEC_PART", index, -1);
    // A plain move of the selection comes with toggled 0. If the switch is refused, the list's
    // selection goes back to the part still shown.
    if (!toggled) {
        if (!makeCurrent(type)) {
            const int back = ui::indexOfValue(p, "EXEC_PART", currentType_);
            ui::setIndex(p, "EXEC_PART", back);
        }
        return;
    }
    // The tick has already changed on the screen when this runs, so a refusal has to put the box
    // back.
    if (ui::isItemChecked(p, "EXEC_PART", index)) {
        if (!addCoursePart(type)) {
            ui::setItemChecked(p, "EXEC_PART", index, false);
            editorPopups().message(ERROR_TITLE, ECO_ADD_COURSE_PART_FAILED);
            return;
        }
        // For the first part there is none to leave, so it becomes current without a date check.
        if (!currentPart()) currentType_ = type;
        // This may be refused by the dates of the part being left. The new part then exists but is
        // not current, and showPart moves the selection back to the current one.
        makeCurrent(type);
        showPart();
        return;
    }
    CoursePart* part = partOfType(w(), type);
    if (!part) return;
    if (!editorPopups().confirm(CONFIRMATION_TITLE, ECO_DELETE_COURSE_PART_TEXT)) {
        ui::setItemChecked(p, "EXEC_PART", index, true);
        return;
    }
    // The turn-part ids are gathered before the delete, which takes the turns with it; store()
    // hands them on.
    for (const Turn* t : part->turns)
        for (const TurnPart* tp : t->turnParts) removedTurns_.push_back(tp->id);
    DeleteElementById(&w().courseParts, type);
    if (currentType_ == type) {
        currentType_ = w().courseParts.count() > 0 ? w().courseParts.at(0)->type : -1;
        selected_.clear();
        activeTurn_ = 0;
    }
    showPart();
}

int CourseSession::execPartRightClick(int y, int x)
{
    const int p = panel();
    const int bar = bar_;
    if (bar <= 0) return 1;
    // The exchange offers the other execution types.
    ui::emptyMenu(bar, "SWAP");
    // The items are rebuilt at each right click, since they leave out the current type and the
    // project's types can grow. The type id travels in the item's name.
    for (const Property& t : P().executionTypeList.items)
        if (t.id != currentType_)
            ui::insertMenuItem(bar, "SWAP", "", t.name, {}, nullptr, "SWAP_" + std::to_string(t.id));
    ui::setMenuItemDimmed(bar, "SWAP", !currentPart() || !editable_ || ui::menuItemCount(bar, "SWAP") == 0);
    ui::setMenuItemDimmed(bar, "ADD", !editable_);
    const int item = ui::runPopupMenu(bar, "POPUP", p, y, x);
    if (item > 0) courseTypeMenu(item);
    return 1;
}

void CourseSession::courseTypeMenu(int item)
{
    const std::string name = ui::menuItemName(bar_, item);
    if (name == "ADD") {
        addExecType();
    } else if (name.rfind("SWAP_", 0) == 0) {
        // The prefix has 5 characters, so "SWAP_12" gives type 12.
        exchangeTypes(std::atoi(name.c_str() + 5));
    }
}

void CourseSession::addExecType()
{
    std::string name;
    if (!editorPopups().prompt(PROMPT_TITLE, ECO_ADD_EXEC_TYPE, name, 100)) return;
    name = trimmed(name);
    if (name.empty()) return;
    // The execution types are the project's: a new one is added to it at once.
    if (GetExecTypeId(name) < 0) {
        // This changes the project, not the working copy, so the new type remains after Cancel and
        // the project is marked as changed here.
        addProperty(&P().executionTypeList, name, "", "");
        NeedToBeSaved(1);
    }
    // Refilling the list loses its ticks; showAll sets them again from the course.
    fillExecParts();
    showAll();
}

void CourseSession::exchangeTypes(int otherType)
{
    CoursePart* part = currentPart();
    if (!part || otherType == currentType_ || getPropertyIndexById(&P().executionTypeList, otherType) < 0) return;
    // Both parts are taken out before either is put back, because each one's new key is the
    // other's old one. With types 1 and 2 the current part ends up under 2 and the other under 1.
    auto mine = RemoveElementById(&w().courseParts, currentType_);
    auto other = RemoveElementById(&w().courseParts, otherType);
    mine->type = otherType;
    AddElement(&w().courseParts, otherType, std::move(mine));
    // If the course has no part of the other type, the current part simply changes its type.
    if (other) {
        other->type = currentType_;
        AddElement(&w().courseParts, currentType_, std::move(other));
    }
    // The key follows the part, so the same turns stay on the screen.
    currentType_ = otherType;
    showAll();
}

void CourseSession::prerequisitesChanged()
{
    const int p = panel();
    CoursePart* part = currentPart();
    if (!part) return;
    // Rebuilt from the ticks, so a property id without a row in the list is dropped.
    IntList ids;
    for (int i = 0; i < ui::itemCount(p, "PREREQUISITES"); ++i)
        if (ui::isItemChecked(p, "PREREQUISITES", i)) AddToIntList(&ids, ui::itemValue(p, "PREREQUISITES", i));
    part->prerequisites = ids;
}

void CourseSession::partFlagCommitted(int control)
{
    CoursePart* part = currentPart();
    if (!part) return;
    const std::string name = ui::ctrlName(panel(), control);
    // Two boxes share this handler; a name other than the first one is taken as the major flag.
    const uint32_t bit = name == "NEED_FINAL_EXAM_P" ? COURSE_PART_FLAG_NEED_FINAL_EXAM : COURSE_PART_FLAG_IS_MAJOR;
    SetFlag(&part->flags, bit, ui::intValue(panel(), name, 0));
}

void CourseSession::possibleTutors()
{
    if (CoursePart* part = currentPart()) ChoosePossibleTutors(*part);
}

// ---- the turns table

int CourseSession::tableEvent(int event, int data1, int data2)
{
    // Takes table edits, keys and clicks. A result of 1 means the event is dealt with here; 0
    // leaves it to the table.
    const int p = panel();
    if (event == ui::EV_COMMIT) {
        // A cell edited: only the turn-part count can be.
        const int row = data1, column = data2;
        Turn* t = row >= 1 && row <= static_cast<int>(rowTurns_.size()) ? turnById(rowTurns_[row - 1]) : nullptr;
        if (t && column == COL_TURNPARTS) {
            const std::string text = trimmed(ui::cellText(p, kTable, row, column));
            if (!text.empty() && text.find_first_not_of("-0123456789") == std::string::npos) {
                const long n = std::strtol(text.c_str(), nullptr, 10);
                // "250" becomes 100, and "0" or "-3" becomes 1, so an edit here leaves the turn at
                // least one turn part.
                setTurnPartCount(*t, static_cast<int>(std::clamp<long>(n, 1, kMaxTurnParts)));
            }
        }
        // Redrawn after a refused text as well, which puts the turn's real count back into the
        // cell.
        showTable();
        showTurnData();
        return 0;
    }
    if (event == ui::EV_KEY) {
        const int row = chosenTableRow(p, 0, event, data1, data2);
        (void)row;
        int r = 0, c = 0;
        ui::activeCell(p, kTable, r, c);
        const int key = ui::keyIsCharacter(data1) ? 0 : ui::keyWithoutModifiers(data1);
        if (key != ui::KEY_UP && key != ui::KEY_DOWN) return 0;
        r += key == ui::KEY_UP ? -1 : 1;
        // At the first or last row the key is used up without a move.
        if (r < 1 || r > static_cast<int>(rowTurns_.size())) return 1;
        // An arrow key leaves one turn selected, so a larger selection ends here.
        activeTurn_ = rowTurns_[static_cast<size_t>(r - 1)];
        selected_ = {activeTurn_};
        ui::setActiveCell(p, kTable, r, std::max(1, c));
        showSelection();
        showTurnData();
        return 1;
    }
    if (event != ui::EV_LEFT_CLICK && event != ui::EV_LEFT_DOUBLE_CLICK && event != ui::EV_RIGHT_CLICK) return 0;
    int row = 0, column = 0;
    // For a mouse event data1 is the vertical and data2 the horizontal position, hence the swapped
    // order.
    const int area = ui::cellFromPoint(p, kTable, data2, data1, row, column);
    if (area == ui::AREA_COLUMN_LABEL) {
        if (event == ui::EV_LEFT_CLICK && column == COL_TUTORS) sortTurnsByTutors();
        return 1;
    }
    if (row < 1 || row > static_cast<int>(rowTurns_.size())) return 0;
    const int turnId = rowTurns_[static_cast<size_t>(row - 1)];
    if (area == ui::AREA_ROW_LABEL) {
        // A row label adds its turn to the selection or takes it out.
        if (event != ui::EV_LEFT_CLICK) return 1;
        // The last selected turn cannot be taken out this way. When the active one goes, the set's
        // first entry, the smallest id, becomes active.
        if (selected_.count(turnId) && selected_.size() > 1) {
            selected_.erase(turnId);
            if (activeTurn_ == turnId) activeTurn_ = *selected_.begin();
        } else {
            selected_.insert(turnId);
            activeTurn_ = turnId;
        }
        showSelection();
        showTurnData();
        return 1;
    }
    if (area != ui::AREA_CELL) return 0;
    if (event == ui::EV_LEFT_CLICK) {
        // A click on the one turn already selected skips the redraw, so a text typed but not yet
        // taken stays in its field.
        if (activeTurn_ != turnId || selected_.size() != 1) {
            activeTurn_ = turnId;
            selected_ = {turnId};
            showSelection();
            showTurnData();
        }
        return 0;  // the table moves its active cell itself
    }
    activeTurn_ = turnId;
    // A right or double click inside a larger selection keeps it; outside, it selects the clicked
    // turn alone.
    if (!selected_.count(turnId)) selected_ = {turnId};
    ui::setActiveCell(p, kTable, row, column);
    showSelection();
    showTurnData();
    Turn* t = turnById(turnId);
    if (event == ui::EV_RIGHT_CLICK) {
        if (column == COL_GROUPS) ShowTurnPartGroups(w(), *t);
        return 1;
    }
    // Double click.
    if (!editable_) return 1;
    if (column == COL_TUTORS) chooseTutors(*t);
    else if (column == COL_TURNPARTS || column == COL_GROUPS) editGroups(*t);
    else if (column == COL_ROOM) choosePreferredRoom(*t);
    showTable();
    showTurnData();
    return 1;
}

void CourseSession::setTurnPartCount(Turn& t, int count)
{
    while (t.turnParts.count() < count) ::addTurnPart(&t, getNextTurnPartId());
    while (t.turnParts.count() > count) {
        // Turn parts go from the end. Each id joins deleted_, so the store asks once before their
        // lessons are removed, and the id is noted before the turn part is gone.
        const int id = t.turnParts.idAt(t.turnParts.count() - 1);
        deleted_.push_back(id);
        DeleteElementById(&t.turnParts, id);
    }
}

void CourseSession::chooseTutors(Turn& t)
{
    CoursePart* part = currentPart();
    // The dialog works on a copy, so leaving it does not touch the turn.
    IntList chosen = t.tutors;
    if (!part || !ChooseTurnTutors(*part, chosen)) return;
    const IntList before = t.tutors;
    const int roomBefore = t.room_id;
    t.tutors = chosen;
    // A single tutor brings the default room, but a room already chosen for the turn is kept.
    if (t.tutors.count() == 1 && t.room_id == 0)
        if (const Tutor* tutor = getTutorById(t.tutors[0])) t.room_id = tutor->default_room;
    // The check reads the turn inside the course, so the choice is put in first. If the user
    // declines, tutors and room both go back, as the room may have come from the new tutor.
    if (TutorsOverWeeklyLimit(w(), t) && !editorPopups().confirm(WARNING_TITLE, WARN_PROF_HRS)) {
        t.tutors = before;
        t.room_id = roomBefore;
    }
}

void CourseSession::editGroups(Turn& t)
{
    // Removed turn parts are added to deleted_ by the dialog, as they are by a smaller count in
    // the table.
    EditTurnParts(w(), t, [] { return getNextTurnPartId(); }, deleted_);
}

void CourseSession::choosePreferredRoom(Turn& t)
{
    int room = t.room_id;
    if (selectPrefferedRoom(&room) == 1) t.room_id = room;
}

void CourseSession::sortTurnsByTutors()
{
    CoursePart* part = currentPart();
    if (!part) return;
    // The sort changes the order of the turns in the working copy, so it is stored with the
    // course. The texts are the ones shown in the tutors column, and turns with equal texts keep
    // their order.
    std::vector<std::pair<std::string, int>> keys;
    for (const Turn* t : part->turns)
        keys.emplace_back(getTutorString(t->tutors.data.data(), t->tutors.count(), 0), t->id);
    // The table shows the turns from the last: the last turn sorts first.
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<int> order;
    for (const auto& k : keys) order.push_back(k.second);
    reorderTurns(*part, order);
    showTable();
    showTurnData();
}

void CourseSession::addTurn()
{
    CoursePart* part = currentPart();
    if (!part) return;
    Turn* t = ::addTurn(part, getNextTurnId());
    ::addTurnPart(t, getNextTurnPartId());
    // The new turn becomes the whole selection, so the fields below the table act on it at once.
    activeTurn_ = t->id;
    selected_ = {t->id};
    showTable();
    showTurnData();
}

void CourseSession::removeTurns()
{
    CoursePart* part = currentPart();
    if (!part) return;
    std::vector<Turn*> turns = selectedTurns();
    if (turns.empty()) return;
    if (!editorPopups().confirm(DELETE_TITLE, ECO_DELETE_TURN_TEXT)) return;
    // Their lessons go when the course is stored ("When removing turn").
    for (Turn* t : turns) {
        // The ids go to removedTurns_ and not to deleted_, because the question above has settled
        // them. They are read before the turn is deleted.
        for (const TurnPart* tp : t->turnParts) removedTurns_.push_back(tp->id);
        DeleteElementById(&part->turns, t->id);
    }
    selected_.clear();
    activeTurn_ = 0;
    showPart();
}

// ---- turn data

// Takes a typed turn text into one turn; false (and failed) when it cannot be read.
bool CourseSession::applyTurnText(const std::string& ctrl, Turn& t, bool& failed)
{
    // Reads the control once for each turn, so a caller can run it over a selection. A refusal
    // sets failed, after which both callers stop, so the message appears once and not for each
    // turn.
    const int p = panel();
    const std::string text = ui::text(p, ctrl);
    // A refusal: its message, or the field's own flash when it has none.
    auto refused = [&](const std::string* message) {
        if (message) editorPopups().message(ERROR_TITLE, *message);
        else ui::flashParseError(p, ctrl);
        failed = true;
        return false;
    };
    if (ctrl == "ADVANCED_TIMING") {
        if (!timingReadable(text)) return refused(&MAIN_ERR_ADVANCED_TIMING);
        parseAdvancedTimingStr(&t, text);
        return true;
    }
    if (ctrl == "ANCHORS") {
        if (!anchorsReadable(text)) return refused(&MAIN_ERR_ANCHORS);
        parseAnchorsStr(&t, text);
        return true;
    }
    // The comma is replaced after trimming, so " 1,5 " is read as "1.5" too.
    const std::string typed = decimalPoint(trimmed(text));
    if (ctrl == "DURATION") {
        // Parsed into a copy: a text that fails halfway leaves the turn's list as it was. An empty
        // text clears the list.
        DurationList list = t.durations;
        if (typed.empty()) clearDurationList(&list);
        else if (parseExtendedDurationString(&list, typed, t.fromWeek, t.toWeek) != 0) return refused(nullptr);
        t.durations = list;
        return true;
    }
    if (ctrl == "HOURS") {
        std::string hours = typed;
        // A total of 0 or less is refused; an empty field is the way to remove the hours.
        if (!typed.empty() && parseDurationString(&hours) <= 0) return refused(nullptr);
        if (typed.empty()) {
            clearDurationList(&t.durations);
            return true;
        }
        if (t.durations.items.empty()) t.durations.items.emplace_back();
        // A total is one entry. If the list held three runs, the first one remains and takes the
        // text.
        t.durations.items.resize(1);
        t.durations.items.front().text = hours;
        t.durations.items.front().hasText = true;
        return true;
    }
    return false;
}

void CourseSession::turnDataChanged(int control)
{
    const int p = panel();
    const std::string name = ui::ctrlName(p, control);
    // A change goes to each selected turn, not just the one whose values are shown.
    std::vector<Turn*> turns = selectedTurns();
    if (turns.empty()) return;
    const int value = ui::intValue(p, name, 0);

    if (name == "DURATION" || name == "HOURS" || name == "ANCHORS" || name == "ADVANCED_TIMING") {
        std::vector<DurationList> before;
        // Kept in the order of turns, so that index i gives each turn its own list back.
        for (Turn* t : turns) before.push_back(t->durations);
        bool failed = false;
        for (Turn* t : turns)
            if (!applyTurnText(name, *t, failed)) break;
        if (failed) {
            // If one turn refuses the text, the durations of turns that had already taken it go
            // back too, and the screen is not redrawn, so the typed text can be corrected.
            for (size_t i = 0; i < turns.size(); ++i) turns[i]->durations = before[i];
            return;
        }
        if (name == "DURATION" || name == "HOURS") {
            bool over = false;
            // Checked after the new hours are in, because the check reads them from the course.
            // One question covers the whole selection, and declining restores each turn's list.
            for (Turn* t : turns) over = over || TutorsOverWeeklyLimit(w(), *t);
            if (over && !editorPopups().confirm(WARNING_TITLE, WARN_PROF_HRS))
                for (size_t i = 0; i < turns.size(); ++i) turns[i]->durations = before[i];
        }
    } else {
        for (Turn* t : turns) {
            if (name == "STARTS_AT") t->start_hour = value;
            else if (name == "NO_PAUSES") t->no_pauses = value ? 1 : 0;
            else if (name == "DYNAMIC_NUM") t->dynamicNum = std::max(0, value);
            else if (name == "FREE_DAY") SetFlag(&t->flags, TURN_FLAG_FREE_DAY, value);
            else if (name == "BEFORE") {
                // Before and after exclude each other: setting one clears the other, while
                // clearing one leaves the other alone.
                SetFlag(&t->flags, TURN_FLAG_BEFORE, value);
                if (value) FlagOff(&t->flags, TURN_FLAG_AFTER);
            } else if (name == "AFTER") {
                SetFlag(&t->flags, TURN_FLAG_AFTER, value);
                if (value) FlagOff(&t->flags, TURN_FLAG_BEFORE);
            } else if (name == "ALWAYS_VISIBLE") SetFlag(&t->flags, TURN_FLAG_NOT_ALWAYS_VISIBLE, !value);
            else if (name == "TERM") {
                // The "-" row has no weeks to give, so the turn keeps its own.
                if (value < 1) continue;
                termWeeks(value, &t->fromWeek, &t->toWeek);
                durationFollowsWeeks(*t);
            } else if (name == "FROM" || name == "TO") {
                (name == "FROM" ? t->fromWeek : t->toWeek) = value;
                // Reversed weeks are accepted at this point, so that FROM and TO can be changed
                // one after the other; checkInputData refuses them at the store.
                durationFollowsWeeks(*t);
            } else {
                for (int d = 0; d < 7; ++d)
                    if (name == kDayBoxes[d]) SetFlag(&t->flags, TurnDayBit(d), value);
            }
        }
    }
    showTable();
    showTurnData();
}

void CourseSession::detailDuration()
{
    Turn* t = activeTurn();
    if (!t) return;
    // The dialog edits the active turn alone, even when several are selected.
    EditDurationDetail(*t);
    showTable();
    showTurnData();
}

// ---- checks and store

void CourseSession::readBack()
{
    fields_.read(panel());
    pendingFailed_ = false;
    // Turn texts typed but not yet taken with Enter are taken now.
    const std::pair<const char*, const std::string*> texts[] = {
        {"DURATION", &shownDuration_}, {"HOURS", &shownHours_}, {"ANCHORS", &shownAnchors_}, {"ADVANCED_TIMING", &shownTiming_}};
    for (const auto& [ctrl, shown] : texts) {
        // DURATION and HOURS share the turn's duration list, so the hidden one must not be read:
        // its old text would overwrite the other's.
        if (!ui::isVisible(panel(), ctrl) || ui::isDimmed(panel(), ctrl)) continue;
        // An unchanged text is skipped. Taking it would copy the active turn's value into the
        // other selected turns, which may have values of their own.
        if (ui::text(panel(), ctrl) == *shown) continue;
        bool failed = false;
        for (Turn* t : selectedTurns())
            if (!applyTurnText(ctrl, *t, failed)) break;
        pendingFailed_ = pendingFailed_ || failed;
    }
    // After a refusal the typed text stays on the screen. Otherwise the redraw also renews the
    // shown texts, so a second readBack does not take them again.
    if (!pendingFailed_) {
        showTable();
        showTurnData();
    }
}

int CourseSession::validateScheduleDates(CoursePart& part)
{
    // One finding is dealt with at a time, and the check runs again after each repair, since a
    // repair changes what it looks at. The result is 0 when nothing is found and -1 when the user
    // gives up or no period fits.
    while (auto found = CheckScheduleDates(w(), part)) {
        Turn* t = GetElementById(&part.turns, found->turnId);
        const int choice = editorPopups().choose(WARNING_TITLE, WrongDistributionText(w(), *found),
                                                 {ESC_ADJUST_SCHEDULES, ESC_ADJUST_TURN_PERIOD, CANCEL_TEXT});
        if (choice == 1) {
            // A repair of the lessons: it stays, whatever comes after.
            if (AdjustScheduleDates(w(), *t) > 0) NeedToBeSaved(1);
        } else if (choice == 2) {
            // Changes the turn's weeks in the working copy to suit its lessons, where the first
            // choice changes the lessons to suit the weeks. Unlike that one, it is undone by
            // Cancel.
            const TurnPeriodResult r = AdjustTurnPeriod(w(), *t);
            if (r.partsDiffer) editorPopups().message(WARNING_TITLE, MAIN_TURN_PART_DIFFERENCE);
            if (!r.changed) return -1;  // no week to take: nothing more to try
        } else {
            return -1;
        }
        showTable();
        showTurnData();
    }
    return 0;
}

std::optional<EditorFailure> CourseSession::checkInputData()
{
    // The checks run in order and the first failure ends them. An empty EditorFailure stops the
    // store without a text of its own, because the user has just answered a question. Plain errors
    // come with a message and the control concerned.
    const Course& c = w();
    if (!CheckCourseName(c)) return EditorFailure{ERROR_TITLE, ESC_COURSE_NAME_EMPTY, "NAME"};
    if ((settings().advancedFlags & ADV_UNIQUE_COURSE_NAMES) && CheckDuplicateNames(c))
        return EditorFailure{ERROR_TITLE, ESC_DUPLICATE_COURSE_NAME, "NAME"};
    if (!CheckCourseDates(c)) return EditorFailure{ERROR_TITLE, ECO_WEEKS_REVERSED, "FROM"};
    // With total hours the placed total is taken over without a question and the checks go on.
    // With weekly hours the user chooses between deleting the excess lessons and stopping.
    if (auto excess = FindExcessHours(w())) {
        if (w().type != 0) {
            TakePlacedTotal(w(), *excess);
            showTable();
            showTurnData();
        } else {
            editorPopups().message(ERROR_TITLE, excess->details);
            if (!editorPopups().confirm(CONFIRMATION_TITLE, MAIN_DELETE_EXCESS_HOURS))
                return EditorFailure{ERROR_TITLE, ESC_TOO_MANY_HOURS, ""};
            DeleteExcessLessons(w(), *excess);
            NeedToBeSaved(1);
            RefreshWorkspace();
            showAll();
            refreshCourseList();
            // The lessons are already deleted and the project marked, but this attempt still ends
            // here; the course is stored when the user confirms again.
            return EditorFailure{};
        }
    }
    if (!CheckBranches(c)) return EditorFailure{ERROR_TITLE, ESC_TOO_FEW_BRANCHES_SELECTED, "BRANCHES"};
    if (!CheckGroups(c) && !editorPopups().confirm(WARNING_TITLE, ESC_NO_GROUPS)) return EditorFailure{};
    for (const GroupHoursWarning& g : CheckGroupHours(c))
        if (!editorPopups().confirm(WARNING_TITLE, g.text)) return EditorFailure{};
    // Other parts were checked by makeCurrent when the user left them.
    if (CoursePart* part = currentPart())
        if (validateScheduleDates(*part) < 0) return EditorFailure{};
    // Asked for turn parts taken off one by one; those in removedTurns_ had their question at the
    // time of removal.
    if (!deleted_.empty() && !editorPopups().confirm(CONFIRMATION_TITLE, ESC_DELETE_FROM_SCHEDULE)) return EditorFailure{};
    if (!anchorsReadable(ui::text(panel(), "ANCHORS"))) return EditorFailure{{}, {}, "ANCHORS"};
    if (!timingReadable(ui::text(panel(), "ADVANCED_TIMING"))) return EditorFailure{{}, {}, "ADVANCED_TIMING"};
    return std::nullopt;
}

std::optional<EditorFailure> CourseSession::validate()
{
    if (!editable_) return EditorFailure{MESSAGE_TITLE, MAIN_INSUFFICIENT_RIGHTS, ""};
    // readBack has already shown why the text was refused, so nothing more is said.
    if (pendingFailed_) return EditorFailure{};
    return checkInputData();
}

bool CourseSession::store()
{
    const CourseStoreResult r = StoreCourse(w(), isNew_, deleted_, removedTurns_);
    // On a refusal the working copy and both id lists stay, so the user can correct the course and
    // confirm again.
    if (!r.stored) {
        editorPopups().message(ERROR_TITLE, r.reason);
        return false;
    }
    // Counts towards runSession's result: a screen left with Cancel after an earlier store still
    // reports a change.
    ++storedCount_;
    // A second store from the same screen must update the course, not add it again.
    isNew_ = false;
    deleted_.clear();
    removedTurns_.clear();
    // The copy goes on from what was stored (its id, sequence number, possible tutors).
    const int type = currentType_;
    // The old copy ends here, and with it each Turn and CoursePart pointer taken from it. Ids
    // remain usable, which is why the current part and the selection are kept as ids.
    working_ = cloneCourse(getCourseById(r.courseId));
    currentType_ = partOfType(w(), type) ? type : (w().courseParts.count() > 0 ? w().courseParts.at(0)->type : -1);
    bindFields();
    return true;
}

bool CourseSession::apply() { return store(); }

void CourseSession::confirmNext()
{
    // Set around the confirm alone, because closeAfterApply reads it during that call. Afterwards
    // an ordinary OK closes the screen again.
    addNext_ = true;
    const bool stored = confirmAction();
    addNext_ = false;
    if (!stored) return;
    refreshCourseList();
    // The next new course starts in the same branch; a failed store returns earlier and leaves the
    // present one on the screen.
    openNew(branchForNew_);
}

void CourseSession::toSchedule()
{
    Turn* t = activeTurn();
    if (!t) {
        editorPopups().message(ERROR_TITLE, ECO_NO_TURN_SELECTED);
        return;
    }
    if (P().roomArray.empty()) {
        editorPopups().message(ERROR_TITLE, ECO_NO_ROMS_AVAILABLE);
        return;
    }
    if (t->tutors.count() == 0 && !editorPopups().confirm(WARNING_TITLE, ECO_NO_TUTOR_SELECTED)) return;
    // The lessons are placed on the stored course: it is stored first, or nothing happens.
    if (!editorPopups().confirm(CONFIRMATION_TITLE, ECO_APPLY_NEEDED)) return;
    // Copied out because store() replaces the working copy and t does not outlive it.
    const int turnId = t->id;
    // Goes by the same steps as OK: first the typed texts, then the checks, then the store.
    // Without readBack a text still in its field would be missing from the stored course.
    readBack();
    if (auto failure = validate()) {
        showFailure(*failure);
        return;
    }
    if (!store()) return;
    NeedToBeSaved(1);
    RefreshWorkspace();
    refreshCourseList();
    activeTurn_ = turnId;
    RunToSchedule(w().id, turnId);
    // The lesson editor may have changed the stored course (a turn of another tutor).
    const int type = currentType_;
    // The copy is taken again so that a later OK does not write older turns over what the lesson
    // editor stored. If the course is gone, the present copy stays.
    if (const Course* stored = getCourseById(w().id)) working_ = cloneCourse(stored);
    currentType_ = partOfType(w(), type) ? type : (w().courseParts.count() > 0 ? w().courseParts.at(0)->type : -1);
    bindFields();
    showAll();
}

// ---------------------------------------------------------------- opening

int runSession(const std::function<void(CourseSession&)>& prepare)
{
    // Registered before the panel is loaded, as its controls refer to callbacks by name.
    RegisterCourseEditorCallbacks();
    if (gOpen) {
        editorPopups().message(MESSAGE_TITLE, ECO_ALREADY_OPEN);
        return 0;
    }
    ScreenPanel screen("course_screen.ui");
    if (screen.handle() <= 0) return 0;
    gOpen = std::make_unique<CourseSession>(screen.handle());
    CourseSession& s = *gOpen;
    // prepare fills the working copy; it runs before the screen does, as the session's w() needs a
    // course.
    prepare(s);
    const int r = runScreenOn(s);
    // Read before the reset, which destroys the session that s refers to.
    const int stored = s.storedCount();
    // The session goes while its panel still exists; screen releases the panel when the function
    // returns.
    gOpen.reset();
    return r == 1 || stored > 0 ? 1 : 0;
}

}  // namespace

// ---------------------------------------------------------------- interface

int EditCourse(Course* course)
{
    if (!course) return 0;
    // The id is kept instead of the pointer, and the course is looked up again when the session
    // opens it.
    const int id = course->id;
    return runSession([id](CourseSession& s) { s.openExisting(*getCourseById(id)); });
}

int AddNewCourse(int branchId)
{
    return runSession([branchId](CourseSession& s) { s.openNew(branchId); });
}

// 0 when no course editor is open.
int coursePanel() { return gOpen ? gOpen->panel() : 0; }

void RegisterCourseEditorCallbacks()
{
    using S = CourseSession;
    // Both helpers turn a session method into a commit callback: commit passes the control on, so
    // one method can serve several controls by name, and plain drops it.
    auto commit = [](void (S::*fn)(int)) { return onCommit<S>([fn](S& s, int control) { (s.*fn)(control); }); };
    auto plain = [](void (S::*fn)()) { return onCommit<S>([fn](S& s, int) { (s.*fn)(); }); };
    registerScreenCallbacks({
        {"CourseScreenCallback", panelKeys()},
        {"CourseNameChangedCallback", commit(&S::fieldCommitted)},
        {"CourseTranslationChangedCallback", commit(&S::fieldCommitted)},
        {"CourseCodeCallback", commit(&S::fieldCommitted)},
        {"coursePointsCallback", commit(&S::fieldCommitted)},
        {"CourseFieldCallback", commit(&S::fieldCommitted)},
        {"ExecutionTypeCallback", plain(&S::execModeChanged)},
        {"CourseBranchesCallback",
         [](int panel, int, int event, void*, int data1, int) {
             S* s = screenSession<S>(panel);
             if (!s) return 0;
             // One callback receives ticks and keys; only the key handler's answer is passed back.
             if (event == ui::EV_COMMIT) s->branchesChanged();
             if (event == ui::EV_KEY) return s->branchesKey(data1);
             return 0;
         }},
        {"CourseEditBranchesCallback", plain(&S::addBranches)},
        {"ExecutionPartCallback",
         [](int panel, int, int event, void*, int data1, int data2) {
             S* s = screenSession<S>(panel);
             if (!s) return 0;
             if (event == ui::EV_COMMIT) s->execPartCommitted(data1, data2);
             if (event == ui::EV_RIGHT_CLICK) return s->execPartRightClick(data1, data2);
             return 0;
         }},
        {"PrerequisitesCallback", plain(&S::prerequisitesChanged)},
        {"SetSelectedCallback", commit(&S::flagCommitted)},
        {"NoviceLevelCheckboxCallback", commit(&S::flagCommitted)},
        {"SequentialCallback", commit(&S::flagCommitted)},
        {"DiffDaysCallback", commit(&S::flagCommitted)},
        {"NeedExamCallback", commit(&S::flagCommitted)},
        {"IsMajorCallback", commit(&S::flagCommitted)},
        {"DoNotPublishCallback", commit(&S::flagCommitted)},
        {"DoNotGenerateCallback", commit(&S::flagCommitted)},
        {"PartNeedExamCallback", commit(&S::partFlagCommitted)},
        {"PartIsMajorCallback", commit(&S::partFlagCommitted)},
        {"ChiefTeacherCallback", commit(&S::chiefTeacherChanged)},
        {"PartChiefTeacherCallback", commit(&S::chiefTeacherChanged)},
        {"ShowTeachersCallback", plain(&S::possibleTutors)},
        {"GenerateOnlyThisCallback", plain(&S::generateOnlyThis)},
        {"CourseTableCallback",
         [](int panel, int, int event, void*, int data1, int data2) {
             S* s = screenSession<S>(panel);
             return s ? s->tableEvent(event, data1, data2) : 0;
         }},
        {"TurnDataChangedCallback", commit(&S::turnDataChanged)},
        {"DetailDurationCallback", plain(&S::detailDuration)},
        {"AddTurnCallback", plain(&S::addTurn)},
        {"RemoveCoursePartCallback", plain(&S::removeTurns)},
        {"ToScheduleCallback", plain(&S::toSchedule)},
        {"CourseConfirmCallback", confirmButton()},
        {"CourseAddNextCallback", plain(&S::confirmNext)},
        {"CourseCancelCallback", cancelButton()},
    });
    // Deliberately empty: execPartRightClick acts on the item that runPopupMenu returns, so acting
    // here too would carry out a choice twice.
    ui::registerMenuCallback("CourseTypesMenuCallback", [](int, int, void*, int) {});
    // Lets the course list open this editor without including it. A course id that no longer
    // resolves gives null, for which EditCourse returns 0.
    courseListHooks().editCourse = [](int courseId) { return EditCourse(getCourseById(courseId)); };
    courseListHooks().addCourse = [](int branchId) { return AddNewCourse(branchId); };
    // The dialogs opened from this screen are registered with it, so they are ready before a
    // button asks for one.
    RegisterTurnPartDialogCallbacks();
    RegisterTutorListCallbacks();
    RegisterAddBranchCallbacks();
    RegisterDurationDetailCallbacks();
    RegisterToScheduleCallbacks();
    RegisterRoomSelectorCallbacks();
}
