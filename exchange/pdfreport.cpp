/*
 * Renders timetable lessons and reservations with libharu, either as tables of rows grouped by
 * weekday or by calendar week, or as a one-page week grid. runReport picks the lessons and
 * reservations of each requested entity, turns them into sorted Row values and lets Report draw
 * them; SavePdfWeekGrid places its boxes itself. Both draw through PdfDoc, which owns the library
 * handle and remembers the first error, so drawing calls go unchecked and save() refuses a damaged
 * document. Report moves down the page through PdfDoc's shared y. The once-per-report warnings use
 * file-wide pointers, so reports must not run in parallel.
 */
#include "exchange/pdfreport.h"

#include <hpdf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <unordered_map>

#include "engine/lessonindex.h"
#include "model/availability.h"
#include "model/calendar.h"
#include "model/collation.h"
#include "model/course.h"
#include "model/group.h"
#include "model/log.h"
#include "model/messages.h"
#include "model/program.h"
#include "model/project.h"
#include "model/room.h"
#include "model/settings.h"
#include "model/tutor.h"
#include "platform/sys.h"
#include "project/langtexts.h"
#include "project/templates.h"

namespace {

// Lengths are PDF points, with the origin at the lower left corner of the page, so moving down
// means subtracting from y.
constexpr float kMargin = 20;
constexpr float kLine = 17;       // height of one text line of a row
constexpr float kBar = 18;        // title bar and column header
// The band's box is kLine high and sits at the bottom of this height, which leaves a gap of 25.5 -
// 17 = 8.5 above it.
constexpr float kBand = 25.5f;    // day or week band with its gap
// Just above this limit a band takes y from 53 to 27.5, still over the bottom margin of 20.
constexpr float kBandBottom = 53; // a band needs this much room below y

bool allCaps() { return (settings().advancedFlags & ADV_ALL_CAPS_REPORTS) != 0; }
std::string caps(std::string text)
{
    if (allCaps()) CustToUpper(text);
    return text;
}

// Within the lesson's range a week counts unless it is flagged 'D' or 'H'. A week that the flag
// string does not cover counts as taking place.
bool takesPlace(const Schedule& s, int week)
{
    if (week < s.fromWeek || week > s.toWeek) return false;
    if (week < 1 || static_cast<size_t>(week) >= s.week_flags.size()) return true;
    const char f = s.week_flags[static_cast<size_t>(week)];
    return f != 'D' && f != 'H';
}

// dayOrder turns a weekday into its display column. A day outside 0 to 6 is clamped and skips that
// mapping.
int columnOfDay(int day) { return day >= 0 && day < 7 ? settings().dayOrder[size_t(day)] : std::clamp(day, 0, 6); }

// The name tables are indexed by display column, not by weekday, so the day goes through
// columnOfDay first. The clamp guards the index against a bad entry in dayOrder.
const std::string& longDayName(int day) { return pdfDayNames[size_t(std::clamp(columnOfDay(day), 0, 6))]; }
const std::string& shortDayName(int day) { return pdfShortDayNames[size_t(std::clamp(columnOfDay(day), 0, 6))]; }

std::string label(const char* text) { return text ? text : "..."; }
// The end is that of the last slot covered: start 4 with duration 3 covers slots 4, 5 and 6 and
// takes the end of slot 6. A duration below 1 counts as 1, and a slot without a time shows as
// "...".
std::string timeRange(int start, int duration)
{
    return label(GetStartTime(start)) + "-" + label(GetEndTime(start + std::max(duration, 1) - 1));
}

const TurnPart* turnPartOf(const Schedule& s) { return getTurnPartByCourseAndId(s.course_id, s.turn_part_id); }

// Branches and programs without a code are logged once per report.
std::set<int>* warnedBranches = nullptr;
// Both pointers are set only while runReport works and lead to sets on its stack.
std::set<int>* warnedPrograms = nullptr;

// insert().second is true only when the id is new to the set. Without a set, when cell texts are
// asked for outside a report, the warning is given each time.
bool firstWarning(std::set<int>* seen, int id) { return !seen || seen->insert(id).second; }

// Joins the names of the course's branches, or with `codes` their codes. A branch without a code
// falls back to its name cut by CutText, and an id that no longer resolves is skipped.
std::string branchTexts(const Course* c, bool codes)
{
    std::string out;
    if (!c) return out;
    for (int id : c->branches) {
        const Branch* b = getBranchById(id);
        if (!b) continue;
        std::string t = b->name;
        if (codes) {
            if (!b->code.empty()) t = b->code;
            else {
                t = CutText(b->name, 100);
                if (firstWarning(warnedBranches, b->id))
                    qmzLog(LOG_WARNING, "Branch '%s' (id=%d) has no code entered. Truncated name will be used instead.",
                           b->name.c_str(), b->id);
            }
        }
        if (!out.empty()) out += ", ";
        out += t;
    }
    return out;
}

// Reaches the programs through the course's branches. Several branches can share a program, so
// each program is listed once: branches of programs 3, 3 and 5 give two texts.
std::string programTexts(const Course* c, bool codes)
{
    std::string out;
    if (!c) return out;
    std::vector<int> seen;
    for (int id : c->branches) {
        const Branch* b = getBranchById(id);
        if (!b || std::find(seen.begin(), seen.end(), b->program_id) != seen.end()) continue;
        // Noted before the lookup, so a program that does not exist is not looked up again for the
        // next branch.
        seen.push_back(b->program_id);
        const Program* p = getProgramById(b->program_id);
        if (!p) continue;
        std::string t = p->name;
        if (codes) {
            if (!p->code.empty()) t = p->code;
            else {
                t = CutText(p->name, 40);
                if (firstWarning(warnedPrograms, p->id))
                    qmzLog(LOG_WARNING,
                           "Program '%s' (id=%d) has no code entered. Truncated name will be used instead.",
                           p->name.c_str(), p->id);
            }
        }
        if (!out.empty()) out += ", ";
        out += t;
    }
    return out;
}

// Joins the notes of the lesson's groups; unknown groups and empty notes leave no stray comma.
std::string groupNotes(const TurnPart* tp)
{
    std::string out;
    if (!tp) return out;
    for (int id : tp->groups) {
        const Group* g = GetGroupById(id);
        if (!g || g->note.empty()) continue;
        if (!out.empty()) out += ",";
        out += g->note;
    }
    return out;
}

// ---- rows

struct Row {
    const Schedule* lesson = nullptr;
    const Reservation* block = nullptr;
    int column = 0;  // day column (sort and band)
    int start = 0;
    int fromWeek = 0;
};

// Orders by day column, then start, then first week. The callers use stable_sort and add lessons
// before reservations, so on a full tie the lesson comes first.
bool rowBefore(const Row& a, const Row& b)
{
    if (a.column != b.column) return a.column < b.column;
    if (a.start != b.start) return a.start < b.start;
    return a.fromWeek < b.fromWeek;
}

Row lessonRow(const Schedule& s) { return Row{&s, nullptr, columnOfDay(s.day), s.start, s.fromWeek}; }

// The row's start is only a sort key; the printed time is taken from the reservation itself.
Row blockRow(const Reservation& r)
{
    Row row{nullptr, &r, columnOfDay(r.fromDay), r.start, r.fromWeek};
    if (settings().advancedFlags & ADV_PDF_COMMENTS_AT_WEEK_END) {
        // The reservation moves to column 6, and its old column goes into the key: column 2 with
        // start 4 becomes column 6 with key 3 * 2 + 4 = 10. The key must be computed before the
        // column is overwritten.
        row.start = 3 * row.column + r.start;
        row.column = 6;
    }
    return row;
}

// Courses have no list in a reservation, so for them, as for an unknown kind, the answer is false.
bool blockNames(const Reservation& r, int kind, int id)
{
    const IntList* list = kind == PDF_ROOMS ? &r.rooms : kind == PDF_TUTORS ? &r.tutors : kind == PDF_GROUPS ? &r.groups : nullptr;
    return list && IntListContains(list, id);
}

bool notesShown(int kind)
{
    return (settings().advancedFlags & ADV_SHOW_COMMENTS_IN_PDF) && kind >= PDF_ROOMS && kind <= PDF_GROUPS;
}

// Which lessons belong to one entity, with what the test needs resolved once.
class Applies {
public:
    // One object serves one entity: the cached answers below hold only for this id.
    Applies(int kind, int id) : kind_(kind), id_(id) {}
    bool operator()(const IndexedLesson& l)
    {
        const Schedule& s = *l.lesson;
        switch (kind_) {
        case PDF_ROOMS: return s.room_id == id_;
        // binary_search needs the index's tutor list in ascending order.
        case PDF_TUTORS: return l.tutors && std::binary_search(l.tutors->begin(), l.tutors->end(), id_);
        case PDF_GROUPS:
            if (!l.turnPart) return false;
            // One related group is enough; the lesson then appears in the report of the requested
            // group.
            for (int g : l.turnPart->groups)
                if (sameTree(g)) return true;
            return false;
        case PDF_COURSES: return s.course_id == id_;
        }
        return false;
    }

private:
    // The same groups come back in many lessons, so the answer of the tree search is kept per
    // group. The cache relies on the group tree not changing while the report is made.
    bool sameTree(int g)
    {
        auto it = tree_.find(g);
        if (it != tree_.end()) return it->second;
        const bool yes = AreGroupsInSameTree(&P().groupMap, g, id_);
        tree_.emplace(g, yes);
        return yes;
    }
    int kind_, id_;
    std::unordered_map<int, bool> tree_;
};

// ---- the document

class PdfDoc {
public:
    // Registers onError with this object's address, so library errors end up in failed_ and
    // error_. If HPDF_New gives nothing, doc_ stays null and usable() tells the caller.
    PdfDoc()
    {
        doc_ = HPDF_New(&PdfDoc::onError, this);
        if (!doc_) return;
        HPDF_SetCompressionMode(doc_, HPDF_COMP_ALL);
        font_ = HPDF_GetFont(doc_, "Helvetica", "CP1250");
    }
    // HPDF_Free releases the pages and the font along with the document, so those handles need no
    // cleanup of their own.
    ~PdfDoc()
    {
        if (doc_) HPDF_Free(doc_);
    }
    // A copy would free the same document twice, and the error callback would still point to the
    // first object.
    PdfDoc(const PdfDoc&) = delete;
    PdfDoc& operator=(const PdfDoc&) = delete;

    bool usable() const { return doc_ && font_ && !failed_; }
    const std::string& error() const { return error_; }
    int pages() const { return pages_; }

    // Adds an A4 page and puts y at its upper margin, about 842 - 20 = 822 in portrait. The new
    // page has no font in the library yet, so fontSize() must be called before a text is measured
    // on it.
    void newPage(bool portrait)
    {
        page_ = HPDF_AddPage(doc_);
        if (!page_) return fail("no page");
        ++pages_;
        HPDF_Page_SetSize(page_, HPDF_PAGE_SIZE_A4, portrait ? HPDF_PAGE_PORTRAIT : HPDF_PAGE_LANDSCAPE);
        width_ = HPDF_Page_GetWidth(page_);
        height_ = HPDF_Page_GetHeight(page_);
        y = height_ - kMargin;
        HPDF_Page_SetLineWidth(page_, 1);
    }

    float width() const { return width_; }
    float height() const { return height_; }
    float usable_width() const { return width_ - 2 * kMargin; }
    // Upper edge of the next thing to draw. The drawing methods of this class leave it alone;
    // Report lowers it after each bar, band or row.
    float y = 0;

    // The size is also remembered, since text() sets the font again for each output.
    void fontSize(float size)
    {
        size_ = size;
        if (page_) HPDF_Page_SetFontAndSize(page_, font_, size);
    }
    // Measures with the font set on the current page, so the size must match the one used for
    // drawing later. The copy provides the terminating zero that a string_view does not promise.
    double textWidth(std::string_view text) const
    {
        if (!page_) return 0;
        const std::string t(text);
        return HPDF_Page_TextWidth(page_, t.c_str());
    }
    // `yy` is the baseline, not the upper edge. libharu accepts text output only between BeginText
    // and EndText and path drawing only outside them, so the pair must stay closed around this one
    // output.
    void text(const std::string& t, float x, float yy, float r = 0, float g = 0, float b = 0)
    {
        if (!page_ || t.empty()) return;
        HPDF_Page_SetRGBFill(page_, r, g, b);
        HPDF_Page_BeginText(page_);
        HPDF_Page_SetFontAndSize(page_, font_, size_);
        HPDF_Page_TextOut(page_, x, yy, t.c_str());
        HPDF_Page_EndText(page_);
    }
    void line(float x1, float y1, float x2, float y2, float grey = 0)
    {
        if (!page_) return;
        HPDF_Page_SetRGBStroke(page_, grey, grey, grey);
        HPDF_Page_MoveTo(page_, x1, y1);
        HPDF_Page_LineTo(page_, x2, y2);
        HPDF_Page_Stroke(page_);
    }
    // A rectangle filled, and stroked unless `stroke` is negative.
    void box(float x, float yy, float w, float h, float r, float g, float b, float stroke = 0)
    {
        if (!page_) return;
        HPDF_Page_SetRGBFill(page_, r, g, b);
        // A negative grey means no outline, so the stroke colour is left alone and the path is
        // only filled.
        if (stroke >= 0) HPDF_Page_SetRGBStroke(page_, stroke, stroke, stroke);
        HPDF_Page_Rectangle(page_, x, yy, w, h);
        if (stroke >= 0) HPDF_Page_FillStroke(page_);
        else HPDF_Page_Fill(page_);
    }
    // Like box(), but the outline takes a full colour instead of a grey.
    void framedBox(float x, float yy, float w, float h, float r, float g, float b, float sr, float sg, float sb)
    {
        if (!page_) return;
        HPDF_Page_SetRGBFill(page_, r, g, b);
        HPDF_Page_SetRGBStroke(page_, sr, sg, sb);
        HPDF_Page_Rectangle(page_, x, yy, w, h);
        HPDF_Page_FillStroke(page_);
    }

    // The whole document, written atomically.
    bool save(const std::string& path, std::string& why)
    {
        // An earlier library error ends the save here, so no file is written from a damaged
        // document.
        if (!usable()) {
            why = error_.empty() ? "the PDF document could not be made" : error_;
            return false;
        }
        if (HPDF_SaveToStream(doc_) != HPDF_OK || failed_) {
            why = error_.empty() ? "the PDF document could not be made" : error_;
            return false;
        }
        // Rewinds the memory stream, so that the read below starts at the first byte.
        HPDF_ResetStream(doc_);
        std::string bytes;
        bytes.resize(HPDF_GetStreamSize(doc_));
        // The size goes in as room in the buffer and comes back as the number of bytes read.
        HPDF_UINT32 size = static_cast<HPDF_UINT32>(bytes.size());
        // Reading up to the end may report HPDF_STREAM_EOF, which is the normal end here and not
        // an error.
        const HPDF_STATUS st = HPDF_ReadFromStream(doc_, reinterpret_cast<HPDF_BYTE*>(bytes.data()), &size);
        if ((st != HPDF_OK && st != HPDF_STREAM_EOF) || failed_) {
            why = error_.empty() ? "the PDF document could not be read back" : error_;
            return false;
        }
        bytes.resize(size);
        std::string error;
        if (!vt::sys::writeFileAtomic(path, bytes, false, &error)) {
            why = error;
            return false;
        }
        return true;
    }

private:
    // Called by libharu from inside its own functions, hence static with the object passed as
    // `data`. It only records the error and returns, so the drawing code runs on and the caller
    // finds out through usable().
    static void onError(HPDF_STATUS errorNo, HPDF_STATUS detailNo, void* data)
    {
        qmzLog(LOG_MAJOR, "error_no=%04X, detail_no=%u", static_cast<unsigned>(errorNo), static_cast<unsigned>(detailNo));
        auto* self = static_cast<PdfDoc*>(data);
        // The first message is kept, since later errors are often just its consequences.
        if (!self->failed_) {
            char text[80];
            std::snprintf(text, sizeof text, "PDF library error %04X (detail %u)", static_cast<unsigned>(errorNo),
                          static_cast<unsigned>(detailNo));
            self->error_ = text;
        }
        self->failed_ = true;
    }
    // For failures seen by this class rather than reported by the callback; it keeps an earlier
    // message in the same way.
    void fail(const char* what)
    {
        if (!failed_) error_ = std::string("PDF library: ") + what;
        failed_ = true;
    }

    HPDF_Doc doc_ = nullptr;
    HPDF_Font font_ = nullptr;
    HPDF_Page page_ = nullptr;
    float width_ = 0, height_ = 0, size_ = 10;
    bool failed_ = false;
    std::string error_;
    int pages_ = 0;
};

// ---- one report

class Report {
public:
    // The document and the template are held by reference and must outlive the report.
    Report(PdfDoc& doc, const PdfTemplate& t, bool byDate) : doc_(doc), t_(t), byDate_(byDate) {}

    void newPage() { doc_.newPage(t_.portrait); }

    // Begins a new page, so each entity of a report starts on its own.
    void titleBar(const std::string& title)
    {
        newPage();
        doc_.box(kMargin, doc_.y - kBar, doc_.usable_width(), kBar, 0.5f, 0.5f, 1.0f, 0);
        doc_.fontSize(12);
        doc_.text(caps(title), kMargin + 4, doc_.y - 14, 1, 1, 1);
        // One point more than the bar leaves a thin gap before the header.
        doc_.y -= kBar + 1;
    }

    // Draws the column titles with the same widths as lessonRow, so the vertical lines meet those
    // of the rows.
    void header()
    {
        doc_.fontSize(10);
        doc_.box(kMargin, doc_.y - kBar, doc_.usable_width(), kBar, 0.5f, 0.5f, 1.0f, 1);
        float x = kMargin;
        for (const PdfColumn& c : t_.columns) {
            // Template widths are thousandths of the usable width: in portrait, with about 555
            // points, a column of 200 gets about 111. Title and cells keep 4 points free on both
            // sides, hence w - 8.
            const float w = float(c.width) / 1000.f * doc_.usable_width();
            doc_.text(fit(caps(GetColumnTitle(c.code)), w - 8), x + 4, doc_.y - 14, 1, 1, 1);
            doc_.line(x, doc_.y - kBar, x, doc_.y);
            x += w;
        }
        doc_.line(doc_.width() - kMargin, doc_.y - kBar, doc_.width() - kMargin, doc_.y);
        doc_.line(kMargin, doc_.y - kBar, doc_.width() - kMargin, doc_.y - kBar);
        doc_.y -= kBar + 1;
    }

    void band(const std::string& text)
    {
        // A page that is nearly full is left before the band is drawn, so the band does not run
        // into the bottom margin.
        if (doc_.y <= kBandBottom) newPage();
        doc_.box(kMargin, doc_.y - kBand, doc_.usable_width(), kLine, 1.0f, 1.0f, 0.5f, 0);
        doc_.fontSize(10);
        doc_.text(caps(text), kMargin + 4, doc_.y - 21.5f);
        doc_.y -= kBand;
    }

    // The rows of one entity (sorted); `week` is the printed week by date.
    void rows(const std::vector<Row>& rows, int week)
    {
        // Highest day column that already has its band; -1 means none yet.
        int banded = -1;
        for (const Row& r : rows) {
            if (!byDate_) {
                // Days without rows before this one get their band too: with rows in columns 0 and
                // 3, the bands 1, 2 and 3 are drawn before the second row. This needs rows sorted
                // by column. By date the caller draws a week band instead.
                for (int c = banded + 1; c <= std::min(r.column, 6); ++c) band(pdfDayNames[size_t(c)]);
                banded = std::max(banded, r.column);
            }
            if (r.lesson) lessonRow(*r.lesson, week);
            else blockRow(*r.block, week);
        }
    }

    void weekBand(int week) { band(std::to_string(week) + ". " + PDF_WEEK); }

private:
    // Drops characters from the end until the text fits. The document uses the single-byte CP1250,
    // so removing one byte removes one whole character.
    std::string fit(std::string text, double limit)
    {
        while (!text.empty() && doc_.textWidth(text) > limit) text.pop_back();
        return text;
    }
    std::vector<std::string> split(const std::string& text, double limit)
    {
        // Measures with the current font, so the size the row is drawn in has to be set before
        // this call.
        return SplitLine(text, limit, [this](std::string_view t) { return doc_.textWidth(t); });
    }

    // One column's share of a row: left edge, wrapped text and colour.
    struct Cell {
        float x = 0;
        std::vector<std::string> lines;
        bool red = false;
    };

    // Draws the cells' lines, splitting the row across pages when it is
    // taller than the room left, and taller than a page.
    void drawRow(const std::vector<Cell>& cells, const std::vector<float>& edges)
    {
        // The tallest cell sets the height of the row. A minimum of one line keeps an empty row
        // visible.
        size_t count = 1;
        for (const Cell& c : cells) count = std::max(count, c.lines.size());
        const float pageRoom = doc_.height() - 2 * kMargin;
        size_t from = 0;
        while (from < count) {
            const float room = doc_.y - kMargin;
            // Whole lines that still fit above the bottom margin.
            const size_t fits = room > 0 ? size_t(room / kLine) : 0;
            const size_t need = count - from;
            if (need > fits) {
                // A row that fits on a page moves there whole. With room for 5 lines, a row of 6
                // starts on a new page, but in portrait a row of 60 needs 1020 points, more than
                // the 802 available, so it is split into 5, 47 and 8 lines.
                const bool wholeFitsOnAPage = from == 0 && float(count) * kLine <= pageRoom;
                if (wholeFitsOnAPage || fits == 0) {
                    newPage();
                    doc_.fontSize(9);
                    // The room is worked out anew for the fresh page.
                    continue;
                }
            }
            const size_t take = std::min(need, fits);
            const float h = float(take) * kLine;
            for (const Cell& c : cells)
                for (size_t j = from; j < std::min(c.lines.size(), from + take); ++j)
                    doc_.text(c.lines[j], c.x + 4, doc_.y - 13 - kLine * float(j - from), c.red ? 1.f : 0.f, 0, 0);
            // Vertical rules are drawn for each piece, so a split row has a complete frame on each
            // page.
            for (float x : edges) doc_.line(x, doc_.y, x, doc_.y - h);
            doc_.line(doc_.width() - kMargin, doc_.y, doc_.width() - kMargin, doc_.y - h);
            doc_.line(kMargin, doc_.y, doc_.width() - kMargin, doc_.y);
            doc_.line(kMargin, doc_.y - h, doc_.width() - kMargin, doc_.y - h);
            doc_.y -= h;
            from += take;
            // The rest goes on at the top of a new page, where the font has to be set again.
            if (from < count) {
                newPage();
                doc_.fontSize(9);
            }
        }
    }

    void lessonRow(const Schedule& s, int week)
    {
        // Must come before split(), which measures with the current font.
        doc_.fontSize(9);
        std::vector<Cell> cells;
        std::vector<float> edges;
        float x = kMargin;
        for (const PdfColumn& c : t_.columns) {
            const float w = float(c.width) / 1000.f * doc_.usable_width();
            bool holiday = false;
            // By date the cell gets one week and can show one day; otherwise it gets the lesson's
            // whole range, which prints as a span of dates.
            const int a = byDate_ ? week : s.fromWeek, b = byDate_ ? week : s.toWeek;
            Cell cell;
            cell.x = x;
            cell.lines = split(GetCellText(s, c.code, a, b, &holiday), w - 8);
            // Red marks a holiday in the report by date only, where the row stands for a single
            // day.
            cell.red = holiday && byDate_;
            cells.push_back(std::move(cell));
            edges.push_back(x);
            x += w;
        }
        drawRow(cells, edges);
    }

    // Draws a reservation as one wide cell instead of the template's columns. Its time and date
    // are printed only with ADV_PDF_COMMENTS_SHOW_HOUR; otherwise the note stands alone.
    void blockRow(const Reservation& r, int week)
    {
        doc_.fontSize(9);
        std::string note;
        // SplitLine breaks lines at '{', so each newline becomes one. Dropping '\r' keeps a
        // Windows line end from leaving a stray character.
        for (char ch : r.note) {
            if (ch == '\r') continue;
            note += ch == '\n' ? '{' : ch;
        }
        note = caps(note);
        // Narrower than the usable width, about 555 points in portrait and 802 in landscape,
        // because the prefix or indent is put in front after the split.
        const double limit = t_.portrait ? 370 : 570;
        std::vector<std::string> lines = split(note, limit);
        Cell cell;
        cell.x = kMargin;
        std::vector<Cell> cells;
        if (settings().advancedFlags & ADV_PDF_COMMENTS_SHOW_HOUR) {
            const std::string times = timeRange(r.start, r.duration);
            const size_t slash = times.find('-');
            const std::string from = times.substr(0, slash), to = times.substr(slash + 1);
            std::string prefix;
            // Number of spaces that roughly match the width of one prefix character, as a space in
            // Helvetica is narrower than most characters. A prefix of 30 characters gives
            // ceil(1.58 * 30) = 48 spaces.
            double factor = 1.58;
            if (byDate_) {
                Cell day;
                day.x = kMargin;
                day.lines = {caps(shortDayName(r.fromDay))};
                cells.push_back(std::move(day));
                // The day name takes the first 8.5 percent of the width, about 47 points in
                // portrait, and the text starts behind it.
                cell.x = kMargin + 0.085f * doc_.usable_width();
                prefix = "| " + GetPdfDateString(r.fromDay, week, week, nullptr, false) + "  | " + from + "-" + to + " | ";
                factor = 1.53;
            } else {
                prefix = GetPdfDateString(r.fromDay, r.fromWeek, r.toWeek, nullptr, false) + " | " + from + "-" + to + " | ";
            }
            const std::string indent(size_t(std::ceil(factor * double(prefix.size()))), ' ');
            // The first line carries the prefix; the others are indented so that the note lines up
            // under itself.
            for (size_t j = 0; j < lines.size(); ++j) lines[j] = (j == 0 ? prefix : indent) + lines[j];
            if (lines.empty()) lines.push_back(prefix);
        }
        cell.lines = std::move(lines);
        cells.push_back(std::move(cell));
        // Only the left edge is passed, so no column rules cut through the note.
        drawRow(cells, {kMargin});
    }

    PdfDoc& doc_;
    const PdfTemplate& t_;
    bool byDate_;
};

// Status -1 is a failed report; callers change it to -2 when the view has no such output.
PdfResult failed(std::string reason)
{
    PdfResult r;
    r.status = -1;
    r.reason = std::move(reason);
    return r;
}

// Shared body of both reports; `byDate` selects grouping by calendar week instead of by weekday.
// The arguments and the template are checked before a document is made.
PdfResult runReport(int kind, const std::string& path, const std::vector<int>& ids, int fromWeek, int toWeek,
                    const std::string& templateText, bool byDate)
{
    if (kind < PDF_ROOMS || kind > PDF_COURSES) {
        PdfResult r = failed("no report for this view");
        r.status = -2;
        return r;
    }
    PdfTemplate t;
    if (ParsePdfTemplateString(templateText.c_str(), &t) != 0)
        return failed("the column template '" + templateText + "' cannot be read");
    // Each end is clamped on its own, so a reversed range stays reversed.
    fromWeek = std::clamp(fromWeek, 1, 52);
    toWeek = std::clamp(toWeek, 1, 52);
    PdfDoc doc;
    if (!doc.usable()) {
        qmzLog(LOG_MAJOR, byDate ? "{PreparePdfByDate} cannot create PdfDoc object"
                                 : "{PreparePdfByDayOfWeek} cannot create PdfDoc object");
        return failed(doc.error().empty() ? "the PDF document could not be made" : doc.error());
    }
    std::set<int> branches, programs;
    // The pointers lead to local sets and are cleared after the loop. A return added in between
    // would leave them dangling.
    warnedBranches = &branches;
    warnedPrograms = &programs;

    // Built once and used for all ids, since each id runs through all lessons.
    const LessonIndex index(P().scheduleArray);
    const bool ignoreNotPublish = settings().advanced.IgnoreNotPublishToWebForPDF != 0;
    PdfResult result;
    Report report(doc, t, byDate);
    for (int id : ids) {
        Applies applies(kind, id);
        std::vector<const Schedule*> lessons;
        for (int i = 0; i < index.count(); ++i) {
            const IndexedLesson& l = index.at(i);
            if (!l.course) continue;
            // A course marked as not to be published is left out of the report by weekday in any
            // case; the report by date includes it when IgnoreNotPublishToWebForPDF is set.
            if ((l.course->flags & COURSE_FLAG_DONOTPUBLISH) && (!byDate || !ignoreNotPublish)) continue;
            if (!PeriodsOverlap(l.lesson->fromWeek, l.lesson->toWeek, fromWeek, toWeek)) continue;
            if (applies(l)) lessons.push_back(l.lesson);
        }
        std::vector<const Reservation*> blocks;
        if (notesShown(kind))
            for (const auto& r : P().reservationMap)
                if (!r->note.empty() && PeriodsOverlap(r->fromWeek, r->toWeek, fromWeek, toWeek) && blockNames(*r, kind, id))
                    blocks.push_back(r);

        // Drawn even when nothing was found, so an entity without lessons still gets its page with
        // title and header.
        report.titleBar(PdfEntityTitle(kind, id));
        report.header();
        int entityRows = 0;
        if (!byDate) {
            // By weekday a lesson gives one row for its whole range of weeks. Week 0 is passed
            // because Report ignores the week in this mode.
            std::vector<Row> rows;
            rows.reserve(lessons.size() + blocks.size());
            for (const Schedule* s : lessons) rows.push_back(lessonRow(*s));
            for (const Reservation* r : blocks) rows.push_back(blockRow(*r));
            std::stable_sort(rows.begin(), rows.end(), rowBefore);
            report.rows(rows, 0);
            entityRows = int(rows.size());
        } else {
            // By date a lesson gives one row for each week in which it takes place, so three such
            // weeks count as three rows.
            for (int w = fromWeek; w <= toWeek; ++w) {
                std::vector<Row> rows;
                for (const Schedule* s : lessons)
                    if (takesPlace(*s, w)) rows.push_back(lessonRow(*s));
                for (const Reservation* r : blocks)
                    if (w >= r->fromWeek && w <= r->toWeek) rows.push_back(blockRow(*r));
                // A week without rows gets no band.
                if (rows.empty()) continue;
                std::stable_sort(rows.begin(), rows.end(), rowBefore);
                report.weekBand(w);
                report.rows(rows, w);
                entityRows += int(rows.size());
            }
        }
        result.rows += entityRows;
        result.lastEntityRows = entityRows;
        // After a library error further drawing is pointless; save() below turns the error into
        // the result.
        if (!doc.usable()) break;
    }
    warnedBranches = nullptr;
    warnedPrograms = nullptr;
    if (ids.empty()) report.newPage();  // a PDF holds at least one page
    std::string why;
    if (!doc.save(path, why)) {
        qmzLog(LOG_MAJOR, "PDF file %s not written: %s", path.c_str(), why.c_str());
        PdfResult r = failed(why);
        // The number of rows found is reported even though the file was not written.
        r.rows = result.rows;
        return r;
    }
    result.pages = doc.pages();
    return result;
}

}  // namespace

// ---- cell texts

int GetContentIndex(char letter)
{
    // Maps a template letter of either case to its place in the title table of GetColumnTitle, so
    // the two orders must stay the same. What the case changes is decided in GetCellText. An
    // unknown letter gives -1.
    switch (letter) {
    case 'H': case 'h': return 0;
    case 'R': case 'r': return 1;
    case 'W': case 'w': return 2;
    case 'D': case 'd': return 3;
    case 'C': case 'c': return 4;
    case 'T': case 't': return 5;
    case 'G': case 'g': return 6;
    case 'L': case 'l': return 7;
    case 'N': case 'n': return 8;
    case 'B': case 'b': return 9;
    case 'P': case 'p': return 10;
    case 'U': case 'u': return 11;
    case 'O': case 'o': return 12;
    }
    return -1;
}

std::string GetColumnTitle(char letter)
{
    // Pointers rather than copies, so the current texts are read on each call. The order follows
    // the numbers of GetContentIndex.
    const std::string* titles[13] = {&PDF_HR, &PDF_ROOM, &PDF_WEEK, &PDF_DATE, &PDF_COURSE, &PDF_COURSE_TYPE, &PDF_GROUP,
                                     &CSV_LECTURER, &PDF_DAY, &PDF_BRANCH, &PDF_PROGRAM, &PDF_DURATION, &PDF_GROUP_NOTE};
    const int i = GetContentIndex(letter);
    return i < 0 ? std::string() : *titles[i];
}

// The duration counts half hours: 3 gives "1h 30min" with the flag and "1,5h" without it, 1 gives
// "30min" or "0,5h".
std::string PdfDurationText(int d)
{
    if (settings().advancedFlags & ADV_SHOW_DURATION_MINUTES) {
        std::string t;
        if (d >= 2) t = std::to_string(d / 2) + "h";
        if (d % 2) t += d >= 2 ? " 30min" : "30min";
        return t;
    }
    return std::to_string(d / 2) + (d % 2 ? ",5" : "") + "h";
}

// Lists the weeks in which the lesson takes place as runs: weeks 1 to 5 without week 3 give
// "1-2,4-5", and a single week 7 gives "7". If no week is left, the text of NotApplicableText() is
// used.
std::string PdfWeekRuns(const Schedule& s)
{
    std::string out;
    int runStart = -1;
    auto close = [&](int last) {
        // Without an open run there is nothing to write, so close() may be called for each week
        // off in a row.
        if (runStart < 0) return;
        if (!out.empty()) out += ",";
        out += std::to_string(runStart);
        if (last != runStart) out += "-" + std::to_string(last);
        runStart = -1;
    };
    for (int w = s.fromWeek; w <= s.toWeek; ++w) {
        if (takesPlace(s, w)) {
            if (runStart < 0) runStart = w;
        } else {
            close(w - 1);
        }
    }
    // A run that reaches the last week has no week off behind it and is closed here.
    close(s.toWeek);
    return out.empty() ? NotApplicableText() : out;
}

// Equal weeks give one date in the long format, with the day name if asked for. Different weeks
// give two dates in the short format without a day name, and `holiday` then stays false because no
// single day is meant.
std::string GetPdfDateString(int day, int weekA, int weekB, bool* holiday, bool withDayName)
{
    if (holiday) *holiday = false;
    int d = 0, m = 0, y = 0;
    const int dayIndex = std::clamp(day, 0, 6);
    if (weekA == weekB) {
        getDMFromWDOW(weekA, dayIndex, &d, &m, &y);
        std::string t = getFormattedDateString(settings().longDateFormat, d, m, y);
        if (withDayName) t += ", " + shortDayName(day);
        if (holiday) *holiday = IsHoliday(d, m);
        return t;
    }
    getDMFromWDOW(weekA, dayIndex, &d, &m, &y);
    std::string t = getFormattedDateString(settings().shortDateFormat, d, m, y);
    getDMFromWDOW(weekB, dayIndex, &d, &m, &y);
    return t + " - " + getFormattedDateString(settings().shortDateFormat, d, m, y);
}

// The letter selects the content and its case the form: 'D' adds the day name to the date, 't'
// keeps the first character of the type, 'n' takes the short day name, 'b' and 'p' give codes
// instead of names. The week arguments matter only for the date. Objects that cannot be found give
// an empty text, except the tutors, which show "-".
std::string GetCellText(const Schedule& s, char letter, int weekA, int weekB, bool* holiday)
{
    if (holiday) *holiday = false;
    const Course* c = getCourseById(s.course_id);
    const TurnPart* tp = turnPartOf(s);
    const Turn* turn = tp ? tp->turn : nullptr;
    std::string t;
    switch (letter) {
    case 'H': case 'h': t = timeRange(s.start, s.duration); break;
    case 'R': case 'r': {
        const Room* r = getRoomById(s.room_id);
        t = r ? r->name : "";
        break;
    }
    case 'W': case 'w': t = PdfWeekRuns(s); break;
    case 'D': case 'd': t = GetPdfDateString(s.day, weekA, weekB, holiday, letter == 'D'); break;
    case 'C': case 'c': t = c ? c->name : ""; break;
    case 'T': case 't':
        if (turn && turn->coursePart) t = mapTurnType(turn->coursePart->type);
        if (letter == 't') t = t.substr(0, 1);
        break;
    case 'G': case 'g': t = tp ? GetGroupString(&tp->groups) : ""; break;
    case 'L': case 'l':
        t = !turn ? "-"
                  : getTutorString(turn->tutors.data.data(), turn->tutors.count(),
                                   (settings().settingsFlags & TUTOR_SHOW_MODE) ? 1 : 0);
        break;
    case 'N': t = longDayName(s.day); break;
    case 'n': t = shortDayName(s.day); break;
    case 'B': case 'b': t = branchTexts(c, letter == 'b'); break;
    case 'P': case 'p': t = programTexts(c, letter == 'p'); break;
    case 'U': case 'u': t = PdfDurationText(s.duration); break;
    case 'O': case 'o': t = groupNotes(tp); break;
    default: break;
    }
    return caps(std::move(t));
}

// Fills lines word by word up to the limit and starts a new line at each '{'. The measuring
// function is passed in, so no PDF is needed here. With width as the character count and a limit
// of 10, "aaa bbbb cc{dd" gives "aaa bbbb", "cc" and "dd". Repeated spaces shrink to one.
std::vector<std::string> SplitLine(std::string_view text, double limit,
                                   const std::function<double(std::string_view)>& width)
{
    std::vector<std::string> lines;
    size_t pos = 0;
    while (true) {
        const size_t brace = text.find('{', pos);
        const std::string_view part = text.substr(pos, brace == std::string_view::npos ? std::string_view::npos : brace - pos);
        std::string line;
        size_t i = 0;
        bool any = false;
        while (i < part.size()) {
            while (i < part.size() && part[i] == ' ') ++i;
            if (i >= part.size()) break;
            size_t j = part.find(' ', i);
            if (j == std::string_view::npos) j = part.size();
            std::string word(part.substr(i, j - i));
            i = j;
            // Measured together with the space in between, so the finished line as a whole
            // respects the limit.
            std::string joined = line.empty() ? word : line + " " + word;
            if (width(joined) <= limit) {
                line = std::move(joined);
                continue;
            }
            if (!line.empty()) {
                lines.push_back(line);
                any = true;
                line.clear();
            }
            // A word wider than the limit is cut where it stops fitting.
            while (!word.empty() && width(word) > limit) {
                size_t n = word.size() - 1;
                while (n > 1 && width(std::string_view(word).substr(0, n)) > limit) --n;
                lines.push_back(word.substr(0, n));
                any = true;
                word.erase(0, n);
            }
            line = std::move(word);
        }
        // A part without words still gives a line, so a blank line inside a note survives: "a{{b"
        // gives "a", an empty line and "b".
        if (!line.empty() || !any) lines.push_back(line);
        if (brace == std::string_view::npos) break;
        pos = brace + 1;
    }
    while (lines.size() > 1 && lines.back().empty()) lines.pop_back();
    // Trailing empty lines are gone by now, but at least one line is left even for an empty text.
    return lines;
}

// An id that is not found gives an empty title, and the bar is then drawn without text.
std::string PdfEntityTitle(int kind, int id)
{
    switch (kind) {
    case PDF_ROOMS:
        if (const Room* r = getRoomById(id)) return ComposeRoomNameWithProperties(*r);
        break;
    case PDF_TUTORS:
        if (const Tutor* t = getTutorById(id)) return tutorFullName(*t);
        break;
    case PDF_GROUPS:
        if (const Group* g = GetGroupById(id)) return g->name;
        break;
    case PDF_COURSES:
        if (const Course* c = getCourseById(id)) return c->name;
        break;
    }
    return {};
}

// ---- reports

PdfResult PreparePdfByDayOfWeek(int kind, const std::string& path, const std::vector<int>& ids, int fromWeek,
                                int toWeek, const std::string& templateText)
{
    return runReport(kind, path, ids, fromWeek, toWeek, templateText, false);
}

PdfResult PreparePdfByDate(int kind, const std::string& path, const std::vector<int>& ids, int fromWeek, int toWeek,
                           const std::string& templateText)
{
    return runReport(kind, path, ids, fromWeek, toWeek, templateText, true);
}

PdfResult PreparePdfFile(int kind, const std::vector<int>& ids, int fromWeek, int toWeek, const std::string& path,
                         const PdfTemplateSet& templates, PdfReportFn report)
{
    // Checked before `kind` is used as an index into the templates below.
    if (kind < PDF_ROOMS || kind > PDF_COURSES || !report) {
        PdfResult r = failed("no report for this view");
        r.status = -2;
        return r;
    }
    return report(kind, path, ids, fromWeek, toWeek, templates[size_t(kind)]);
}

PdfResult PreparePdfForFormat(int sendFormat, int kind, const std::vector<int>& ids, int fromWeek, int toWeek,
                              const std::string& path)
{
    // Format 1 means the report by weekday; other values give the report by date. Each has its own
    // set of templates, so set and function must be chosen together.
    if (sendFormat == 1)
        return PreparePdfFile(kind, ids, fromWeek, toWeek, path, settings().pdfTemplatesByDOW, PreparePdfByDayOfWeek);
    return PreparePdfFile(kind, ids, fromWeek, toWeek, path, settings().pdfTemplatesByDate, PreparePdfByDate);
}

// ---- the week grid

std::string getScheduleText(const Schedule& s, int view)
{
    const Course* c = getCourseById(s.course_id);
    const TurnPart* tp = turnPartOf(s);
    const Turn* turn = tp ? tp->turn : nullptr;
    const Room* r = getRoomById(s.room_id);
    // What the page is about is left out of the boxes: a room's grid does not repeat the room, and
    // so on for courses, tutors and groups.
    const std::string course = view != PDF_COURSES && c ? c->name : "";
    const std::string tutors = view != PDF_TUTORS && turn
                                   ? getTutorString(turn->tutors.data.data(), turn->tutors.count(),
                                                    (settings().settingsFlags & TUTOR_SHOW_MODE) ? 1 : 0)
                                   : "";
    const std::string room = view != PDF_ROOMS && r ? r->name : "";
    const std::string type = turn && turn->coursePart ? mapTurnType(turn->coursePart->type) : "";
    const std::string groups = view != PDF_GROUPS && tp ? GetGroupString(&tp->groups) : "";
    std::string t;
    // Empty parts bring no separator with them.
    auto part = [&t](const std::string& text, const char* after) {
        if (!text.empty()) t += text + after;
    };
    // A longer box has room for more lines, and SavePdfWeekGrid starts a new line at each '/'. One
    // slot therefore gets commas only, two or three slots add the type, and four or more also show
    // the groups.
    if (s.duration <= 1) {
        part(course, ",");
        part(tutors, ",");
        part(room, ",");
    } else if (s.duration <= 3) {
        part(course, "/");
        part(type, "/");
        // With a course shown, tutors and room share a line to save height; without one there is a
        // line to spare.
        part(tutors, course.empty() ? "/" : ",");
        part(room, "");
    } else {
        part(course, "/");
        part(type, "/");
        part(tutors, "/");
        part(groups, "/");
        part(room, "");
    }
    while (!t.empty() && (t.back() == ',' || t.back() == '/')) t.pop_back();
    // Separators left over from empty parts at the end have been stripped: course "A", type "B"
    // and tutor "C" in a room's grid of two slots give "A/B/C".
    return t;
}

namespace {

// Tells whether a lesson belongs in the grid of one entity. For groups it looks one level up and
// down only: the group itself, its direct children and its parent count, while siblings do not.
// Applies asks AreGroupsInSameTree instead.
bool gridShows(const IndexedLesson& l, int view, int id)
{
    const Schedule& s = *l.lesson;
    switch (view) {
    case PDF_ROOMS: return s.room_id == id;
    case PDF_TUTORS: return l.tutors && std::binary_search(l.tutors->begin(), l.tutors->end(), id);
    case PDF_GROUPS:
        if (!l.turnPart) return false;
        for (int g : l.turnPart->groups) {
            if (g == id) return true;
            const Group* grp = GetGroupById(g);
            if (grp && grp->parent_id == id) return true;
            const Group* mine = GetGroupById(id);
            if (mine && mine->parent_id == g) return true;
        }
        return false;
    case PDF_COURSES: return s.course_id == id;
    }
    return false;
}

// Differs from PdfEntityTitle for rooms, which appear here with their plain name and without
// properties.
std::string gridEntityName(int view, int id)
{
    if (view == PDF_TUTORS) {
        if (const Tutor* t = getTutorById(id)) return tutorFullName(*t);
        return {};
    }
    if (view == PDF_ROOMS) {
        const Room* r = getRoomById(id);
        return r ? r->name : "";
    }
    return PdfEntityTitle(view, id);
}

}  // namespace

// Draws one landscape page for one entity in one week: first the empty grid, then the boxes over
// it. Measures derive from the page size, and rows count downwards from T while PDF coordinates
// grow upwards.
PdfResult SavePdfWeekGrid(const std::string& path, int view, int id, int week)
{
    if (view < PDF_ROOMS || view > PDF_COURSES) {
        PdfResult r = failed("no week grid for this view");
        r.status = -2;
        return r;
    }
    PdfDoc doc;
    if (!doc.usable()) {
        qmzLog(LOG_MAJOR, "{PreparePDFGroupGrid} cannot create PdfDoc object");
        return failed(doc.error().empty() ? "the PDF document could not be made" : doc.error());
    }
    doc.newPage(false);
    const float W = doc.width(), H = doc.height();
    doc.fontSize(16);
    doc.text(settings().printHeader, 30, H - 46);
    doc.text(gridEntityName(view, id), 30, H - 62);

    const uint32_t f = settings().settingsFlags;
    // Sundays show only together with Saturdays; SHOW_SUNDAYS alone still gives five days.
    const int days = (f & SHOW_SATURDAYS) ? ((f & SHOW_SUNDAYS) ? 7 : 6) : 5;
    // At least one row, as the height below is divided by this number.
    const int rows = std::max(1, std::min(P().timeList.count, settings().grGridTimeLim));
    // Bottom of the header line and top of the first row; the header takes the 30 points above it.
    const float T = H - 108;
    // 94 points go to the left margin and the time column (30 + 64), 30 to the right margin.
    const float cw = (W - 124) / float(days);
    // H - 138 equals T - 30, so the last row ends 30 points above the page bottom.
    const float rh = (H - 138) / float(rows);

    doc.box(30, T, W - 60, 30, 0.9f, 1.0f, 0.9f, 0);
    doc.fontSize(10);
    for (int i = 0; i < days; ++i) {
        const float x = cw * float(i) + 94;
        doc.line(x, T, x, T + 30);
        doc.text(dayNames[size_t(i)], x + 5, T + 10);
    }
    for (int n = 0; n < rows; ++n) {
        doc.framedBox(30, T - rh * float(n + 1), 64, rh, 1, 1, 1, 0.6f, 0.6f, 0.6f);
        doc.text(label(GetStartTime(n)) + "-" + label(GetEndTime(n)), 33, T - rh * float(n + 1) + rh / 2 - 3);
        for (int i = 0; i < days; ++i)
            doc.framedBox(cw * float(i) + 94, T - rh * float(n + 1), cw, rh, 1, 1, 1, 0.6f, 0.6f, 0.6f);
    }

    // One box to draw: display columns first to last and slots start to end, both inclusive.
    struct GridItem {
        int first, last, start, end;
        std::string text;
        bool block;
    };
    std::vector<GridItem> items;
    const LessonIndex index(P().scheduleArray);
    int lessons = 0;
    for (int i = 0; i < index.count(); ++i) {
        const IndexedLesson& l = index.at(i);
        const Schedule& s = *l.lesson;
        const int column = columnOfDay(s.day);
        // Lessons that start outside the visible rows or days are skipped; a long one is clipped
        // at the last row. With 10 rows, start 8 and duration 4 end at slot min(10, 12) - 1 = 9.
        if (!takesPlace(s, week) || s.start < 0 || s.start >= rows || column >= days) continue;
        if (!gridShows(l, view, id)) continue;
        items.push_back({column, column, s.start, std::min(rows, s.start + std::max(s.duration, 1)) - 1,
                         getScheduleText(s, view), false});
        ++lessons;
    }
    // Reservations are added after the lessons and drawn in that order, so they cover a lesson in
    // the same place.
    for (const auto& r : P().reservationMap) {
        if (week < r->fromWeek || week > r->toWeek || r->start < 0 || r->start >= rows) continue;
        // The course view has no reservations.
        if (view > PDF_GROUPS || !blockNames(*r, view, id)) continue;
        const int first = columnOfDay(r->fromDay);
        if (first >= days) continue;
        const int last = std::min(columnOfDay(r->toDay), days - 1);
        // If the last day's column lies before the first, the box still gets one column instead of
        // a negative width.
        items.push_back({first, std::max(first, last), r->start, std::min(rows, r->start + std::max(r->duration, 1)) - 1,
                         r->note, true});
    }
    // Characters per line are estimated from the column width, not measured: with six days a
    // column is about 119.6 points wide, which gives 23.
    const size_t perLine = size_t(std::max(1, int(cw * 1.95f / 10)));
    for (const GridItem& it : items) {
        const float x = cw * float(it.first) + 94;
        // The rectangle starts at its lower left corner, so y is taken from the slot after the
        // last one.
        const float yBottom = T - rh * float(it.end + 1);
        const float w = cw * float(it.last - it.first + 1), h = rh * float(it.end - it.start + 1);
        if (it.block) doc.framedBox(x, yBottom, w, h, 1.0f, 0.85f, 0.85f, 0, 0, 0);
        else doc.framedBox(x, yBottom, w, h, 0.88f, 0.88f, 0.88f, 0, 0, 0);
        doc.fontSize(10);
        size_t k = 0, pos = 0;
        // Each pass takes the text up to the next '/', or up to the end. What exceeds perLine is
        // dropped, not wrapped.
        while (pos <= it.text.size()) {
            size_t slash = it.text.find('/', pos);
            if (slash == std::string::npos) slash = it.text.size();
            const std::string part = it.text.substr(pos, std::min(slash - pos, perLine));
            const float yy = T - rh * float(it.start) - 11 - 12 * float(k);
            // Lines below the bottom of the box are left out, so a long text does not run into the
            // next slot.
            if (yy > yBottom) doc.text(part, cw * float(it.first) + 97, yy);
            ++k;
            pos = slash + 1;
        }
    }
    std::string why;
    if (!doc.save(path, why)) {
        qmzLog(LOG_MAJOR, "PDF file %s not written: %s", path.c_str(), why.c_str());
        return failed(why);
    }
    PdfResult result;
    // Counts lessons only; reservations are drawn but not included.
    result.rows = lessons;
    result.lastEntityRows = lessons;
    result.pages = doc.pages();
    return result;
}
