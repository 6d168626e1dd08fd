/*
 * Reads and rewrites the semicolon-separated result files of an exam project, kept per hall,
 * professor and student and told apart by the "_r_", "_p_" or "_s_" after the prefix.
 * ListExamFiles sorts them into three lists, on which the filter, the proctor editor and the
 * recipient list build. ProctorData loads the proctors of the hall files into memory, where add,
 * remove and makeChief change them; confirm alone writes them back, and notes each proctor's
 * duties in that person's professor file. Its load must come first, since it sets the folder, the
 * prefix and the halls that the other calls work on.
 */
#include "engine/examfiles.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "engine/exams.h"
#include "model/collation.h"
#include "model/log.h"
#include "model/tutor.h"
#include "platform/sys.h"
#include "platform/text.h"

namespace {

// A field ends at ';' or at the line end: "a;b;" and "a;b" both hold two.
std::vector<std::string> fields(const std::string& line)
{
    std::vector<std::string> out;
    size_t pos = 0;
    for (;;) {
        const size_t semi = line.find(';', pos);
        out.push_back(line.substr(pos, semi == std::string::npos ? std::string::npos : semi - pos));
        if (semi == std::string::npos) break;
        pos = semi + 1;
        // A final ';' ends the last field and opens no new one. The first field is pushed before
        // any exit, so even an empty line gives one empty field and callers may read element 0
        // unchecked.
        if (pos == line.size()) break;
    }
    return out;
}

std::string trimmed(const std::string& s)
{
    const size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    const size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// The part of a result file's name between "<prefix>_x_" and ".csv".
std::string namePart(const std::string& name, const std::string& prefix)
{
    // The 3 covers the kind mark such as "_r_" and the 4 below covers ".csv": with prefix "ab",
    // "ab_r_X.csv" has 10 characters and start 5, which leaves 10 - 5 - 4 = 1, "X". Only the
    // prefix's length counts, so upper-cased names work too.
    const size_t start = prefix.size() + 3;
    if (name.size() < start + 4) return {};
    return name.substr(start, name.size() - start - 4);
}

// Lets a filter match a name in either order: "Jane Doe" becomes "Doe Jane", and "Anna Maria Doe"
// becomes "Maria Doe Anna". Text without a blank comes back as it is.
std::string swapAtFirstBlank(const std::string& text)
{
    const size_t blank = text.find(' ');
    if (blank == std::string::npos) return text;
    return text.substr(blank + 1) + " " + text.substr(0, blank);
}

// The hall and period label of a hall file's name part "<hall>_<date>(<period>)".
void splitHallPart(const std::string& part, std::string* hall, std::string* label)
{
    const size_t paren = part.find('(');
    // The last '_' before the bracket separates the two, so a hall name may hold underscores
    // itself: "A_B_3(1)" gives the hall "A_B" and the label "3(1)". With no '_' the whole part is
    // the hall and the label is empty.
    const size_t sep = part.rfind('_', paren == std::string::npos ? std::string::npos : paren);
    if (sep == std::string::npos) {
        *hall = part;
        label->clear();
        return;
    }
    *hall = part.substr(0, sep);
    const size_t close = paren == std::string::npos ? std::string::npos : part.find(')', paren);
    *label = part.substr(sep + 1, close == std::string::npos ? std::string::npos : close - sep);
}

// The e-mail line of a professor or student file: its first line without ';'.
std::string mailLine(const std::vector<std::string>& ls)
{
    for (const std::string& l : ls)
        if (l.find(';') == std::string::npos) return trimmed(l);
    return {};
}

// Replaces a file through writeFileAtomic. On failure it logs the reason and puts the path in
// failed, if given; on success failed keeps its old value.
bool writeWhole(const std::string& path, const std::string& text, std::string* failed)
{
    std::string error;
    if (vt::sys::writeFileAtomic(path, text, false, &error)) return true;
    qmzLog(LOG_WARNING, "Exam planner: %s cannot be written (%s)", path.c_str(), error.c_str());
    if (failed) *failed = path;
    return false;
}

}  // namespace

ExamFileLists ListExamFiles(const std::string& folder, const std::string& prefix)
{
    ExamFileLists lists;
    if (!IsValidExamPrefix(prefix)) return lists;
    for (const std::string& path : ExamProjectFiles(folder, prefix)) {
        ExamListedFile f;
        f.path = path;
        f.name = vt::text::pathToText(std::filesystem::path(path).filename().string());
        f.upper = CustStrUpper(f.name);
        // The kind is read right after the prefix, and a file with another mark goes into none of
        // the lists.
        const std::string kind = f.name.substr(prefix.size(), 3);
        if (kind == "_r_") lists.halls.push_back(std::move(f));
        else if (kind == "_p_") lists.professors.push_back(std::move(f));
        else if (kind == "_s_") lists.students.push_back(std::move(f));
    }
    // Sorting by name fixes the order in which loadProctorsData meets the halls and their periods,
    // and so the indexes that slot takes.
    auto byName = [](const ExamListedFile& a, const ExamListedFile& b) { return a.name < b.name; };
    std::sort(lists.halls.begin(), lists.halls.end(), byName);
    std::sort(lists.professors.begin(), lists.professors.end(), byName);
    std::sort(lists.students.begin(), lists.students.end(), byName);
    return lists;
}

// Case is ignored by comparing upper-cased text on both sides. The result holds pointers into
// lists, so lists must outlive it and stay unchanged. An empty filter is found in every name and
// therefore lets all professors and students through; halls must also contain the period label.
ExamFilterMatch FilterExamFiles(const ExamFileLists& lists, const std::string& prefix, const std::string& filter,
                                const std::string& periodLabel)
{
    ExamFilterMatch m;
    const std::string f = CustStrUpper(trimmed(filter));
    const std::string label = CustStrUpper(periodLabel);
    for (const ExamListedFile& h : lists.halls) {
        const std::string part = namePart(h.upper, prefix);
        if (part.find(f) != std::string::npos && part.find(label) != std::string::npos) m.halls.push_back(&h);
    }
    for (const ExamListedFile& p : lists.professors) {
        const std::string part = namePart(p.upper, prefix);
        if (part.find(f) != std::string::npos || swapAtFirstBlank(part).find(f) != std::string::npos)
            m.professors.push_back(&p);
    }
    for (const ExamListedFile& s : lists.students) {
        const std::string part = namePart(s.upper, prefix);
        // "JANE DOE (123)" splits into the name "JANE DOE" and the number "123". Without a bracket
        // paren is npos, and substr then takes the whole part as the name.
        const size_t paren = part.rfind(" (");
        const std::string name = part.substr(0, paren);
        std::string enrol;
        const size_t open = part.rfind('('), close = part.rfind(')');
        if (open != std::string::npos && close != std::string::npos && close > open)
            enrol = part.substr(open + 1, close - open - 1);
        const bool byName = name.find(f) != std::string::npos || swapAtFirstBlank(name).find(f) != std::string::npos;
        // Equal length plus find means equality: "12" does not match the number "123", though
        // parts of a name do match. The test for an empty filter keeps it from matching an empty
        // number.
        const bool byNumber = !f.empty() && enrol.size() == f.size() && enrol.find(f) != std::string::npos;
        if (byName || byNumber) m.students.push_back(&s);
    }
    return m;
}

std::string ExamCountLabel(const std::string& label, int count)
{
    std::string base = label;
    const size_t open = base.rfind(" (");
    // Drops an earlier count so that repeated calls do not pile up: "Halls (3)" with 5 gives
    // "Halls (5)". Only a bracket at the very end is taken off.
    if (open != std::string::npos && !base.empty() && base.back() == ')') base.erase(open);
    return base + " (" + std::to_string(count) + ")";
}

std::string ExamTableTitle(const std::string& title, const std::string& note)
{
    std::string base = title;
    // Cuts at the first " (", unlike ExamCountLabel, so everything from there on goes before the
    // new note is added; an empty note just removes the old one.
    const size_t open = base.find(" (");
    if (open != std::string::npos) base.erase(open);
    return note.empty() ? base : base + " (" + note + ")";
}

// Returns false with the table untouched when the file cannot be read. An empty grid still counts
// as success and gives an empty table.
bool ReadExamTable(const std::string& path, bool rowLabels, ExamTable* table)
{
    const std::optional<std::string> text = vt::sys::readFile(path);
    if (!text) return false;
    *table = ExamTable{};
    std::vector<std::vector<std::string>> grid;
    size_t width = 0;
    for (const std::string& l : ExamFileLines(*text)) {
        std::vector<std::string> f = fields(l);
        for (std::string& x : f) x = trimmed(x);
        if (rowLabels && !f.empty()) {
            table->rowLabels.push_back(f.front());
            f.erase(f.begin());
        }
        width = std::max(width, f.size());
        grid.push_back(std::move(f));
    }
    // Short rows are filled with empty cells up to the widest one, so each row has as many cells
    // as the header and can be indexed by column.
    for (auto& row : grid) row.resize(width);
    if (!grid.empty()) {
        table->columns = grid.front();
        table->rows.assign(grid.begin() + 1, grid.end());
        // The first label belongs to the header line, which went to columns. Without it,
        // rowLabels[i] belongs to rows[i].
        if (rowLabels) table->rowLabels.erase(table->rowLabels.begin());
    }
    return true;
}

// ---- proctors ---------------------------------------------------------------

std::string ProctorName(const std::string& entry)
{
    // Entries carry marks in their text: a leading '>' for a supervisor and a trailing "(*)" for
    // the chief. ">Jane Doe(*)" gives "Jane Doe".
    std::string n = entry;
    if (!n.empty() && n.front() == '>') n.erase(0, 1);
    if (n.size() >= 3 && n.compare(n.size() - 3, 3, "(*)") == 0) n.erase(n.size() - 3);
    return trimmed(n);
}

void ProctorData::loadProctorsData(const std::string& folder, const std::string& prefix)
{
    folder_ = folder;
    prefix_ = prefix;
    halls_.clear();
    for (const ExamListedFile& f : ListExamFiles(folder, prefix).halls) {
        std::string hall, label;
        splitHallPart(namePart(f.name, prefix), &hall, &label);
        auto it = std::find_if(halls_.begin(), halls_.end(), [&](const ProctorHall& h) { return h.name == hall; });
        if (it == halls_.end()) it = halls_.insert(halls_.end(), ProctorHall{hall, {}});
        ProctorSlot slot{label, f.path, {}};
        if (const auto text = vt::sys::readFile(f.path))
            for (const std::string& l : ExamFileLines(*text)) {
                const std::vector<std::string> fs = fields(l);
                const std::string second = fs.size() >= 2 ? fs[1] : std::string();
                // 'P' is tested first, so a first field holding both letters counts as a
                // supervisor. Lines with neither letter are left out here; confirm copies them
                // from the file.
                if (fs[0].find('P') != std::string::npos) slot.entries.push_back(">" + second);
                else if (fs[0].find('A') != std::string::npos) slot.entries.push_back(second);
            }
        // The period is added even when its file could not be read; it then has no entries.
        it->periods.push_back(std::move(slot));
    }
}

// Turns indexes into an entry of halls_, or nullptr when either is out of range. The pointer is
// good only until the next loadProctorsData, which clears halls_.
ProctorSlot* ProctorData::slot(int hall, int period)
{
    if (hall < 0 || static_cast<size_t>(hall) >= halls_.size()) return nullptr;
    auto& periods = halls_[static_cast<size_t>(hall)].periods;
    if (period < 0 || static_cast<size_t>(period) >= periods.size()) return nullptr;
    return &periods[static_cast<size_t>(period)];
}

bool ProctorData::add(int hall, int period, const std::string& name)
{
    ProctorSlot* s = slot(hall, period);
    if (!s || trimmed(name).empty()) return false;
    s->entries.push_back(trimmed(name));
    return true;
}

ProctorData::DeleteResult ProctorData::remove(int hall, int period, int entry)
{
    ProctorSlot* s = slot(hall, period);
    if (!s || entry < 0 || static_cast<size_t>(entry) >= s->entries.size()) return DeleteResult::NoEntry;
    // A supervisor's entry is refused here, so only proctors can be taken out.
    if (!s->entries[static_cast<size_t>(entry)].empty() && s->entries[static_cast<size_t>(entry)].front() == '>')
        return DeleteResult::Supervisor;
    s->entries.erase(s->entries.begin() + entry);
    return DeleteResult::Deleted;
}

bool ProctorData::makeChief(int hall, int period, int entry)
{
    ProctorSlot* s = slot(hall, period);
    if (!s || entry < 0 || static_cast<size_t>(entry) >= s->entries.size()) return false;
    // The mark is first taken from all entries, so one period has at most one chief. The index was
    // checked before this, so a bad one leaves the present chief in place.
    for (std::string& e : s->entries)
        if (e.size() >= 3 && e.compare(e.size() - 3, 3, "(*)") == 0) e.erase(e.size() - 3);
    s->entries[static_cast<size_t>(entry)] += "(*)";
    return true;
}

// Works in three steps whose order matters: the hall files are rewritten while noted fills up,
// then existing professor files are updated from it, then files are made for people who have none.
// It stops at the first failure, with the path in failedPath; files written before that stay
// written.
bool ProctorData::confirm(std::string* failedPath)
{
    // person (file name part) -> display name and noted lines
    struct Noted {
        std::string name;
        std::string lines;
    };
    std::map<std::string, Noted> noted;
    for (const ProctorHall& h : halls_)
        for (const ProctorSlot& s : h.periods) {
            const auto text = vt::sys::readFile(s.path);
            if (!text) {
                if (failedPath) *failedPath = s.path;
                return false;
            }
            std::string out;
            for (const std::string& l : ExamFileLines(*text)) {
                const std::vector<std::string> fs = fields(l);
                // Old proctor lines are dropped and written anew from memory, by the same letters
                // loadProctorsData looks for; everything else in the file is kept.
                if (fs[0].find('P') != std::string::npos || fs[0].find('A') != std::string::npos) continue;
                out += l + "\n";
            }
            int n = 0;
            for (const std::string& e : s.entries) {
                const bool professor = !e.empty() && e.front() == '>';
                // Numbering restarts in each period and runs over both kinds: ">Smith" and
                // "Jones(*)" become "1.P;Smith" and "2.A;Jones(*)". The '>' is not written, as the
                // 'P' stands for it.
                out += std::to_string(++n) + (professor ? ".P;" : ".A;") + (professor ? e.substr(1) : e) + "\n";
                if (professor) continue;
                const bool chief = e.size() >= 3 && e.compare(e.size() - 3, 3, "(*)") == 0;
                const std::string name = ProctorName(e);
                // The key is the name in its file name form, so that it can be compared with
                // namePart of a professor file below. Duties from several halls and periods gather
                // under one key.
                Noted& x = noted[ExamFileNamePart(name)];
                x.name = name;
                x.lines += std::string(chief ? "Chief proctor: " : "Proctor: ") + h.name + ", " + s.label + "\n";
            }
            if (!writeWhole(s.path, out, failedPath)) return false;
        }

    std::set<std::string> hasFile;
    for (const ExamListedFile& f : ListExamFiles(folder_, prefix_).professors) {
        const std::string person = namePart(f.name, prefix_);
        const auto text = vt::sys::readFile(f.path);
        if (!text) {
            if (failedPath) *failedPath = f.path;
            return false;
        }
        const std::vector<std::string> ls = ExamFileLines(*text);
        auto it = noted.find(person);
        if (ls.empty() || ls.front().find(';') == std::string::npos) {
            // A file of proctor lines only: made again below, or gone.
            if (it == noted.end() && !vt::sys::removeFileIfExists(f.path)) {
                if (failedPath) *failedPath = f.path;
                return false;
            }
            continue;
        }
        std::string out;
        for (size_t i = 0; i < ls.size(); ++i) {
            out += ls[i] + "\n";
            // The first line without ';' after the table is the e-mail line, and copying ends with
            // it. Proctor lines from an earlier confirm come after it and are thereby dropped, so
            // they do not double.
            if (i > 0 && ls[i].find(';') == std::string::npos) break;
        }
        if (it != noted.end()) out += it->second.lines;
        hasFile.insert(person);
        if (!writeWhole(f.path, out, failedPath)) return false;
    }
    for (const auto& [person, x] : noted) {
        // People whose file has a table got their lines above; writing here would replace that
        // table.
        if (hasFile.count(person)) continue;
        const Tutor* t = findTutorByFullName(x.name);
        // The fallback text has no '@', so ListExamRecipients passes over such a file until an
        // address is known.
        const std::string mail = t && !t->email.empty() ? t->email : std::string("Unknown email");
        const std::string path = (folder_.empty() || folder_.back() == '/' ? folder_ : folder_ + "/") +
                                 vt::text::textToPath(prefix_ + "_p_" + person + ".csv");
        if (!writeWhole(path, mail + "\n" + x.lines, failedPath)) return false;
    }
    return true;
}

// ---- e-mail -------------------------------------------------------------------

ExamRecipients ListExamRecipients(const std::string& folder, const std::string& prefix)
{
    ExamRecipients r;
    const ExamFileLists lists = ListExamFiles(folder, prefix);
    auto add = [&](const ExamListedFile& f, bool student, std::vector<ExamRecipient>& out) {
        const auto text = vt::sys::readFile(f.path);
        if (!text) return;
        const std::string address = mailLine(ExamFileLines(*text));
        // Unreadable files and those without an '@' in the e-mail line are left out silently, so
        // the lists may be shorter than those of ListExamFiles.
        if (address.find('@') == std::string::npos) return;
        std::string label = namePart(f.name, prefix);
        // Removes the bracket from the end of a student's label; with none, rfind gives npos and
        // the label stays whole.
        if (student) label = label.substr(0, label.rfind(" ("));
        out.push_back({label, address, f.path});
    };
    for (const ExamListedFile& f : lists.professors) add(f, false, r.professors);
    for (const ExamListedFile& f : lists.students) add(f, true, r.students);
    return r;
}

std::string ExamMailAttachmentPath(const std::string& folder)
{
    // An empty folder gives the bare file name, and a folder already ending in '/' gets no second
    // one.
    return (folder.empty() || folder.back() == '/' ? folder : folder + "/") + "Final exams.csv";
}
