// Conflict detection, the rows of the conflicts table, go-to targets and the
// CSV export.
#include "engine/conflicts.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>
#include <unordered_map>

#include "model/calendar.h"
#include "model/collation.h"
#include "model/course.h"
#include "model/durations.h"
#include "model/group.h"
#include "model/hours.h"
#include "model/log.h"
#include "model/messages.h"
#include "model/program.h"
#include "model/project.h"
#include "model/reservations.h"
#include "model/room.h"
#include "model/settings.h"
#include "model/textformat.h"
#include "model/tutor.h"
#include "project/langtexts.h"

namespace {

// studentsOf returns a reference, so it needs a lasting empty list for turn parts it does not
// know.
const std::vector<int> kNoStudents;
constexpr int LAST_WEEK = static_cast<int>(WEEK_FLAGS_LEN) - 1;  // weeks beyond carry no flags

}  // namespace

std::string ConflictDayName(int day)
{
    if (day < 0 || day > 6) return {};
    // dayOrder gives the column whose name belongs to the day; an entry outside 0 to 6 falls back
    // to the day's own number.
    int column = settings().dayOrder[static_cast<size_t>(day)];
    if (column < 0 || column > 6) column = day;
    return dayNames[static_cast<size_t>(column)];
}

namespace {

std::string slotStart(int slot)
{
    // A slot without a time gives a null pointer, which must not reach std::string; it becomes an
    // empty text.
    const char* t = GetStartTime(slot);
    return t ? t : "";
}

std::string slotEnd(int slot)
{
    const char* t = GetEndTime(slot);
    return t ? t : "";
}

bool isWeb(const Reservation* r) { return r->note.find(WEB_RESERVATION_MARK) != std::string::npos; }

bool slotsOverlap(const Schedule& a, const Schedule& b)
{
    // Periods include both ends, hence the - 1: start 4 with duration 2 covers 4 and 5 and does
    // not meet a lesson starting at 6.
    return PeriodsOverlap(a.start, a.start + a.duration - 1, b.start, b.start + b.duration - 1);
}

bool elective(const Course* c) { return c && (c->flags & COURSE_FLAG_SELECTABLE); }

// Gets the first week back out of a row's time text: "12 - 15, ..." gives 12. Text without a
// number in front gives 0.
int leadingNumber(const std::string& text) { return std::atoi(text.c_str()); }

}  // namespace

// ---------------------------------------------------------------------------
// Texts

std::string ComposeConflictsScreenTimeField(int fromWeek, int toWeek, int day, int startSlot, int endSlot)
{
    std::string t = fromWeek == toWeek ? std::to_string(fromWeek)
                                       : std::to_string(fromWeek) + " - " + std::to_string(toWeek);
    // -1 leaves the day out, and -1 for either slot leaves the hours out. Week texts must stay in
    // front, because target() reads the week from the start of the text.
    if (day != -1) t += ", " + ConflictDayName(day);
    if (startSlot != -1 && endSlot != -1) t += ", " + slotStart(startSlot) + " - " + slotEnd(endSlot);
    return t;
}

// One row can carry several kinds; their codes are joined in this fixed order with nothing put
// between them.
std::string ComposeConflictTypeString(uint32_t bits)
{
    std::string t;
    if (bits & CONFLICT_ROOM) t += CFLT_ROOM;
    if (bits & CONFLICT_WEB) t += CFLT_WEB;
    if (bits & CONFLICT_TUTOR) t += CFLT_TUTOR;
    if (bits & CONFLICT_GROUP) t += CFLT_GROUP;
    if (bits & CONFLICT_STUDENTS) t += CFLT_STUDENT;
    if (bits & CONFLICT_WRONG_DISTRIBUTION) t += CFLT_WEEKPOS;
    return t;
}

// A missing link in the chain from turn part to course leaves its piece empty, while the two
// separators stay. The checker keeps these labels between fills, so whatever else is shown here
// must also enter labelsFingerprint, or old labels stay on screen.
std::string ComposeConflictsScreenCourseName(const TurnPart* tp)
{
    const Turn* turn = tp ? tp->turn : nullptr;
    const CoursePart* cp = turn ? turn->coursePart : nullptr;
    const Course* course = cp ? cp->course : nullptr;
    std::string label = course ? course->name : std::string();
    label += ", ";
    label += cp ? mapTurnType(cp->type) : std::string();
    label += ", ";
    if (turn)
        label += composeTutorString(turn->tutors.data.data(), turn->tutors.count(),
                                    (settings().settingsFlags & TUTOR_SHOW_MODE) ? 1 : 0);
    if (tp && (settings().advancedFlags & ADV_SHOW_CONFLICT_GROUPS)) {
        label += "\n";
        label += GetGroupString(&tp->groups);
    }
    return label;
}

// Expects ascending weeks without repeats: 3, 4, 5, 8 become "3-5, 8". The first week stands in
// front, where target() picks it up.
std::string ConflictWeekRuns(const std::vector<int>& weeks)
{
    std::string t;
    size_t i = 0;
    while (i < weeks.size()) {
        size_t j = i;
        while (j + 1 < weeks.size() && weeks[j + 1] == weeks[j] + 1) ++j;
        if (!t.empty()) t += ", ";
        t += std::to_string(weeks[i]);
        if (j > i) t += "-" + std::to_string(weeks[j]);
        i = j + 1;
    }
    return t;
}

std::string ConflictsLegendText(bool studentConflicts)
{
    std::string t = fmtMsg(CFLT_LEGEND, CFLT_WEEKPOS, CFLT_ROOM, CFLT_TUTOR, CFLT_GROUP, CFLT_STUDENT);
    if (!studentConflicts) {
        // Cuts from the last comma on, which relies on the student code being the last item of the
        // legend text. The web code is added only afterwards, so the cut cannot take it instead.
        size_t comma = t.rfind(',');
        if (comma != std::string::npos) t.erase(comma);
    }
    return t + ", " + CFLT_WEB;  // the code the type column writes for a web reservation
}

// Takes the text between the first comma after the mark and the next ')'. Returns false when the
// mark or the comma is missing; `text` may be null when only the answer matters.
bool ExtractWebReservationText(const std::string& note, std::string* text)
{
    size_t mark = note.find(WEB_RESERVATION_MARK);
    if (mark == std::string::npos) return false;
    size_t comma = note.find(',', mark + 4);
    if (comma == std::string::npos) return false;
    size_t start = comma + 1;
    if (start < note.size() && note[start] == ' ') ++start;
    size_t close = note.find(')', start);
    std::string t;
    if (close != std::string::npos) {
        t = note.substr(start, close - start);
    } else {
        t = note.substr(start);
        // With no closing bracket the text runs to the end of the note, less its last character.
        if (!t.empty()) t.pop_back();
    }
    // Upper case makes the comparison in reservationPairs ignore differences of case.
    if (text) *text = CustStrUpper(t);
    return true;
}

// For callers holding the hours as text. wrongDistribution parses each entry once and calls
// SchMatchesBlocks directly, as it compares the same blocks for many weeks.
bool SchMatchesPrototype(const std::string& hours, const int totals[7], int noPauses)
{
    int c = 0;
    std::vector<float> blocks = analizeDurationString(hours, &c);
    return SchMatchesBlocks(blocks, c, totals, noPauses);
}

// IgnoreConflictIfEnoughHours picks the strictness: 0 wants the day totals to match the blocks one
// to one, 1 only the same sum over the week, and other values accept everything.
bool SchMatchesBlocks(const std::vector<float>& blocks, int c, const int totals[7], int noPauses)
{
    int n = 0;
    long long totalSum = 0;
    for (int d = 0; d < 7; ++d) {
        if (totals[d] != 0) ++n;
        totalSum += totals[d];
    }
    const int ignore = settings().advanced.IgnoreConflictIfEnoughHours;
    if (ignore == 0) {
        // Each block needs a day of its own, so the number of days with lessons must equal the
        // number of blocks.
        if (n != c) return false;
        // A matched day is set to 0 so that it cannot serve twice: day totals 4 and 2 match blocks
        // of 2 and 4 in either order, but not two blocks of 4.
        std::array<int, 7> left{};
        std::copy(totals, totals + 7, left.begin());
        for (float p : blocks) {
            // Doubling before the cut to a whole number keeps halves: a block of 1.5 is passed on
            // as 3.
            int v = HrsToSchedule(static_cast<int>(p * 2), noPauses);
            // Days at 0 are skipped, otherwise a block that converts to 0 would match a day
            // without lessons or one already used.
            auto it = std::find_if(left.begin(), left.end(), [v](int x) { return x != 0 && x == v; });
            if (it == left.end()) return false;
            *it = 0;
        }
        return true;
    }
    if (ignore != 1) return true;
    long long sum = 0;
    for (float p : blocks) sum += HrsToSchedule(static_cast<int>(p * 2), noPauses);
    return sum == totalSum;
}

// ---------------------------------------------------------------------------
// Options

bool ProjectHasGroupTree()
{
    for (const Group* g : P().groupMap)
        if (g->tree_flags) return true;
    return false;
}

// ---------------------------------------------------------------------------
// Rows

void ConflictList::clear()
{
    rows_.clear();
    keyLength_.clear();
    keys_.clear();
    // An empty list needs no sorting, so reading it does not start order().
    ordered_ = true;
}

const ConflictRow& ConflictList::at(int position) const
{
    // A lasting empty row lets at() return a reference for positions outside the list too.
    static const ConflictRow none;
    if (position < 0 || position >= count()) return none;  // outside the list
    return rows()[static_cast<size_t>(position)];
}

const std::vector<ConflictRow>& ConflictList::rows() const
{
    // Sorting waits for the first read after an insert, so a fill with many rows sorts once.
    // Positions are meaningful only after this, and a later insert can change them.
    if (!ordered_) order();
    return rows_;
}

void ConflictList::insert(ConflictRow row, const std::string& suffix, int key)
{
    // The length is taken before the suffix is added, so sorting sees the bare label and rows of
    // one turn part stay together whatever students they name. rows_, keyLength_ and keys_ run in
    // parallel and must grow together.
    keyLength_.push_back(static_cast<uint32_t>(row.label.size()));
    keys_.push_back(key);
    row.label += suffix;
    rows_.push_back(std::move(row));
    ordered_ = false;
}

// The labels are few (one per turn part): they are ranked once by the
// collation, and the rows sorted by rank.
void ConflictList::order() const
{
    // keyOf maps each row to a distinct label. Rows with a key of 0 or more are matched by that
    // key without reading the text, so one key must always stand for one label; rows with -1 are
    // matched by their text.
    ordered_ = true;
    std::unordered_map<std::string_view, int> byText;
    std::vector<int> byKey;  // a caller's key -> position in keys
    std::vector<std::string_view> keys;
    std::vector<int> keyOf(rows_.size());
    for (size_t i = 0; i < rows_.size(); ++i) {
        // The views point into the labels of rows_, so the rows may not be moved until the ranks
        // are finished.
        const std::string_view label(rows_[i].label.data(), keyLength_[i]);
        const int given = keys_[i];
        if (given >= 0) {
            if (static_cast<size_t>(given) >= byKey.size()) byKey.resize(static_cast<size_t>(given) + 1, -1);
            int& k = byKey[static_cast<size_t>(given)];
            if (k < 0) {
                k = static_cast<int>(keys.size());
                keys.push_back(label);
            }
            keyOf[i] = k;
        } else {
            auto [it, added] = byText.emplace(label, static_cast<int>(keys.size()));
            if (added) keys.push_back(label);
            keyOf[i] = it->second;
        }
    }
    std::vector<std::string> sortKeys(keys.size());
    std::vector<int> sorted(keys.size());
    for (size_t k = 0; k < keys.size(); ++k) {
        // The collation key is built once per distinct label, leaving plain string comparisons for
        // the sort.
        sortKeys[k] = CustSortKey(keys[k]);
        sorted[k] = static_cast<int>(k);
    }
    std::sort(sorted.begin(), sorted.end(),
              [&](int a, int b) { return sortKeys[static_cast<size_t>(a)] < sortKeys[static_cast<size_t>(b)]; });
    // texts that compare equal share a rank
    std::vector<int> rank(keys.size());
    // A tie takes the rank before it: sort keys a, a, b get ranks 0, 0, 2. Thus two turn parts
    // with the same label text count as equal although their keys differ.
    for (size_t k = 0; k < sorted.size(); ++k) {
        const bool same = k > 0 && sortKeys[static_cast<size_t>(sorted[k - 1])] == sortKeys[static_cast<size_t>(sorted[k])];
        rank[static_cast<size_t>(sorted[k])] = same ? rank[static_cast<size_t>(sorted[k - 1])] : static_cast<int>(k);
    }
    std::vector<uint32_t> order(rows_.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<uint32_t>(i);
    // Stable, so rows with equal labels stay in the order the check found them.
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        return rank[static_cast<size_t>(keyOf[a])] < rank[static_cast<size_t>(keyOf[b])];
    });
    std::vector<ConflictRow> rows;
    std::vector<uint32_t> lengths;
    std::vector<int> rowKeys;
    rows.reserve(rows_.size());
    lengths.reserve(rows_.size());
    rowKeys.reserve(rows_.size());
    for (uint32_t i : order) {
        // From here on the label views are no longer used, as the texts move out of rows_. Lengths
        // and keys follow in the same order to keep the three vectors in step.
        rows.push_back(std::move(rows_[i]));
        lengths.push_back(keyLength_[i]);
        rowKeys.push_back(keys_[i]);
    }
    rows_.swap(rows);
    keyLength_.swap(lengths);
    keys_.swap(rowKeys);
}

// ---------------------------------------------------------------------------
// The check

ConflictChecker::ConflictChecker() = default;
ConflictChecker::~ConflictChecker() = default;

const std::vector<int>& ConflictChecker::studentsOf(const TurnPart* turnPart) const
{
    // The lists exist only after a fill with findStudents; otherwise the result is empty. They
    // hold ascending positions in studentArray, not student ids.
    auto it = students_.find(turnPart);
    return it == students_.end() ? kNoStudents : it->second;
}

namespace {

// What the row labels are made of beyond the course tree: the names of the
// courses, execution types, tutors and groups, and the switches of the label.
uint64_t labelsFingerprint(uint64_t tree)
{
    uint64_t h = tree ^ 0x9e3779b97f4a7c15ull;
    // Multiplying after each step makes the order count, so two courses that exchange names also
    // change the result.
    auto mix = [&](uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    auto text = [&](const std::string& t) {
        mix(std::hash<std::string>{}(t));
        mix(t.size());
    };
    const Settings& st = settings();
    mix(st.settingsFlags & TUTOR_SHOW_MODE);
    mix(st.displayFlags & FIRST_IS_FIRST_NAME);
    mix(st.advancedFlags & ADV_SHOW_CONFLICT_GROUPS);
    const Project& pr = P();
    for (const Course* c : pr.courseMap) {
        text(c->name);
        for (const CoursePart* cp : c->courseParts) mix(static_cast<uint32_t>(cp->type));
    }
    for (const Property& t : pr.executionTypeList.items) {
        mix(static_cast<uint32_t>(t.id));
        text(t.name);
    }
    // The count goes in as well, marking where the tutor list begins and how long it is.
    mix(pr.tutorArray.size());
    for (const Tutor& t : pr.tutorArray) {
        mix(static_cast<uint32_t>(t.id));
        text(t.name);
        text(t.surname);
    }
    // Group names matter only while the label shows them; leaving them out otherwise keeps the
    // stored labels when just a group is renamed.
    if (st.advancedFlags & ADV_SHOW_CONFLICT_GROUPS)
        for (const Group* g : pr.groupMap) {
            mix(static_cast<uint32_t>(g->id));
            text(g->name);
        }
    return h;
}

}  // namespace

// Both kinds of row pass through here, so the type text and the progress window are handled in one
// place.
void ConflictChecker::insertRow(ConflictRow row, const std::string& suffix, int key)
{
    row.type = ComposeConflictTypeString(row.bits);
    list_.insert(std::move(row), suffix, key);
    // The progress window opens when the row count reaches the set number, at most once per fill;
    // a check with fewer rows never shows it.
    if (list_.count() == settings().advanced.ShowScreenAtConflictNo && progress_ && !progressLoaded_) {
        progressLoaded_ = true;
        progress_->load();
    }
}

// The label is composed once per turn part and its position in labels_ is handed on as the sort
// key, which spares order() from comparing label texts row by row. index1 and index2 are positions
// in the lesson store.
void ConflictChecker::InsertConflictRow(const std::string& suffix, const TurnPart* turnPart, int roomId, int index1,
                                        int index2, uint32_t bits, const std::string& timeText)
{
    ConflictRow row;
    auto it = labelOf_.find(turnPart);
    if (it == labelOf_.end()) {
        it = labelOf_.emplace(turnPart, static_cast<int>(labels_.size())).first;
        labels_.push_back(ComposeConflictsScreenCourseName(turnPart));
    }
    row.label = labels_[static_cast<size_t>(it->second)];
    const Room* r = getRoomById(roomId);
    // The slash also stands for rows without a room, such as the distribution rows that pass -1.
    row.room = r ? r->name : "/";
    row.time = timeText;
    row.first = index1;
    row.second = index2;
    row.bits = bits;
    insertRow(std::move(row), suffix, it->second);
}

void ConflictChecker::InsertConflictRowReservation(int firstTutorId, uint32_t bits, const std::string& label,
                                                   const IntList& roomIds, const std::string& timeText,
                                                   int reservationId)
{
    ConflictRow row;
    row.label = label;
    const Room* r = roomIds.count() ? getRoomById(roomIds[0]) : nullptr;
    row.room = r ? r->name : "/";
    row.time = timeText;
    // For these rows `first` is a tutor id, or -1, and not a lesson position. target() therefore
    // has to deal with web rows before it uses first and second as positions.
    row.first = firstTutorId;
    row.second = -1;
    row.bits = bits;
    row.reservationId = reservationId;
    // The label is free text that belongs to no turn part, so key -1 has it matched by text.
    insertRow(std::move(row), "", -1);
}

// Turns the students' group lists round first, then joins the students of each turn part's groups.
// Going through students per turn part instead would repeat the whole student list each time.
void ConflictChecker::prepareStudentLists()
{
    std::unordered_map<int, std::vector<int>> byGroup;
    const auto& students = P().studentArray;
    for (size_t s = 0; s < students.size(); ++s)
        for (int g : students[s].groups) {
            auto& v = byGroup[g];
            // Students come in ascending order, so looking at the last entry is enough to drop a
            // group listed twice for one student.
            if (v.empty() || v.back() != static_cast<int>(s)) v.push_back(static_cast<int>(s));
        }
    for (const Course* c : P().courseMap)
        for (const CoursePart* cp : c->courseParts)
            for (const Turn* t : cp->turns)
                for (const TurnPart* tp : t->turnParts) {
                    std::vector<int>& list = students_[tp];
                    list.clear();
                    for (int g : tp->groups) {
                        auto it = byGroup.find(g);
                        if (it != byGroup.end()) list.insert(list.end(), it->second.begin(), it->second.end());
                    }
                    // A student in two groups of the turn part must count once, and testPair and
                    // target() both need the list sorted.
                    std::sort(list.begin(), list.end());
                    list.erase(std::unique(list.begin(), list.end()), list.end());
                }
}

// Reports two web reservations that carry the same text at overlapping weeks, days and slots. A
// reservation whose note yields no text takes no part.
void ConflictChecker::reservationPairs()
{
    std::vector<std::pair<const Reservation*, std::string>> texts;
    for (const Reservation* r : web_) {
        std::string t;
        if (ExtractWebReservationText(r->note, &t)) texts.emplace_back(r, std::move(t));
    }
    for (size_t x = 0; x < texts.size(); ++x) {
        const Reservation* a = texts[x].first;
        // Starting at x + 1 reports each pair once and never holds a reservation against itself.
        for (size_t y = x + 1; y < texts.size(); ++y) {
            const Reservation* b = texts[y].first;
            if (!PeriodsOverlap(a->fromWeek, a->toWeek, b->fromWeek, b->toWeek)) continue;
            if (!PeriodsOverlap(a->fromDay, a->toDay, b->fromDay, b->toDay)) continue;
            if (!PeriodsOverlap(a->start, a->start + a->duration - 1, b->start, b->start + b->duration - 1)) continue;
            if (texts[x].second != texts[y].second) continue;
            // The row describes reservation a with its full weeks, first day and hours, not the
            // stretch the two have in common.
            InsertConflictRowReservation(a->tutors.count() ? a->tutors[0] : -1, CONFLICT_WEB, texts[x].second, a->rooms,
                                         ComposeConflictsScreenTimeField(a->fromWeek, a->toWeek, a->fromDay, a->start,
                                                                         a->start + a->duration - 1),
                                         a->id);
        }
    }
}

// Starts from the lesson's tutors and looks up their web reservations, so reservations of other
// tutors are never visited.
void ConflictChecker::lessonAgainstWeb(int i)
{
    const IndexedLesson& x = index_->at(i);
    if (!x.turnPart || x.tutors->empty()) return;
    std::vector<int> hits;
    for (int t : *x.tutors) {
        auto it = webByTutor_.find(t);
        if (it != webByTutor_.end()) hits.insert(hits.end(), it->second.begin(), it->second.end());
    }
    if (hits.empty()) return;
    // A reservation naming two of the lesson's tutors is hit twice but should give one row.
    std::sort(hits.begin(), hits.end());
    hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
    const Schedule& s = *x.lesson;
    for (int h : hits) {
        const Reservation* r = web_[static_cast<size_t>(h)];
        if (!PeriodsOverlap(r->fromWeek, r->toWeek, s.fromWeek, s.toWeek)) continue;
        if (s.day < r->fromDay || s.day > r->toDay) continue;
        if (!PeriodsOverlap(r->start, r->start + r->duration - 1, s.start, s.start + s.duration - 1)) continue;
        // The lesson stands on both sides of the row, since the other party is a reservation
        // without a position in the store.
        InsertConflictRow("", x.turnPart, s.room_id, i, i, CONFLICT_WEB,
                        ComposeConflictsScreenTimeField(s.fromWeek, s.toWeek, s.day, s.start,
                                                        s.start + s.duration - 1));
    }
}

// The final judge of a pair: lessonPairs only narrows the choice and has already made sure that
// lesson i has a turn part. One row gathers the kinds of conflict found between the two lessons.
void ConflictChecker::testPair(int i, int j)
{
    const IndexedLesson& x = index_->at(i);
    const IndexedLesson& y = index_->at(j);
    if (!y.turnPart) return;
    const Schedule& a = *x.lesson;
    const Schedule& b = *y.lesson;
    // With a merge id set, only pairs with exactly one lesson of that merge count: for id 7 a pair
    // 7/7 or 3/4 is dropped and 7/3 is tested.
    if (options_.mergeId != 0 && (a.merge_id == options_.mergeId) == (b.merge_id == options_.mergeId)) return;
    // Two elective courses do not clash over room, tutor or groups unless the option says so;
    // shared students are still looked for.
    const bool full = options_.selectedAsConflicts || !elective(x.course) || !elective(y.course);
    if (!full && !options_.findStudents) return;
    if (!PeriodsOverlap(a.fromWeek, a.toWeek, b.fromWeek, b.toWeek) || a.day != b.day || !slotsOverlap(a, b)) return;

    uint32_t bits = 0;
    int firstStudent = -1, shared = 0;
    if (options_.findStudents) {
        const std::vector<int>& si = studentsOf(x.turnPart);
        const std::vector<int>& sj = studentsOf(y.turnPart);
        if (!si.empty() && !sj.empty()) {
            // Smaller id first, so the pairs 5/9 and 9/5 use one cache entry. Turn parts with
            // lessons in many weeks meet again and again, and their students are compared only the
            // first time.
            uint32_t p = static_cast<uint32_t>(std::min(x.turnPart->id, y.turnPart->id));
            uint32_t q = static_cast<uint32_t>(std::max(x.turnPart->id, y.turnPart->id));
            uint64_t key = (static_cast<uint64_t>(p) << 32) | q;
            auto it = sharedStudents_.find(key);
            if (it == sharedStudents_.end()) {
                int first = -1;
                int n = 0;
                auto u = si.begin(), v = sj.begin();
                // One walk through two ascending lists; it counts the common students and
                // remembers the first for the suffix.
                while (u != si.end() && v != sj.end()) {
                    if (*u == *v) {
                        if (first < 0) first = *u;
                        ++n;
                        ++u;
                        ++v;
                    } else if (*u < *v) {
                        ++u;
                    } else {
                        ++v;
                    }
                }
                it = sharedStudents_.emplace(key, std::make_pair(first, n)).first;
            }
            firstStudent = it->second.first;
            shared = it->second.second;
            if (shared > 0) bits = CONFLICT_STUDENTS;
        }
    }
    if (full) {
        if (a.room_id == b.room_id) bits |= CONFLICT_ROOM;
        if (SortedShareAny(*x.tutors, *y.tutors)) bits |= CONFLICT_TUTOR;
        // With the group tree in use the forbidden groups of x stand in for its own, so related
        // groups clash too. lessonPairs must choose its lists by the same option, or pairs would
        // be lost before they get here.
        const std::vector<int>& gi = options_.groupTree ? index_->forbiddenOfTurnPart(x.turnPart) : *x.groups;
        if (SortedShareAny(gi, *y.groups)) bits |= CONFLICT_GROUP;
    }
    if (!bits) return;
    // The row shows the common part only: start 2 with duration 4 and start 4 with duration 4 give
    // slots 4 to min(6, 8) - 1 = 5.
    std::string time = ComposeConflictsScreenTimeField(std::max(a.fromWeek, b.fromWeek), std::min(a.toWeek, b.toWeek),
                                                       a.day, std::max(a.start, b.start),
                                                       std::min(a.start + a.duration, b.start + b.duration) - 1);
    std::string suffix;
    if ((bits & CONFLICT_STUDENTS) && firstStudent >= 0) {
        const Student& st = P().studentArray[static_cast<size_t>(firstStudent)];
        // Names the first shared student and the number of all shared ones, for example "x 3". As
        // a suffix it stays out of the sort order.
        suffix = " (" + st.surname + " " + st.name + ", ... x " + std::to_string(shared) + ")";
    }
    // i is the earlier of the two lessons in the store, so the row takes its label and room from
    // that one.
    InsertConflictRow(suffix, x.turnPart, a.room_id, i, j, bits, time);
}

// Collects possible partners of lesson i and leaves the exact test to testPair. Only later lessons
// are taken, so each pair comes up once.
void ConflictChecker::lessonPairs(int i)
{
    const IndexedLesson& x = index_->at(i);
    if (!x.turnPart) return;
    const int n = index_->count();
    std::vector<int>& cand = candidates_;
    cand.clear();
    if (x.regular) {
        const Schedule& a = *x.lesson;
        // Lessons of other weeks or other hours cannot meet this one.
        auto take = [&](std::span<const int> list) {
            // The lists must be ascending by lesson position for this jump past i.
            for (auto it = std::upper_bound(list.begin(), list.end(), i); it != list.end(); ++it) {
                const int j = *it;
                // The same partner may turn up by room, tutor and group. Writing i as the stamp
                // marks it as taken for this lesson only, so nothing has to be cleared between
                // lessons.
                if (stamp_[static_cast<size_t>(j)] == i) continue;
                const Schedule& b = *index_->at(j).lesson;
                if (b.start >= a.start + a.duration || a.start >= b.start + b.duration) continue;
                if (index_->toWeek(j) < a.fromWeek || index_->fromWeek(j) > a.toWeek) continue;
                stamp_[static_cast<size_t>(j)] = i;
                cand.push_back(j);
            }
        };
        if (options_.findStudents) {
            // Students may join any two lessons of the same time.
            for (int s = a.start; s < a.start + a.duration; ++s) take(index_->covering(a.day, s));
        } else {
            // Only lessons that share the room, a tutor or groups meet.
            take(index_->inRoom(a.room_id, a.day));
            for (int t : *x.tutors) take(index_->ofTutor(t, a.day));
            const std::vector<int>& groups = options_.groupTree ? index_->forbiddenOfTurnPart(x.turnPart) : *x.groups;
            for (int g : groups) take(index_->ofGroup(g, a.day));
        }
        // Irregular lessons are added without the hour and week filter; testPair sorts out the
        // ones that do not meet.
        for (int j : index_->irregular())
            if (j > i) cand.push_back(j);
        // Rows of equal label keep the order in which they are found, so partners are tested in
        // store order whichever list supplied them.
        std::sort(cand.begin(), cand.end());
    } else {
        // For an irregular lesson no list lookup is tried; each later lesson goes to testPair.
        for (int j = i + 1; j < n; ++j) cand.push_back(j);
    }
    for (int j : cand) testPair(i, j);
}

// Compares, turn part by turn part and week by week, the lessons placed on each day with the hours
// the turn prescribes. A turn part gets at most one row, with its wrong weeks gathered in the time
// column.
void ConflictChecker::wrongDistribution()
{
    const Map<Course>& courses = P().courseMap;
    int pos = 0;
    struct Entry {
        int from, to;
        std::vector<float> blocks;
        int pieces = 0;
    };
    std::vector<Entry> entries;
    for (const Course* c : courses) {
        ++pos;
        if (options_.debugLog)
            qmzDebugLog("    Check '%s' with id %d for wrong distribution (%d / %d)", c->name.c_str(), c->id, pos,
                        courses.count());
        for (const CoursePart* cp : c->courseParts)
            for (const Turn* turn : cp->turns) {
                if (turn->turnParts.empty()) continue;
                bool anyLessons = false;
                // A turn without lessons in any of its turn parts is merely unplaced and is not
                // reported.
                for (const TurnPart* tp : turn->turnParts) anyLessons = anyLessons || !index_->ofTurnPart(tp->id).empty();
                if (!anyLessons) continue;
                // The turn's entries read once: the weeks they hold hours in
                // (as DurationContainsWeek has them) and their pieces.
                std::array<bool, LAST_WEEK + 1> contains{};
                entries.clear();
                for (const DurationEntry& e : turn->durations.items) {
                    if (e.hasText && !e.text.empty() && parseDurationString(e.text) != 0.0f)
                        for (int w = std::max(e.fromWeek, 0); w <= std::min(e.toWeek, LAST_WEEK); ++w)
                            contains[static_cast<size_t>(w)] = true;
                    // An entry with its weeks reversed covers no week, so it gives nothing to
                    // compare.
                    if (e.fromWeek > e.toWeek) continue;
                    // Cut to the weeks that have flags, because `wrong` and `contains` are sized
                    // by LAST_WEEK.
                    Entry x{std::max(e.fromWeek, 0), std::min(e.toWeek, LAST_WEEK), {}, 0};
                    x.blocks = analizeDurationString(e.text, &x.pieces);
                    entries.push_back(std::move(x));
                }
                for (const TurnPart* tp : turn->turnParts) {
                    const std::vector<int>& mine = index_->ofTurnPart(tp->id);
                    if (mine.empty()) continue;
                    std::array<bool, LAST_WEEK + 1> wrong{};
                    // The first lesson found in a checked week; the row points to it so that go-to
                    // has a lesson to open.
                    int first = -1;
                    for (const Entry& e : entries) {
                        for (int w = e.from; w <= e.to; ++w) {
                            int totals[7] = {0, 0, 0, 0, 0, 0, 0};
                            bool any = false;
                            for (int k : mine) {
                                const Schedule& s = *index_->at(k).lesson;
                                if (s.fromWeek > w || s.toWeek < w) continue;
                                if (s.day >= 0 && s.day < 7) totals[s.day] += s.duration;
                                any = true;
                                if (first == -1) first = k;
                            }
                            // Judged only in weeks where the turn part has a lesson, so a week
                            // left empty is not wrong. When entries overlap, failing one of them
                            // is enough to mark the week.
                            if (any && !SchMatchesBlocks(e.blocks, e.pieces, totals, turn->no_pauses))
                                wrong[static_cast<size_t>(w)] = true;
                        }
                    }
                    // Second way to be wrong: a lesson stands in a week for which the turn holds
                    // no hours.
                    for (int k : mine) {
                        const Schedule& s = *index_->at(k).lesson;
                        const int from = std::max(s.fromWeek, 0), to = std::min(s.toWeek, LAST_WEEK);
                        for (int w = from; w <= to; ++w)
                            if (!contains[static_cast<size_t>(w)]) {
                                wrong[static_cast<size_t>(w)] = true;
                                if (first == -1) first = k;
                            }
                    }
                    std::vector<int> weeks;
                    for (int w = 0; w <= LAST_WEEK; ++w)
                        if (wrong[static_cast<size_t>(w)]) weeks.push_back(w);
                    // A wrong week implies that some lesson was seen in it or in an earlier step,
                    // so `first` is a valid position here. It stands on both sides of the row.
                    if (!weeks.empty())
                        InsertConflictRow("", tp, -1, first, first, CONFLICT_WRONG_DISTRIBUTION, ConflictWeekRuns(weeks));
                }
            }
    }
}

// Runs the check from scratch: student lists, lesson index, labels and web reservations are
// prepared first, since the passes after them read these members. `progress` may be null. Returns
// the number of rows, which may be partial if the user stopped the check.
int ConflictChecker::fill(const ConflictOptions& options, ConflictsProgress* progress)
{
    options_ = options;
    progress_ = progress;
    progressLoaded_ = false;
    list_.clear();
    // The student lists are keyed by turn part address and the shared counts by turn part id, so
    // both are dropped before the model is read again.
    students_.clear();
    sharedStudents_.clear();
    web_.clear();
    webByTutor_.clear();
    // Without a progress object the check always runs to its end.
    auto going = [&] { return !progress_ || progress_->keepGoing(); };

    if (options_.debugLog) qmzDebugLog("    Preparation of buffer data started...");
    if (options_.findStudents) {
        if (options_.debugLog) qmzDebugLog("    Preparation of student temp data started...");
        prepareStudentLists();
        if (options_.debugLog) qmzDebugLog("    Preparation of student temp data finished...");
    }
    // The rows hold positions in this array, so they describe the lessons only as long as the
    // store keeps its order.
    index_ = std::make_unique<LessonIndex>(P().scheduleArray);
    // The labels of the last fill stay while nothing they show changed.
    const uint64_t labels = labelsFingerprint(index_->treeFingerprint());
    if (labels != labelsFingerprint_) {
        // Both go together: labelOf_ holds positions in labels_.
        labels_.clear();
        labelOf_.clear();
        labelsFingerprint_ = labels;
    }
    // Must be done per fill: -1 matches no lesson, whereas stamps of the last fill would make
    // lessonPairs skip partners.
    stamp_.assign(static_cast<size_t>(index_->count()), -1);
    for (const Reservation* r : P().reservationMap)
        if (isWeb(r)) {
            int pos = static_cast<int>(web_.size());
            // Lists in webByTutor_ hold positions in web_, so web_ must not be reordered after
            // this loop.
            web_.push_back(r);
            std::vector<int> tutors = SortedIds(r->tutors);
            for (int t : tutors) webByTutor_[t].push_back(pos);
        }
    if (options_.debugLog) qmzDebugLog("    Preparation of buffer data finished...");

    const AdvancedSettings& adv = settings().advanced;
    if (options_.findWebReservations && adv.FindConflictsReservationReservation) reservationPairs();

    const int n = index_->count();
    // Stopping ends the loop but keeps the rows found so far.
    for (int i = 0; i < n && going(); ++i) {
        if (progressLoaded_) progress_->update(i, n, list_.count());
        if (options_.findWebReservations && adv.FindConflictsScheduleReservation) lessonAgainstWeb(i);
        if (options_.debugLog) qmzDebugLog("        Num of checked schedules %d / %d", i, n);
        if (going()) lessonPairs(i);
    }
    if (options_.debugLog) qmzDebugLog("    Check for overlaps finished");
    // A check for one merge looks only at its overlaps, so the distribution pass is left out, as
    // it is after a stop.
    if (options_.mergeId <= 0 && going()) wrongDistribution();
    if (progressLoaded_) progress_->unload();
    // The progress object belongs to the caller, so the pointer is not kept beyond the call.
    progress_ = nullptr;
    return list_.count();
}

// ---------------------------------------------------------------------------
// Go-to

namespace {

// The first common week in which neither lesson is hidden as disabled.
int firstWeekShowingBoth(const Schedule& a, const Schedule& b)
{
    const int from = std::max(a.fromWeek, b.fromWeek), to = std::min(a.toWeek, b.toWeek);
    // Disabled weeks are visible unless HIDE_DISABLED is set, so the first common week will do.
    if (!(settings().displayFlags & HIDE_DISABLED)) return from;
    auto disabled = [](const Schedule& l, int w) {
        return w >= 0 && static_cast<size_t>(w) < l.week_flags.size() && l.week_flags[static_cast<size_t>(w)] == 'D';
    };
    for (int w = from; w <= to; ++w)
        if (!disabled(a, w) && !disabled(b, w)) return w;
    // No common week shows both lessons; the first common one is still the best place to go.
    return from;
}

// The group view of `id` may not draw both lessons (the other divisions of
// the groups above count for the conflict, not always for the view): then
// the nearest group above it that draws both, else `id`.
int groupShowingBoth(int id, const TurnPart* a, const TurnPart* b)
{
    auto both = [&](int g) { return ShouldGroupDisplay(&a->groups, g) && ShouldGroupDisplay(&b->groups, g); };
    std::vector<int> seen;
    // Climbs through the parents until one shows both lessons; parent_id 0 ends the way up.
    for (const Group* g = GetGroupById(id); g; g = g->parent_id ? GetGroupById(g->parent_id) : nullptr) {
        if (std::find(seen.begin(), seen.end(), g->id) != seen.end()) break;  // a looping tree
        seen.push_back(g->id);
        if (both(g->id)) return g->id;
    }
    return id;
}

}  // namespace

// Turns a row into the view to open. When a row carries several kinds the first in this order
// wins: web, distribution, room, tutor, group, students. The view number goes with the id that is
// set: 0 room, 1 tutor, 2 group, 3 course, 4 student.
ConflictTarget ConflictChecker::target(int rowIndex) const
{
    ConflictTarget t;
    if (rowIndex < 0 || rowIndex >= list_.count()) return t;
    const ConflictRow& row = list_.rows()[static_cast<size_t>(rowIndex)];
    auto& lessons = P().scheduleArray;
    const int n = static_cast<int>(lessons.size());

    if (row.bits & CONFLICT_WEB) {
        // Reservation rows keep no room id, so the room is found again by the name shown in the
        // row.
        if (const Room* r = findRoomByName(row.room)) t.roomId = r->id;
        t.week = leadingNumber(row.time);
        t.view = 0;
        return t;
    }
    // The lesson store may have shrunk since the last fill; a position outside it gives a target
    // without a lesson.
    if (row.first < 0 || row.first >= n || row.second < 0 || row.second >= n) {
        qmzLog(LOG_MAJOR, "No way!");
        return t;
    }
    const Schedule& l1 = lessons[static_cast<size_t>(row.first)];
    const Schedule& l2 = lessons[static_cast<size_t>(row.second)];
    // Distribution rows have their wrong weeks as time text, so "3-5, 8" leads to week 3. The
    // other rows need a week in which both lessons can be seen.
    t.week = (row.bits & CONFLICT_WRONG_DISTRIBUTION) ? leadingNumber(row.time) : firstWeekShowingBoth(l1, l2);
    t.lessonIndex = row.first;
    t.day = l1.day;
    // The later of the two starts is where the overlap begins.
    t.slot = std::max(l1.start, l2.start);
    const TurnPart* tp1 = getTurnPartByCourseAndId(l1.course_id, l1.turn_part_id);
    const TurnPart* tp2 = getTurnPartByCourseAndId(l2.course_id, l2.turn_part_id);

    if (row.bits & CONFLICT_WRONG_DISTRIBUTION) {
        t.view = 3;
        t.courseId = l1.course_id;
        if (const Course* c = getCourseById(l1.course_id); c && c->branches.count())
            if (const Branch* b = getBranchById(c->branches[0])) {
                // A course may have several branches; the first one decides which program and year
                // are shown.
                t.branchId = b->id;
                t.programId = b->program_id;
                t.year = b->year;
            }
        return t;
    }
    if (row.bits & CONFLICT_ROOM) {
        t.view = 0;
        t.roomId = l1.room_id;
        return t;
    }
    // If the lessons no longer share a tutor since the fill, the row's next kind is tried instead.
    if (row.bits & CONFLICT_TUTOR) {
        if (tp1 && tp2)
            for (int id : tp1->turn->tutors)
                if (IntListContains(&tp2->turn->tutors, id)) {
                    t.view = 1;
                    t.tutorId = id;
                    return t;
                }
    }
    if (row.bits & CONFLICT_GROUP) {
        if (tp1 && tp2) {
            // Looks from the second lesson's side, so that the group picked is one of the first
            // lesson's own.
            IntList forbidden = GetAllForbiddenGroupIds(&P().groupMap, &tp2->groups);
            for (int id : tp1->groups)
                if (IntListContains(&forbidden, id)) {
                    t.view = 2;
                    t.groupId = groupShowingBoth(id, tp1, tp2);
                    if (const Group* g = GetGroupById(t.groupId))
                        if (const Branch* b = getBranchById(g->branch_id)) {
                            t.branchId = b->id;
                            t.programId = b->program_id;
                            t.year = b->year;
                        }
                    return t;
                }
        }
    }
    if (row.bits & CONFLICT_STUDENTS) {
        const std::vector<int>& s1 = studentsOf(tp1);
        const std::vector<int>& s2 = studentsOf(tp2);
        // The students are positions remembered from the last fill, hence the check against the
        // present size of studentArray.
        for (int s : s1)
            if (std::binary_search(s2.begin(), s2.end(), s) && s < static_cast<int>(P().studentArray.size())) {
                const Student& st = P().studentArray[static_cast<size_t>(s)];
                t.view = 4;
                t.studentId = st.id;
                // A student names the branch by code and year; if no branch has both, the target
                // keeps its default branch fields.
                for (const Branch& b : P().branchArray)
                    if (b.code == st.branch_code && b.year == st.year) {
                        t.branchId = b.id;
                        t.programId = b.program_id;
                        t.year = b.year;
                        break;
                    }
                return t;
            }
    }
    qmzLog(LOG_MAJOR, "No way!");
    // None of the row's kinds could be found in the present lessons. Only the lesson is withdrawn;
    // week, day and slot stay set.
    t.lessonIndex = -1;
    return t;
}

// ---------------------------------------------------------------------------
// The screen's registration

namespace {
// Null while no conflicts screen is loaded. The host is not owned here, so the screen has to
// register null before it goes away.
ConflictsScreenHost* screenHost = nullptr;
}

void SetConflictsScreen(ConflictsScreenHost* host) { screenHost = host; }

bool IsConflictsScreenLoaded() { return screenHost != nullptr; }

ConflictChecker& conflictsChecker()
{
    // One checker for the program run, so its rows stay available for go-to and its labels can be
    // used again by the next refresh.
    static ConflictChecker checker;
    return checker;
}

// Does nothing without a screen. The options are read once at the start, and the old rows are
// cleared before the check, since fill() replaces the list that they show.
void RefreshConflictsTable()
{
    ConflictsScreenHost* host = screenHost;
    if (!host) return;
    const ConflictOptions options = host->readOptions();
    if (options.debugLog) qmzDebugLog("Starting confilcts table refresh");
    host->clearRows();
    conflictsChecker().fill(options, host->progress());
    host->showRows(conflictsChecker().list());
    if (options.debugLog) qmzDebugLog("Finished confilcts table refresh");
}
