/*
 * Prints the timetable by filling off-screen panels and sending each one as a page of a print job.
 * A menu command opens the job, the shown grid is refreshed, and its last image is turned into a
 * page with header, week table and row heights that follow the text. Long days are split over
 * pages, put two on a sheet or cut at a configured slot. Printing everything steps the main
 * window's own selection through its items and puts it back afterwards, while a tutor's period is
 * built straight from the schedule, a page per day. Page functions return 0 on success, and a
 * failing page makes the command abandon the whole job.
 */
#include "workspace/printing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "model/calendar.h"
#include "model/course.h"
#include "model/group.h"
#include "model/hours.h"
#include "model/log.h"
#include "model/messages.h"
#include "model/program.h"
#include "model/project.h"
#include "model/room.h"
#include "model/schedule.h"
#include "model/services.h"
#include "model/settings.h"
#include "model/tutor.h"
#include "platform/sys.h"
#include "platform/ui/ui.h"
#include "project/langpanels.h"
#include "workspace/datepicker.h"
#include "workspace/grid.h"
#include "workspace/shell.h"

namespace ui = vt::ui;

namespace {

constexpr const char* kTable = "TABLE";
constexpr const char* kPrintPanel = "printhelp.ui";
constexpr const char* kRangePanel = "printrangehelp.ui";
constexpr int kRowLabelWidth = 81;
// The first page has less room for rows, because its header height is subtracted from this value.
constexpr int kPageHeight = 1270;  // pixels of rows and header on one page
constexpr int kLine = 12;          // pixels of one text line in a print cell
constexpr int kCharsPerLine = 28;  // of a day column, for the row height
// AppendCell compares with a strict less-than, so the joined lesson texts reach at most 2000
// characters.
constexpr int kCellLimit = 2001;   // a cell stays below this many characters

// Header controls of the print panel (all but TABLE and TEXTBOX).
constexpr const char* kHeaderControls[] = {"TITLE_4", "TITLE_3",  "TITLE_2",      "LABEL_4",  "LABEL_3",
                                           "LABEL_2", "LABEL_1",  "LEGEND_3",     "LEGEND_2", "LEGEND_LABEL",
                                           "LEGEND_1", "HEADER",  "TITLE_1"};

struct PrintState {
    bool preview = false;  // the job is shown, not printed
};

// One instance is shared by all commands: startJob sets it, runPrintFromScreen reads it when it
// opens a job itself, and the end of a job clears it.
PrintState& state()
{
    static PrintState s;
    return s;
}

bool flag(uint32_t bit) { return (settings().displayFlags & bit) != 0; }

// Keeps at most the first n characters; cut("Lecture", 4) gives "Lect", and a shorter text comes
// back whole.
std::string cut(const std::string& text, size_t n) { return text.substr(0, std::min(n, text.size())); }

// A print panel, black on white whatever the screen's colour scheme.
int loadPrintPanel(const char* file)
{
    // The caller owns the returned panel and must discard it after printing. A negative handle
    // means that nothing was loaded and there is nothing to discard.
    const int p = QMZLoadPanel(0, file, 1, LANGUAGE_UNLOCALISED);
    if (p < 0) {
        qmzLog(LOG_WARNING, "Error loading \"%s\"", file);
        return p;
    }
    ui::setPanelBackColor(p, 0xFFFFFF);
    for (const std::string& c : ui::ctrlNames(p)) {
        // Header controls are transparent so that the white panel shows through; only the table
        // paints its own white background.
        ui::setBackColor(p, c, c == kTable ? 0xFFFFFF : ui::COLOR_TRANSPARENT);
        ui::setTextColor(p, c, 0x000000);
    }
    return p;
}

// Also makes the control visible, which matters because SetPrintHeaders hides every header control
// before it places the ones it needs.
void place(int panel, const char* ctrl, int top, int left, int width, int height)
{
    ui::setCtrlPosition(panel, ctrl, top, left);
    ui::setCtrlSize(panel, ctrl, width, height);
    ui::setVisible(panel, ctrl, true);
}

// The label covers pixels 5 to 115 and the title starts at 117. Subtracting 122 from the width
// leaves a 5-pixel right margin, as 117 + (966 - 122) = 961. The lower bound of 10 keeps a narrow
// panel from giving a negative size.
void headerLine(int panel, const char* label, const std::string& labelText, const char* title,
                const std::string& titleText, int top, int width, int height)
{
    ui::setText(panel, label, labelText);
    place(panel, label, top, 5, 110, height);
    ui::setText(panel, title, titleText);
    place(panel, title, top, 117, std::max(10, width - 122), height);
}

// A cell's text without the localised locked mark it starts with.
std::string withoutLockedMark(const std::string& text)
{
    const std::string& mark = MAIN_LOCKED_STR;
    // An empty mark is excluded explicitly; the comparison strips the mark only at the very start
    // of the text.
    if (!mark.empty() && text.compare(0, mark.size(), mark) == 0) return text.substr(mark.size());
    return text;
}

// Counts line breaks plus one, so "a\nb" gives 2. An empty text counts as no line at all.
int lineCount(const std::string& text)
{
    if (text.empty()) return 0;
    return int(std::count(text.begin(), text.end(), '\n')) + 1;
}

// The height of a row whose longest cell has `length` characters and whose
// tallest cell `lines` text lines.
int rowHeightFor(bool groupView, int length, int lines)
{
    if (groupView) {
        // The divider acts as characters per line: with a divider of 30, a cell of 100 characters
        // rounds to 3 lines, or 36 pixels. Explicit line breaks win when they need more.
        // PrintDividerForGroups never returns less than 1, so the division is defined.
        const int n = std::max(int(std::lround(double(length) / PrintDividerForGroups())), lines);
        return n < 2 ? kLine : kLine * n;
    }
    // A text of 60 characters gives 60 / 28 + 1 = 3 lines and a height of 3 * 12 + 12 = 48 pixels.
    // The extra line of padding is left out for single-line rows, which stay at 12.
    const int n = std::max(length / kCharsPerLine + 1, lines);
    return n < 2 ? kLine : kLine * n + kLine;
}

// Fits the table to its rows and the panel to the table.
void fitTable(int panel, const char* table, int width)
{
    // The table's full height depends on its rows, so call this after the row heights are set, and
    // again after rows are deleted. The table's left offset is reused as the margin on the right
    // and at the bottom.
    ui::setScrollBars(panel, table, ui::SCROLL_NONE);
    const ui::Rect outer = ui::ctrlRect(panel, table);
    const int height = ui::tableFullHeight(panel, table);
    ui::setCtrlSize(panel, table, width, height);
    ui::setPanelSize(panel, 2 * outer.left + width, outer.top + height + outer.left);
}

// The week table of slots firstSlot .. endSlot - 1: a column per shown day
// (labelled with its name and, with PRINT_DATES, its date), a row per slot.
void PrepareWeekTable2(int panel, int columnWidth, int firstSlot, int endSlot, const GridImage& image, int week)
{
    // Columns and rows of the loaded panel are dropped first, so the table holds exactly the
    // image's days and the requested slots.
    ui::deleteColumns(panel, kTable, 1, -1);
    ui::deleteRows(panel, kTable, 1, -1);
    ui::insertColumns(panel, kTable, -1, image.days);
    for (int c = 0; c < image.days; ++c) {
        const int day = image.columnDay[size_t(c)];
        // The column gives a day index, which dayOrder maps to the name to show. A negative index
        // marks a column without a day; its label stays empty and no date is computed.
        std::string label = day >= 0 ? dayNames[size_t(settings().dayOrder[size_t(day)])] : std::string();
        if (flag(PRINT_DATES) && day >= 0) {
            int d = 0, m = 0, y = 0;
            getDMFromWDOW(week, day, &d, &m, &y);
            label += ", " + getFormattedDateString(settings().shortDateFormat, d, m, y);
        }
        ui::setColumnLabel(panel, kTable, c + 1, label);
        ui::setColumnWidth(panel, kTable, c + 1, columnWidth);
    }
    // An end before the start is treated as an empty range instead of a negative row count.
    const int rows = std::max(0, endSlot - firstSlot);
    if (rows > 0) ui::insertRows(panel, kTable, -1, rows);
    for (int r = 0; r < rows; ++r) {
        const int slot = firstSlot + r;
        const char* a = GetStartTime(slot);
        const char* b = GetEndTime(slot);
        // A slot without a start or end time comes back as a null pointer, which must not reach
        // the string constructor.
        ui::setRowLabel(panel, kTable, r + 1, std::string(a ? a : "") + " - " + (b ? b : ""));
    }
    ui::setRowLabelWidth(panel, kTable, kRowLabelWidth);
}

// The cells of slots firstSlot .. endSlot - 1 and the row heights.
void PreparePrintPanel(int panel, int firstSlot, int endSlot, int view, const GridImage& image)
{
    const int rows = std::max(0, endSlot - firstSlot);
    const bool groupView = view == VIEW_GROUPS;
    const ColorScheme& colors = settings().colors;
    // Indexed by column first and then by row within the page, so row 0 stands for firstSlot and
    // not for the first slot of the day.
    std::vector<std::vector<PrintCell>> cells(size_t(image.days), std::vector<PrintCell>(size_t(rows)));
    if (groupView && flag(PRINT_DYNAMIC_LINES)) {
        for (int id : image.shown) {
            const Schedule* lesson = GetScheduleById(id);
            // A lesson is printed in its starting slot only. One that began before this page is
            // not repeated in its later slots.
            if (!lesson || lesson->start < firstSlot || lesson->start >= endSlot) continue;
            const int c = DayColumn(lesson->day);
            // The lesson's day may have no column in the shown week, and the index is checked
            // before it is used on cells.
            if (c < 0 || c >= image.days) continue;
            AppendCell(cells[size_t(c)][size_t(lesson->start - firstSlot)], GetPrintGroupLine(lesson));
        }
        for (int c = 0; c < image.days; ++c)
            for (int r = 0; r < rows; ++r) {
                const GridCell& g = image.cell(false, c, firstSlot + r);
                // Cells in neither the occupied nor the overlap colour take the grid's own text,
                // replacing anything collected above. The lines built from lessons therefore
                // remain only in cells of those two colours.
                if (g.back != colors.OccuColor && g.back != colors.OverlapColor) cells[size_t(c)][size_t(r)].text = g.text;
            }
    } else {
        for (int c = 0; c < image.days; ++c)
            for (int r = 0; r < rows; ++r) cells[size_t(c)][size_t(r)].text = image.cell(false, c, firstSlot + r).text;
    }

    // Updates are held back while the cells and heights are written and must be switched on again
    // after the loop.
    ui::suspendTableUpdates(panel, kTable, true);
    for (int r = 0; r < rows; ++r) {
        int longest = 0, lines = 0;
        for (int c = 0; c < image.days; ++c) {
            const GridCell& g = image.cell(false, c, firstSlot + r);
            const std::string text = withoutLockedMark(cells[size_t(c)][size_t(r)].text);
            ui::CellStyle st;
            st.back = g.back;
            st.bold = false;
            // Shading goes by the slot number in the day, not the row on the page, so a slot keeps
            // its shade wherever a page starts.
            st.shade = (firstSlot + r) % 2 != 0;
            st.bottomLine = true;
            ui::setCellStyle(panel, kTable, r + 1, c + 1, st);
            ui::setCellText(panel, kTable, r + 1, c + 1, text);
            longest = std::max(longest, int(text.size()));
            lines = std::max(lines, lineCount(text));
        }
        // Length and line count are taken separately over the row's cells, so one long cell and
        // another with many breaks both have a say in the height.
        ui::setRowHeight(panel, kTable, r + 1, rowHeightFor(groupView, longest, lines));
    }
    ui::suspendTableUpdates(panel, kTable, false);
}

// Attributes of one page: the whole paper, centred, ejected; or a piece of
// a two-on-one sheet.
void setPageAttributes(bool twoOnOne, int piece, bool last, const PaperOffsets& offsets)
{
    // Starts from the current attributes and sets every field that the two modes differ in, so a
    // two-on-one page leaves nothing behind for a later whole page.
    ui::PrintAttributes a = ui::printAttributes();
    a.orientation = 1;
    a.areaWidth = a.areaHeight = -1;
    a.xOffset = a.yOffset = -1;
    a.ejectAfter = true;
    if (twoOnOne) {
        // Pieces alternate between the two halves of a sheet. With three pieces, 0 and 1 share the
        // first sheet, which is ejected after 1; piece 2 is alone on the second and is ejected
        // because it is the last.
        const bool second = piece % 2 != 0;
        a.areaWidth = a.areaHeight = 0;
        a.orientation = 2;
        a.xOffset = second ? offsets.lastX : offsets.firstX;
        a.yOffset = second ? offsets.lastY : offsets.firstY;
        a.ejectAfter = second || last;
    }
    ui::setPrintAttributes(a);
}

// One page of slots first .. end - 1, not paginated.
int printRange(int first, int end, bool withHeader, const PrintSubject& subject, const GridImage& image)
{
    const int p = loadPrintPanel(kPrintPanel);
    if (p < 0) return -1;
    prepareWholePrintPanel(first, end, p, withHeader, subject, image);
    // The attributes are set just before the page is printed, since an earlier page may have left
    // others in force.
    setPageAttributes(false, 0, true, {});
    const int r = ui::printPanel(p, true);
    ui::discardPanel(p);
    return r;
}

// The paginated whole day, or its pieces two to a sheet.
int printPaginated(bool twoOnOne, const PrintSubject& subject, const GridImage& image)
{
    const PaperOffsets offsets = twoOnOne ? ReadPaperOffsets() : PaperOffsets{};
    const int slots = image.rows;
    int done = 0, piece = 0;
    while (done < slots) {
        const int p = loadPrintPanel(kPrintPanel);
        if (p < 0) return -1;
        // Each page is built with all remaining slots, because real row heights are known only
        // once the cells are filled. The surplus rows are removed afterwards. Only the page that
        // starts at slot 0 gets a header.
        const int header = prepareWholePrintPanel(done, slots, p, done == 0, subject, image);
        std::vector<int> heights;
        for (int r = 1; r <= ui::rowCount(p, kTable); ++r) heights.push_back(ui::rowHeight(p, kTable, r));
        // With 20 rows of 100 pixels and a header of 159, the first page has 1111 pixels and keeps
        // 11 rows; the second has all 1270 and takes the other 9.
        const int keep = rowsOnPage(heights, kPageHeight - header);
        if (keep < int(heights.size())) ui::deleteRows(p, kTable, keep + 1, -1);
        // The table is fitted again because its height still includes the rows just deleted.
        fitTable(p, kTable, ui::ctrlRect(p, kTable).width);
        // At least one row is kept per page, even one taller than the page, so the loop advances
        // and ends. The count must be updated before the next line, which uses it to recognise the
        // last page.
        done += keep;
        setPageAttributes(twoOnOne, piece++, done >= slots, offsets);
        const int r = ui::printPanel(p, true);
        ui::discardPanel(p);
        if (r != 0) return r;
    }
    return 0;
}

// The shown view by the NEXT_PAGE rule: one paginated job, or (N > 0) the
// slots before the N-th and the rest as two pages; an empty part is left out.
int printShown()
{
    // The image and the subject are read from the workspace, so it must be refreshed first; the
    // print-all loops rely on this after they change the selection.
    RefreshWorkspace();
    const GridImage& image = LastGridImage();
    const PrintSubject subject = CurrentPrintSubject();
    const int n = settings().nextPage;
    if (n <= 0) return runPrintFromScreen(-1, -1);
    // With nextPage 5 and 12 slots the split is 4: slots 0 to 3 form the first page and 4 to 11
    // the second. A value of 1 gives a split of 0, and a value beyond the day gives 12, so one
    // part is empty.
    const int split = std::clamp(n - 1, 0, image.rows);
    if (split > 0) {
        const int r = printRange(0, split, true, subject, image);
        if (r != 0) return r;
    }
    // The rest carries a header only when there was no first page.
    return split < image.rows ? printRange(split, image.rows, split == 0, subject, image) : 0;
}

// Ends the job and says when it failed.
int finishJob(bool dialog)
{
    // Remembered before the reset, because the log line below still needs to know whether this was
    // a preview.
    const bool preview = state().preview;
    const int r = ui::endPrintJob(dialog);
    state().preview = false;
    ui::setWaitCursor(false);
    if (r == ui::UI_ERR_PRINT) {
        qmzLog(LOG_WARNING, "Printing failed: %s", ui::lastErrorDetail().c_str());
        xlcMessagePopup(ERROR_TITLE, PRNT_FAILED.empty() ? "The timetable could not be printed." : PRNT_FAILED);
    } else if (r != 0 && r != ui::UI_ERR_CANCELLED) {
        qmzLog(LOG_WARNING, "Printing ended with %d%s", r, preview ? " (preview)" : "");
    }
    return r;
}

// Each call must be matched by finishJob or by abandoning the job, or the wait cursor stays on and
// the job stays open.
void startJob(bool preview)
{
    state().preview = preview;
    ui::setWaitCursor(true);
    ui::beginPrintJob(preview);
}

// The selection of the shown view, put back after print all.
struct ViewSelection {
    int view = VIEW_ROOM;
    int room = -1, tutor = -1;
    // A copy of the selector's state, so the steps of print all cannot change what was saved.
    SelectorHolder holder;
};

ViewSelection keepSelection()
{
    ViewSelection s;
    s.view = CurrentView();
    // The value -1 stands for no selection; restoreSelection then finds no such entry and leaves
    // the control alone.
    s.room = ui::intValue(mainPanel, "ROOM", -1);
    s.tutor = ui::intValue(mainPanel, "TUTOR", -1);
    if (Selector* sel = GetWorkspaceSelector(s.view); sel && sel->state) s.holder = *sel->state;
    return s;
}

void restoreSelection(const ViewSelection& s)
{
    // The entry is looked up before it is set, so a value missing from the list is never forced
    // into the control.
    if (s.view == VIEW_ROOM && ui::indexOfValue(mainPanel, "ROOM", s.room) >= 0) ui::setInt(mainPanel, "ROOM", s.room);
    if (s.view == VIEW_TUTOR && ui::indexOfValue(mainPanel, "TUTOR", s.tutor) >= 0)
        ui::setInt(mainPanel, "TUTOR", s.tutor);
    if (Selector* sel = GetWorkspaceSelector(s.view); sel && sel->state) *sel->state = s.holder;
    // Brings the grid back in line with the restored selection, as the last printed item is still
    // shown at this point.
    RefreshWorkspace();
}

// Every programme, year and branch of the selector cascade.
template <class F>
int forEachBranch(F f)
{
    std::vector<int> programs;
    for (const SelectorItem& p : SelectorProgramItems())
        if (p.value != 0) programs.push_back(p.value);
    // Without any usable programme the cascade is still walked once, with programme 0. Entries
    // with value 0 are skipped for programmes and branches alike.
    if (programs.empty()) programs.push_back(0);
    for (int program : programs)
        for (int year = 1; year <= SelectorYearCount(program); ++year)
            for (const SelectorItem& b : SelectorBranchItems(program, year))
                if (b.value != 0)
                    if (int r = f(program, year, b.value)) return r;
    return 0;
}

int printAllItems(int view)
{
    switch (view) {
    case VIEW_ROOM:
        for (size_t i = 0; i < P().roomArray.size(); ++i) {
            // Choosing the item in the main panel is what selects it for printing; printShown then
            // refreshes the workspace and prints what it shows.
            ui::setInt(mainPanel, "ROOM", P().roomArray[i].id);
            if (int r = printShown()) return r;
        }
        return 0;
    case VIEW_TUTOR:
        for (size_t i = 0; i < P().tutorArray.size(); ++i) {
            ui::setInt(mainPanel, "TUTOR", P().tutorArray[i].id);
            if (int r = printShown()) return r;
        }
        return 0;
    case VIEW_GROUPS:
        return forEachBranch([](int program, int year, int branch) {
            for (const SelectorItem& g : SelectorGroupItems(program, year, branch)) {
                // Entries below 1 are not printed as groups.
                if (g.value < 1) continue;
                ForceGroup(program, year, branch, g.value);
                if (int r = printShown()) return r;
            }
            return 0;
        });
    case VIEW_COURSE:
        return forEachBranch([](int program, int year, int branch) {
            for (const SelectorItem& c : SelectorCourseItems(program, year, branch)) {
                ForceCourse(program, year, branch, c.value);
                if (int r = printShown()) return r;
            }
            return 0;
        });
    case VIEW_STUDENT:
        return forEachBranch([](int program, int year, int branch) {
            for (const SelectorItem& s : SelectorStudentItems(program, year, branch)) {
                ForceStudent(program, year, branch, s.value);
                if (int r = printShown()) return r;
            }
            return 0;
        });
    default:
        // Any other view prints nothing and counts as success.
        return 0;
    }
}

// ---- the tutor's list of a period ---------------------------------------------------

// One day's lessons of the tutor, by slot.
void PrepareOneDayTable(int panel, int week, int weekday, int tutorId)
{
    std::vector<const Schedule*> lessons;
    // The outer loop over slots puts the lessons in order of start time, and lessons in the same
    // slot keep their array order. The pointers collected here go into scheduleArray, so it must
    // not change while the table is filled.
    for (int slot = 0; slot < P().timeList.count; ++slot)
        for (const Schedule& l : P().scheduleArray) {
            // Both week bounds are inclusive: a lesson from week 3 to week 5 is listed in weeks 3,
            // 4 and 5.
            if (l.start != slot || l.day != weekday || week < l.fromWeek || week > l.toWeek) continue;
            const TurnPart* tp = getTurnPartByCourseAndId(l.course_id, l.turn_part_id);
            if (tp && tp->turn && IntListContains(&tp->turn->tutors, tutorId)) lessons.push_back(&l);
        }
    ui::deleteRows(panel, kTable, 1, -1);
    if (!lessons.empty()) ui::insertRows(panel, kTable, -1, int(lessons.size()));
    const int widths[] = {110, 130, 230, 210};
    for (int c = 0; c < 4; ++c) ui::setColumnWidth(panel, kTable, c + 1, widths[c]);
    for (size_t i = 0; i < lessons.size(); ++i) {
        const Schedule* l = lessons[i];
        const Room* room = getRoomById(l->room_id);
        const Course* course = getCourseById(l->course_id);
        const TurnPart* tp = getTurnPartByCourseAndId(l->course_id, l->turn_part_id);
        const std::string texts[] = {GetHrsString(l), room ? room->name : std::string(),
                                     course ? course->name : std::string(), tp ? GetGroupString(&tp->groups) : std::string()};
        int lines = 1;
        for (int c = 0; c < 4; ++c) {
            const int row = int(i) + 1;
            ui::setCellText(panel, kTable, row, c + 1, texts[c]);
            // Seven pixels are reckoned per character, so the 110-pixel column holds 15. A text of
            // 40 characters there needs 40 / 15 + 1 = 3 lines, which makes the row 18 * 3 + 4 = 58
            // pixels high.
            const int perLine = std::max(1, widths[c] / 7);
            lines = std::max({lines, int(texts[c].size()) / perLine + 1, lineCount(texts[c])});
        }
        ui::setRowHeight(panel, kTable, int(i) + 1, 18 * lines + 4);
    }
}

// One page of the period: the tutor, the date and the day's lessons.
int PrintDaySchedule(int panel, int week, int weekday, int tutorId)
{
    int day = 0, month = 0, year = 0;
    getDMFromWDOW(week, weekday, &day, &month, &year);
    const Tutor* tutor = getTutorById(tutorId);
    ui::setText(panel, "TITLE", tutor ? tutorFullName(*tutor) : std::string());
    ui::setText(panel, "DATE", getFormattedDateString(settings().longDateFormat, day, month, year));
    PrepareOneDayTable(panel, week, weekday, tutorId);
    // Fitting comes after the rows are filled, so a day without lessons shrinks to the bare table
    // and is still printed as a page.
    fitTable(panel, kTable, ui::ctrlRect(panel, kTable).width);
    setPageAttributes(false, 0, true, {});
    return ui::printPanel(panel, true);
}

}  // namespace

// ---- subject, widths, lines ----------------------------------------------------------

PrintSubject CurrentPrintSubject()
{
    PrintSubject s;
    // The request behind the grid decides the view and the ids. An id that is no longer found
    // leaves its text empty instead of failing.
    const GridRequest req = CurrentGridRequest();
    s.view = req.view;
    s.week = req.week;
    switch (req.view) {
    case VIEW_ROOM:
        if (const Room* r = getRoomById(req.roomId)) s.title = r->name;
        break;
    case VIEW_TUTOR:
        if (const Tutor* t = getTutorById(req.tutorId)) s.title = tutorFullName(*t);
        break;
    case VIEW_GROUPS:
        if (const Selector* sel = GetWorkspaceSelector(VIEW_GROUPS); sel && sel->state) {
            if (const Program* p = getProgramById(sel->state->program)) s.program = p->name;
            if (const Branch* b = getBranchById(sel->state->branch)) s.branch = b->name;
            s.year = sel->state->year;
        }
        // The groups come from the request, whereas programme, branch and year come from the
        // selector's state.
        s.groups = GetGroupString(&req.groups);
        break;
    case VIEW_COURSE:
        if (const Course* c = getCourseById(req.courseId)) s.title = c->name;
        break;
    case VIEW_STUDENT:
        if (const Student* st = getStudentById(req.studentId)) s.title = advComposeStudentString(st, true, false, false, false);
        break;
    }
    return s;
}

// The print widths keep the table about equally wide for each day count: with the 81-pixel row
// label, 5 * 177 + 81 = 966, while 6 * 147 and 7 * 126 both lead to 963. Other counts return 0,
// which the caller must replace.
int getMinColumnWidth(int days, bool forPrint)
{
    switch (days) {
    case 5: return forPrint ? 177 : 180;
    case 6: return forPrint ? 147 : 150;
    case 7: return forPrint ? 126 : 128;
    default: return 0;
    }
}

int PrintDividerForGroups() { return std::max(1, settings().advanced.PrintDividerForGroups); }
// The lower bound of 1 also keeps a negative setting from turning into a huge number when the
// caller converts it to size_t.
int PrintRoomTailSize() { return std::max(1, settings().advanced.ShowOnlyLastRoomNamePartSize); }

std::string GetPrintGroupLine(const Schedule* lesson)
{
    if (!lesson) return {};
    const Course* course = getCourseById(lesson->course_id);
    const TurnPart* tp = getTurnPartByCourseAndId(lesson->course_id, lesson->turn_part_id);
    // A lesson whose course or turn part cannot be found yields an empty text. A missing turn,
    // tutor or room only leaves its own piece out or empty.
    if (!course || !tp) return {};
    std::string line;
    if (flag(PRINT_WHOLE_COURSE))
        line = course->name;
    else
        line = !course->code.empty() ? course->code : cut(course->name, 10);
    const Turn* turn = tp->turn;
    line += "," + cut(turn && turn->coursePart ? mapTurnType(turn->coursePart->type) : std::string(), 4);
    if (flag(PRINT_TUTOR) && turn) {
        const bool full = (settings().settingsFlags & TUTOR_SHOW_MODE) != 0;
        line += "," + cut(getTutorString(turn->tutors.data.data(), turn->tutors.count(), full ? 1 : 0), 30);
    }
    const Room* room = getRoomById(lesson->room_id);
    const std::string name = room ? room->name : std::string();
    const size_t tail = size_t(PrintRoomTailSize());
    line += ",";
    line += flag(PRINT_WHOLE_ROOM) && name.size() > tail ? name.substr(name.size() - tail) : cut(name, 8);
    // Two duration units make one hour, so a duration of 4 is printed as (2h).
    line += " (" + std::to_string(lesson->duration / 2) + "h)";
    std::string groups;
    for (int id : tp->groups)
        if (const Group* g = GetGroupById(id)) groups += (groups.empty() ? "" : ",") + g->name;
    // The group names go on a line of their own, so each lesson takes at least two lines, which
    // lineCount then sees when the row height is chosen.
    return line + "\n" + groups;
}

// A text is taken whole or not at all. The result tells whether it went in, and truncated makes
// sure the dots are added once, however many further texts are refused.
bool AppendCell(PrintCell& cell, const std::string& text)
{
    // The separating line break counts towards the limit, but only when the cell already holds
    // text.
    const size_t added = text.size() + (cell.text.empty() ? 0 : 1);
    if (cell.text.size() + added < size_t(kCellLimit)) {
        if (!cell.text.empty()) cell.text += '\n';
        cell.text += text;
        return true;
    }
    if (!cell.truncated) {
        cell.text += "...\n";
        cell.truncated = true;
    }
    return false;
}

int rowsOnPage(const std::vector<int>& heights, int available)
{
    int sum = 0;
    for (size_t i = 0; i < heights.size(); ++i) {
        // Heights of 500, 500 and 500 with 1270 available give 2, as the third would reach 1500.
        // When even the first row is too tall the answer is still 1, so pagination always moves
        // on. An empty list gives 0.
        if (sum + heights[i] > available) return std::max(1, int(i));
        sum += heights[i];
    }
    return int(heights.size());
}

// ---- page building --------------------------------------------------------------------

int SetPrintHeaders(int panel, const PrintSubject& subject)
{
    const int width = ui::panelRect(panel).width;
    // All header controls are cleared and hidden first, so only those placed below appear on the
    // page.
    for (const char* c : kHeaderControls) {
        ui::setText(panel, c, "");
        ui::setVisible(panel, c, false);
    }
    const std::string& header = settings().printHeader;
    // The free header text takes the right half of the panel, at most 400 pixels, and the titles
    // beside it are narrowed by the same amount. Without that text they get the full width.
    const int headerWidth = header.empty() ? 0 : std::min(400, width / 2);
    if (!header.empty()) {
        ui::setText(panel, "HEADER", header);
        place(panel, "HEADER", 0, width - headerWidth - 5, headerWidth, 23);
    }
    if (subject.view != VIEW_GROUPS) {
        ui::setText(panel, "TITLE_1", subject.title);
        place(panel, "TITLE_1", 0, 5, std::max(10, width - headerWidth - 15), 30);
        return 30;
    }
    int y = 0;
    if (flag(PRINT_PROGRAM_NAME)) {
        // Each switched-on line moves y down by its height, so a line that is off leaves no gap.
        headerLine(panel, "LABEL_1", PRNT_PROGRAM, "TITLE_1", subject.program, y, width - headerWidth, 23);
        y += 23;
    }
    if (flag(PRINT_BRANCH_NAME)) {
        headerLine(panel, "LABEL_2", PRNT_BRANCH, "TITLE_2", subject.branch, y, width - headerWidth, 23);
        y += 23;
    }
    if (flag(PRINT_YEAR)) {
        headerLine(panel, "LABEL_3", PRNT_YEAR, "TITLE_3", std::to_string(subject.year), y, width - headerWidth, 23);
        y += 23;
    }
    // A group list of more than 120 characters gets a taller field of 70 pixels to wrap in.
    const int groupsHeight = subject.groups.size() > 120 ? 70 : 30;
    headerLine(panel, "LABEL_4", PRNT_GROUPS, "TITLE_4", subject.groups, y, width, groupsHeight);
    y += groupsHeight;
    if (flag(PRINT_LEGEND)) {
        ui::setText(panel, "LEGEND_LABEL", PRNT_LEGEND);
        place(panel, "LEGEND_LABEL", y, 5, 110, 20);
        const char* legends[] = {"LEGEND_1", "LEGEND_2", "LEGEND_3"};
        for (int i = 0; i < 3; ++i) {
            ui::setText(panel, legends[i], settings().printLegend[size_t(i)]);
            place(panel, legends[i], y + 20 * i, 117, std::max(10, width - 122), 20);
        }
        y += 60;
    }
    // The sum is the table's top position. With all parts on and a short group list it is 3 * 23 +
    // 30 + 60 = 159.
    return y;
}

int prepareWholePrintPanel(int firstSlot, int endSlot, int panel, bool withHeader, const PrintSubject& subject,
                           const GridImage& image)
{
    int columnWidth = getMinColumnWidth(image.days, true);
    // A day count without a width of its own uses that of a seven-day week.
    if (columnWidth <= 0) columnWidth = getMinColumnWidth(7, true);
    const int width = image.days * columnWidth + kRowLabelWidth;
    // The panel gets its final width before the headers are made, because SetPrintHeaders reads it
    // to place the titles.
    ui::setPanelSize(panel, width, ui::panelRect(panel).height);
    PrepareWeekTable2(panel, columnWidth, firstSlot, endSlot, image, subject.week);
    int header = 0;
    if (withHeader) {
        header = SetPrintHeaders(panel, subject);
    } else {
        for (const char* c : kHeaderControls) ui::setVisible(panel, c, false);
    }
    ui::setCtrlPosition(panel, kTable, header, 0);
    // A provisional size of 84 pixels per slot; fitTable replaces it once the rows have their real
    // heights.
    ui::setCtrlSize(panel, kTable, width, std::max(1, endSlot - firstSlot) * 84);
    PreparePrintPanel(panel, firstSlot, endSlot, subject.view, image);
    fitTable(panel, kTable, width);
    return header;
}

PaperOffsets ReadPaperOffsets()
{
    PaperOffsets o;
    const std::string path = vt::sys::dataPath("paperOffset.txt");
    std::ifstream in(path);
    // A missing file is no error: the defaults of PaperOffsets apply. They also remain for values
    // whose lines are absent.
    if (!in) return o;
    int* values[] = {&o.firstX, &o.firstY, &o.lastX, &o.lastY};
    std::string line;
    // The first four lines give firstX, firstY, lastX and lastY in that order. A bad line uses up
    // its place, so the following values do not shift.
    for (int i = 0; i < 4 && std::getline(in, line); ++i) {
        if (line.size() > 1023) line.resize(1023);
        char* end = nullptr;
        const long v = std::strtol(line.c_str(), &end, 10);
        // Accepts a number from 0 to 100000 and ignores what follows it, so "25 mm" gives 25. A
        // line without a leading number keeps its default.
        if (end == line.c_str() || v < 0 || v > 100000) {
            qmzLog(LOG_WARNING, "paperOffset.txt: line %d is not an offset; %d is used", i + 1, *values[i]);
            continue;
        }
        *values[i] = int(v);
    }
    return o;
}

int runPrintFromScreen(int first, int last)
{
    const GridImage& image = LastGridImage();
    const PrintSubject subject = CurrentPrintSubject();
    // When a job is already open, this function only adds pages and leaves ending or abandoning it
    // to whoever opened it. Otherwise it opens a job and settles it here.
    const bool ownJob = !ui::printJobOpen();
    if (ownJob) ui::beginPrintJob(state().preview);
    int r = 0;
    // First selects the mode: -1 paginates the whole day and -2 does so two to a sheet. Other
    // values are a slot range with an exclusive end, limited to the image and printed without a
    // header.
    if (first == -1 || first == -2)
        r = printPaginated(first == -2, subject, image);
    else
        r = printRange(std::clamp(first, 0, image.rows), std::clamp(last, 0, image.rows), false, subject, image);
    if (!ownJob) return r;
    if (r != 0) {
        ui::abandonPrintJob();
        return r;
    }
    return ui::endPrintJob(true);
}

// ---- menu commands -------------------------------------------------------------------

void PrintCallback(int menuBar, int item, void*, int)
{
    // Preview and print share this callback and are told apart by the name of the menu item.
    startJob(ui::menuItemName(menuBar, item) == "PRINT_PREVIEW");
    if (printShown() != 0) {
        // The failed path undoes by hand what finishJob would have done: it drops the job, the
        // preview flag and the wait cursor.
        ui::abandonPrintJob();
        state().preview = false;
        ui::setWaitCursor(false);
        return;
    }
    finishJob(true);
}

void printTwoOnOne(int, int, void*, int)
{
    startJob(false);
    // Needed here because runPrintFromScreen prints the last grid image as it stands and does not
    // refresh it.
    RefreshWorkspace();
    if (runPrintFromScreen(-2, -2) != 0) {
        ui::abandonPrintJob();
        ui::setWaitCursor(false);
        return;
    }
    finishJob(true);
}

void printAllCallback(int, int, void*, int)
{
    if (mainPanel <= 0) return;
    // Taken before the first item is selected, since printing walks through the controls the user
    // sees.
    const ViewSelection kept = keepSelection();
    startJob(false);
    const int r = printAllItems(kept.view);
    if (r != 0) {
        ui::abandonPrintJob();
        ui::setWaitCursor(false);
    } else {
        finishJob(true);
    }
    // Runs after success and failure alike, so an aborted job also gives the user the former
    // selection back.
    restoreSelection(kept);
}

void PrintPeriodCallback(int, int, void*, int)
{
    const GridRequest req = CurrentGridRequest();
    // Works only in the tutor view and with a tutor that exists; otherwise the command does
    // nothing.
    if (req.view != VIEW_TUTOR || !getTutorById(req.tutorId)) return;
    int fw = 0, fd = 0, tw = 0, td = 0;
    if (PickDateRange(req.week, 0, req.week, 0, &fw, &fd, &tw, &td) != 0) return;
    startJob(false);
    // Both ends are included. From week 3, day 5 to week 4, day 1 the pages are (3,5), (3,6),
    // (4,0) and (4,1).
    for (int w = fw, d = fd; w < tw || (w == tw && d <= td);) {
        const int p = loadPrintPanel(kRangePanel);
        if (p < 0) {
            ui::abandonPrintJob();
            ui::setWaitCursor(false);
            return;
        }
        ui::setColumnLabel(p, kTable, 1, CSV_TIME);
        ui::setColumnLabel(p, kTable, 2, CSV_ROOM);
        ui::setColumnLabel(p, kTable, 3, CSV_COURSE);
        ui::setColumnLabel(p, kTable, 4, CSV_GROUP);
        ui::setLabelsVisible(p, kTable, false, true);
        const int r = PrintDaySchedule(p, w, d, req.tutorId);
        // Discarded before the result is checked, so the panel is released on the failing path
        // too.
        ui::discardPanel(p);
        if (r != 0) {
            ui::abandonPrintJob();
            ui::setWaitCursor(false);
            return;
        }
        // Days run from 0 to 6; after 6 the count goes on with day 0 of the next week.
        if (++d > 6) d = 0, ++w;
    }
    finishJob(true);
}

void RegisterPrintCallbacks()
{
    ui::registerMenuCallback("PrintCallback", PrintCallback);
    ui::registerMenuCallback("printTwoOnOne", printTwoOnOne);
    ui::registerMenuCallback("printAllCallback", printAllCallback);
    ui::registerMenuCallback("PrintPeriodCallback", PrintPeriodCallback);
}
