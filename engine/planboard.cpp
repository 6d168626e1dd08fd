/*
 * Lays one week out as text, hands it to an external program and applies what comes back to the
 * lessons. PrepareFennoWeek builds the FennoWeek that the later steps share; PrepareFennoTable
 * prints it, ReadFennoResult changes its records, and WriteFennoBack copies those into the
 * project's lessons. The record index is the key on both sides, so records and tutorOrder must
 * stay as they are between writing and reading. FennoTable runs these steps in order and touches
 * no lesson until the program has ended well and its output has been read.
 */
#include "engine/planboard.h"

#include <algorithm>
#include <charconv>

#include "engine/gensources.h"
#include "engine/weekcommands.h"
#include "model/blocked_years.h"
#include "model/collation.h"
#include "model/group.h"
#include "model/log.h"
#include "model/project.h"
#include "model/room.h"
#include "model/schedule.h"
#include "model/services.h"
#include "model/settings.h"
#include "model/tutor.h"
#include "platform/sys.h"
#include "platform/text.h"
#include "project/configini.h"

namespace {

constexpr int kDefaultTimeoutSeconds = 28800;

// Compares tutor ids rather than positions, so two positions that carry the same id count as the
// same tutor. tutorPos must be a valid position; the positions inside the record are
// range-checked.
bool listsTutor(const FennoWeek& w, const OptSrc& r, int tutorPos)
{
    const int id = w.data.tutors[static_cast<size_t>(tutorPos)].id;
    for (int p : r.tutors)
        if (p >= 0 && static_cast<size_t>(p) < w.data.tutors.size() && w.data.tutors[static_cast<size_t>(p)].id == id)
            return true;
    return false;
}

// Positions out of range and groups no longer in the model are left out without a gap. The
// separator is ";" because the comma already divides the fields of the line.
std::string groupNames(const FennoWeek& w, const OptSrc& r)
{
    std::string text;
    for (int p : r.groups) {
        if (p < 0 || static_cast<size_t>(p) >= w.data.groups.size()) continue;
        const Group* g = GetGroupById(w.data.groups[static_cast<size_t>(p)].id);
        if (!g) continue;
        if (!text.empty()) text += ";";
        text += g->name;
    }
    return text;
}

// Gives an empty string for a record without a valid room, so the line keeps its comma and its
// number of fields.
std::string roomName(const FennoWeek& w, const OptSrc& r)
{
    if (r.room < 0 || static_cast<size_t>(r.room) >= w.data.rooms.size()) return {};
    const Room* room = getRoomById(w.data.rooms[static_cast<size_t>(r.room)].id);
    return room ? room->name : std::string();
}

// The cells of every tutor: the highest listed record covering each.
std::vector<int> tutorCells(const FennoWeek& w, int tutorPos)
{
    // One flat row of days * slots cells, with -1 for an empty one. With 10 slots, a record on day
    // 2 at start 3 with duration 2 fills cells 2 * 10 + 3 = 23 and 24.
    std::vector<int> cells(static_cast<size_t>(w.days * w.slots), -1);
    for (size_t i = 0; i < w.records.size(); ++i) {
        const OptSrc& r = w.records[i];
        if (!w.listed(static_cast<int>(i)) || !listsTutor(w, r, tutorPos)) continue;
        // Cutting at both ends of the day keeps a record from spilling into the cells of a
        // neighbouring day or past the vector.
        for (int s = std::max(0, r.start); s < r.start + r.duration && s < w.slots; ++s)
            cells[static_cast<size_t>(r.day * w.slots + s)] = static_cast<int>(i);
    }
    return cells;
}

// Accepts a token only if the whole of it is a number. Blanks, the "\r" of a Windows line end and
// a leading "+" are stripped first because std::from_chars takes none of them. For "12x" it
// returns false although *value already holds 12, so callers must reset the value themselves.
bool readInt(std::string_view token, int* value)
{
    while (!token.empty() && (token.front() == ' ' || token.front() == '\t')) token.remove_prefix(1);
    while (!token.empty() && (token.back() == ' ' || token.back() == '\t' || token.back() == '\r')) token.remove_suffix(1);
    if (token.empty()) return false;
    if (token.front() == '+') token.remove_prefix(1);
    auto r = std::from_chars(token.data(), token.data() + token.size(), *value);
    return r.ec == std::errc() && r.ptr == token.data() + token.size();
}

}  // namespace

// Takes any int, also one read straight from a file: an index outside the records is simply not
// listed. A true result therefore also means that the index can be used on records.
bool FennoWeek::listed(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= records.size()) return false;
    const OptSrc& r = records[static_cast<size_t>(index)];
    return (r.state == 1 || r.state == 2) && r.day >= 0 && r.day < days;
}

std::vector<int> FennoTutorOrder(const GenData& data)
{
    const auto& tutors = data.tutors;
    std::vector<int> order(tutors.size());
    // rec is indexed by position in data.tutors and is not swapped along with order, so surname()
    // must be given a position, not a place in the order.
    std::vector<const Tutor*> rec(tutors.size());
    for (size_t i = 0; i < tutors.size(); ++i) {
        order[i] = static_cast<int>(i);
        rec[i] = getTutorById(tutors[i].id);
    }
    auto surname = [&](int pos) { return rec[static_cast<size_t>(pos)] ? rec[static_cast<size_t>(pos)]->surname : std::string(); };
    // Surnames C, A, B at positions 0, 1, 2 go from 0,1,2 to 1,0,2 and end as 1,2,0. A tutor
    // missing from the model is compared with an empty surname.
    for (size_t i = 0; i < order.size(); ++i)
        for (size_t j = i + 1; j < order.size(); ++j)
            if (CustStrCmp(surname(order[j]), surname(order[i])) < 0) std::swap(order[i], order[j]);
    return order;
}

FennoWeek PrepareFennoWeek(int week)
{
    FennoWeek w;
    GenSourceBuilder builder(nullptr, nullptr, 0);
    builder.prepareGenData();
    std::vector<PlaceholderEntry> placeholders;
    std::vector<int> counters, blocks;
    int count = 0;
    w.records = builder.prepareOptimatizationSourceData(&count, week, placeholders, &counters, &blocks);
    // The records refer to tutors, groups and rooms by position in this data, so both must come
    // from the same builder, and the data is moved out only after the records are built.
    w.data = std::move(builder.data);
    const uint32_t flags = settings().settingsFlags;
    w.saturday = (flags & SHOW_SATURDAYS) != 0;
    // Sundays count only together with Saturdays. Cells are addressed as day * slots, so a Sunday
    // row without a Saturday row would break the numbering; with only the Sunday flag set the week
    // has 5 days.
    w.sunday = w.saturday && (flags & SHOW_SUNDAYS) != 0;
    w.days = 5 + (w.saturday ? 1 : 0) + (w.sunday ? 1 : 0);
    w.slots = std::clamp(P().timeList.count, 0, MAX_TIME_SLOTS);
    w.tutorOrder = FennoTutorOrder(w.data);
    return w;
}

// Writes a header line, a line of slot labels, one line for each record and one for each tutor.
// All records get a line, listed or not, so that the index in a tutor's cells matches the record's
// line.
std::string PrepareFennoTable(const FennoWeek& w, int languageId)
{
    std::string out = std::to_string(languageId) + "," + (w.saturday ? "1" : "0") + "," + (w.sunday ? "1" : "0") +
                      "," + std::to_string(w.slots) + "," + std::to_string(w.records.size()) + "\r\n";
    for (int s = 0; s < w.slots; ++s) {
        if (s) out += ",";
        const char* label = GetStartTime(s);
        std::string t = label ? CutText(label, 5) : std::string();
        // A slot without a label becomes "-" so that the label line still has one filled field per
        // slot.
        out += t.empty() ? std::string("-") : t;
    }
    out += "\r\n";
    for (size_t i = 0; i < w.records.size(); ++i) {
        out += std::to_string(i) + ",";
        if (w.listed(static_cast<int>(i)))
            out += groupNames(w, w.records[i]) + "," + roomName(w, w.records[i]);
        else
            out += "NA,NA";
        out += "\r\n";
    }
    for (int pos : w.tutorOrder) {
        const Tutor* t = getTutorById(w.data.tutors[static_cast<size_t>(pos)].id);
        out += (t ? t->surname : std::string()) + " " + (t ? t->name : std::string()) + ",";
        const std::vector<int> cells = tutorCells(w, pos);
        for (size_t c = 0; c < cells.size(); ++c) {
            if (c) out += ",";
            out += std::to_string(cells[c]);
        }
        out += "\r\n";
    }
    return out;
}

// Matches lines to tutors only by their order, so it needs the same tutorOrder that
// PrepareFennoTable used. It changes the records of w but no lesson. When several runs name one
// record, the last one read decides its place.
FennoReadResult ReadFennoResult(const std::string& text, FennoWeek& w)
{
    FennoReadResult result;
    const size_t cellCount = static_cast<size_t>(w.days * w.slots);
    size_t pos = 0;
    for (int tutorPos : w.tutorOrder) {
        if (pos >= text.size()) break;
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        const std::string_view line(text.data() + pos, end - pos);
        pos = end + 1;
        int previous = -1;
        size_t at = 0;
        // The bound cellCount ignores surplus values on a line. With 0 slots the loop does not
        // run, so the division by w.slots below never meets a zero.
        for (size_t cell = 0; cell < cellCount && at <= line.size(); ++cell) {
            size_t comma = line.find(',', at);
            if (comma == std::string_view::npos) comma = line.size();
            std::string_view token = line.substr(at, comma - at);
            at = comma + 1;
            int v = -1;
            if (!readInt(token, &v)) {
                bool blank = token.find_first_not_of(" \t\r") == std::string_view::npos;
                // A trailing comma, as in "4,4,", leaves one blank token at the end, which is not
                // an error. A blank between two commas does count as unreadable.
                if (blank && comma == line.size()) break;  // the line ends early
                ++result.unreadable;
                // readInt may have stored the leading digits of a bad token. Resetting to -1
                // treats the cell as empty, which also ends the current run.
                v = -1;
            }
            if (v != -1 && v != previous && w.listed(v)) {
                OptSrc& r = w.records[static_cast<size_t>(v)];
                // With 10 slots, cell 23 gives day 23 / 10 = 2 and start 23 % 10 = 3, the reverse
                // of the numbering in tutorCells.
                const int day = static_cast<int>(cell) / w.slots, start = static_cast<int>(cell) % w.slots;
                if (listsTutor(w, r, tutorPos) && start + r.duration <= w.slots && (r.day != day || r.start != start)) {
                    r.day = day;
                    r.start = start;
                    ++result.moved;
                }
            }
            previous = v;
        }
    }
    return result;
}

// Only records of state 2 with a lesson are written, so a record of state 1 that moved in w leaves
// its lesson alone. Lessons are looked up afresh by id, and one that is gone, not editable or
// locked is skipped.
int WriteFennoBack(const FennoWeek& w)
{
    int changed = 0;
    for (size_t i = 0; i < w.records.size(); ++i) {
        const OptSrc& r = w.records[i];
        if (r.state != 2 || !w.listed(static_cast<int>(i)) || r.lessonId == 0) continue;
        Schedule* l = GetScheduleById(r.lessonId);
        if (!l || !IsScheduleEditable(l) || (l->flags & SCHEDULE_FLAG_LOCKED)) continue;
        // A record without a valid room keeps the lesson's present room instead of clearing it.
        const int roomId = r.room >= 0 && static_cast<size_t>(r.room) < w.data.rooms.size()
                               ? w.data.rooms[static_cast<size_t>(r.room)].id
                               : l->room_id;
        if (l->day == r.day && l->start == r.start && l->room_id == roomId) continue;
        l->day = r.day;
        l->start = r.start;
        l->room_id = roomId;
        ++changed;
    }
    return changed;
}

std::string FennoProgram()
{
    const std::string& p = settings().advanced.FennoplanProgram;
    return p.empty() ? std::string("Fennoplan.exe") : p;
}

int FennoTimeoutSeconds()
{
    const int s = settings().advanced.FennoplanTimeout;
    return s > 0 ? s : kDefaultTimeoutSeconds;
}

FennoResult FennoTable(int week)
{
    FennoResult result;
    FennoWeek w = PrepareFennoWeek(week);
    if (w.records.empty()) {
        result.status = FennoStatus::NoRecords;
        return result;
    }
    // The old places are noted before the program runs, since WriteFennoBack overwrites them. They
    // are handed to the undo only if a lesson really moved.
    std::vector<ShuffleUndoEntry> before;
    for (const OptSrc& r : w.records)
        if (r.state == 2 && r.lessonId != 0)
            if (const Schedule* l = GetScheduleById(r.lessonId)) before.push_back({l->id, l->day, l->start, l->room_id});

    const std::string in = vt::sys::dataPath(FENNO_IN_FILE), out = vt::sys::dataPath(FENNO_OUT_FILE);
    // The table is built in the model's CP1250 and converted as a whole. The answer needs no
    // conversion back, as only numbers are read from it.
    const std::string utf8 = vt::text::cp1250ToUtf8(PrepareFennoTable(w, Config().language));
    std::string error;
    if (!vt::sys::writeFileAtomic(in, utf8, false, &error)) {
        result.status = FennoStatus::WriteFailed;
        result.detail = in + ": " + error;
        qmzLog(LOG_WARNING, "Planning board: %s cannot be written (%s)", in.c_str(), error.c_str());
        return result;
    }
    // Removing the old result first means that a file found after the run cannot be left over from
    // an earlier exchange.
    if (!vt::sys::removeFileIfExists(out)) {
        result.status = FennoStatus::WriteFailed;
        result.detail = out;
        qmzLog(LOG_WARNING, "Planning board: the old %s cannot be removed", out.c_str());
        return result;
    }
    vt::sys::RunOptions options;
    options.timeout = std::chrono::seconds(FennoTimeoutSeconds());
    const vt::sys::RunResult run = vt::sys::runProgram({FennoProgram(), in, out}, options);
    switch (run.status) {
    case vt::sys::RunResult::FailedToStart:
        result.status = FennoStatus::StartFailed;
        result.detail = run.error;
        break;
    case vt::sys::RunResult::TimedOut:
        result.status = FennoStatus::TimedOut;
        result.detail = std::to_string(FennoTimeoutSeconds());
        break;
    case vt::sys::RunResult::Signalled:
        result.status = FennoStatus::ProgramFailed;
        result.detail = "signal " + std::to_string(run.exitCode);
        break;
    case vt::sys::RunResult::Exited:
        // Exit code 0 leaves the status at its initial Done, which is what lets the code below go
        // on to the result file.
        if (run.exitCode != 0) {
            result.status = FennoStatus::ProgramFailed;
            result.detail = "exit status " + std::to_string(run.exitCode);
        }
        break;
    }
    if (result.status != FennoStatus::Done) {
        qmzLog(LOG_WARNING, "Planning board: %s did not finish (%s)", FennoProgram().c_str(), result.detail.c_str());
        return result;
    }
    if (!vt::sys::fileExists(out)) {
        result.status = FennoStatus::NoResult;
        return result;
    }
    const std::optional<std::string> text = vt::sys::readFile(out);
    if (!text) {
        result.status = FennoStatus::ReadFailed;
        result.detail = out;
        return result;
    }
    const FennoReadResult read = ReadFennoResult(*text, w);
    result.unreadable = read.unreadable;
    if (read.unreadable > 0)
        qmzLog(LOG_WARNING, "Planning board: %d values of %s are no numbers and were passed over", read.unreadable,
               out.c_str());
    // This is the number of lessons changed, not read.moved, which also counts records that are
    // not written back.
    result.moved = WriteFennoBack(w);
    qmzLog(LOG_INFO, "Planning board: week %d exchanged, %d lessons moved", week, result.moved);
    if (result.moved > 0) {
        SetShuffleUndo(std::move(before));
        NeedToBeSaved(1);
        RefreshWorkspace();
    }
    return result;
}
