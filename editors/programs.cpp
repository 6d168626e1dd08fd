// The study programmes screen: one table of the programmes (entry 0, the
// default programme, is never shown), edited in place and written back by
// OK. Sort orders the rows only, so Cancel still leaves everything as it
// was. A deleted programme takes its branches with it, and a programme
// given fewer years takes the branches of the years it lost.
#include <algorithm>
#include <map>
#include <string>

#include "editors/screenkit.h"
#include "editors/studyscreens.h"
#include "forms/fillers.h"
#include "model/blocked_years.h"
#include "model/messages.h"
#include "model/program.h"
#include "model/project.h"
#include "model/properties.h"
#include "model/settings.h"
#include "model/studystructure.h"
#include "model/textformat.h"
#include "platform/ui/ui.h"

namespace ui = vt::ui;

namespace {

// Control name shared by the table calls below.
constexpr const char* kTable = "TABLE";
// These index RowTableEditor cells from 0, while the table control counts rows and columns from 1.
// That is why control calls use at + 1 and CITY + 1. COLUMNS is the count and must stay last.
enum Column { NAME = 0, POINTS, TRANSLATION, YEARS, CODE, CITY, COLOR, ID, COLUMNS };
constexpr int kMostYears = 9;
// Given to an added programme, and also the value apply passes along for a years cell that holds
// no number.
constexpr int kNewYears = 4;

// Id 0 and an id no longer in the city map both read as the "no city" text.
std::string cityName(int cityId)
{
    const City* c = cityId > 0 ? GetCityById(&P().cityMap, cityId) : nullptr;
    return c ? c->name : SRO_NO_ROOM;
}

// The row table holds the texts, while city, colour and stored years sit in maps beside it.
// readBack brings typed cells into the rows; show draws the rows and then the colours and the city
// ring. A command that changes the set or order of rows must read back first and show afterwards,
// or typed text is lost.
class ProgramsSession : public EditorSession {
public:
    explicit ProgramsSession(int panel) : table_(COLUMNS, NAME)
    {
        attach(panel, EDITOR_EDIT);
        std::vector<RowTableEditor::Row> rows;
        const auto& programs = P().programArray;
        // Starts at 1 to leave out the default programme.
        for (size_t i = 1; i < programs.size(); ++i) {
            const Program& g = programs[i];
            RowTableEditor::Row r{g.id,
                                  {g.name, std::to_string(g.points), g.translation, std::to_string(g.years), g.code,
                                   cityName(g.city_id), MAIN_TEXT, std::to_string(g.id)}};
            r.readOnly = !IsProgramEditable(g.id);
            rows.push_back(std::move(r));
            city_[g.id] = g.city_id;
            color_[g.id] = g.color;
            storedYears_[g.id] = g.years;
        }
        table_.load(std::move(rows));
        // The default programme has no row, so its id has to be reported separately; this loop
        // runs over all programmes for that reason.
        for (const Program& g : programs) table_.seeId(g.id);
        table_.setFixedColumns({CITY, COLOR, ID});
        table_.setIdColumn(ID);
        PrepareCityCombo(panel, "CITY", SRO_NO_ROOM);
        show(0);
    }

    // ---- commands

    void add()
    {
        readBack();
        // The default programme takes one of the MAX_PROGRAMS places without having a row, so the
        // rows may fill only the rest.
        if (table_.rows().size() >= static_cast<size_t>(MAX_PROGRAMS - 1)) {
            editorPopups().message(MESSAGE_TITLE, fmtMsg(MAIN_TOO_MANY_PROGRAMS, MAX_PROGRAMS - 1));
            return;
        }
        const int at = table_.addRow(activeRow(), EPR_DEFAULT_NAME);
        RowTableEditor::Row& r = table_.rows()[static_cast<size_t>(at)];
        r.cells[POINTS] = "0";
        r.cells[YEARS] = std::to_string(kNewYears);
        r.cells[CITY] = cityName(0);
        r.cells[COLOR] = MAIN_TEXT;
        city_[r.id] = 0;
        // -1 means no colour. It has to be set explicitly, because a missing map entry would read
        // as 0 and be painted black.
        color_[r.id] = -1;
        show(at);
        ui::setFocus(panel(), kTable);
    }

    void remove()
    {
        readBack();
        const int at = table_.rowToDelete(activeRow());
        if (at < 0) return;
        const RowTableEditor::Row& r = table_.rows()[static_cast<size_t>(at)];
        // The right is asked for again here and the flag from the opening counts too; either one
        // is enough to refuse.
        if (!IsProgramEditable(r.id) || r.readOnly) {
            editorPopups().message(MESSAGE_TITLE, MAIN_INSUFFICIENT_RIGHTS);
            return;
        }
        if (!editorPopups().confirm(WARNING_TITLE, fmtMsg(EPR_DELETE_CHECK_MESSAGE, r.cells[NAME]))) return;
        // The row that moves up becomes active, or the new last row if the last was deleted: with
        // three rows and at = 2, two remain and min(2, 1) gives 1. Deleting the only row gives -1,
        // which showRowCity treats as no row.
        if (table_.deleteRow(at)) show(std::min(at, static_cast<int>(table_.rows().size()) - 1));
        ui::setFocus(panel(), kTable);
    }

    void sort()
    {
        readBack();
        // City and colour are kept by programme id, so they follow their rows without being sorted
        // themselves.
        table_.sortByName();
        show(0);
    }

    // The city ring names the city of the active row.
    void cityChosen()
    {
        const int at = activeRow();
        if (at < 0) return;
        RowTableEditor::Row& r = table_.rows()[static_cast<size_t>(at)];
        if (r.readOnly) {
            // A read-only row keeps its city, so the ring is set back to it.
            showRowCity(at);
            return;
        }
        const int city = ui::intValue(panel(), "CITY", 0);
        // The id goes into the map, which apply reads; the cell holds just the name for display.
        city_[r.id] = city;
        r.cells[CITY] = cityName(city);
        ui::setCellText(panel(), kTable, at + 1, CITY + 1, r.cells[CITY]);
    }

    // ---- table events

    int tableEvent(int control, int event, int data1, int data2)
    {
        if (event == ui::EV_COMMIT) {
            cellEdited(data1, data2);
            return 0;
        }
        if (event == ui::EV_LEFT_CLICK) {
            int row = 0, column = 0;
            // The position arrives with its two values in the opposite order to the one
            // cellFromPoint takes, hence data2 before data1.
            if (ui::cellFromPoint(panel(), control, data2, data1, row, column) != ui::AREA_CELL) return 0;
            ui::setActiveCell(panel(), control, row, column);
            showRowCity(row - 1);
            // Other cells have only become active; a click in the colour column goes on to open
            // the picker.
            if (column != COLOR + 1) return 0;
            pickColor(row - 1);
            return 1;
        }
        const int row = chosenTableRow(panel(), control, event, data1, data2);
        if (row == 0) return 0;
        if (row > 0) {
            int r = 0, column = 1;
            ui::activeCell(panel(), control, r, column);
            // The column is kept when the row changes, and raised to 1 if no cell was active.
            ui::setActiveCell(panel(), control, row, std::max(column, 1));
            showRowCity(row - 1);
        }
        return 1;
    }

    // ---- the frame

    void readBack() override
    {
        table_.readBack(panel(), kTable);
        for (auto& r : table_.rows()) {
            // Two long names that differ only beyond the limit become equal here, so a duplicate
            // check has to come after this.
            r.cells[NAME] = CutText(r.cells[NAME], PROGRAM_NAME_LEN);
            r.cells[TRANSLATION] = CutText(r.cells[TRANSLATION], PROGRAM_NAME_LEN);
            r.cells[CODE] = CutText(r.cells[CODE], PROGRAM_CODE_LEN);
        }
    }

    std::optional<EditorFailure> validate() override
    {
        const int dup = table_.duplicateName();
        if (dup < 0) return std::nullopt;
        // The cursor is put on the repeated name so that the user sees which row to change.
        ui::setActiveCell(panel(), kTable, dup + 1, NAME + 1);
        return EditorFailure{ERROR_TITLE, EPR_DUPLICATE_NAME, kTable};
    }

    // Builds one ProgramRow per table row, taking city and colour from the maps by id. Years are
    // limited again here, since the cell text is parsed afresh. If the rows are refused, the
    // reason is shown and false is returned.
    bool apply() override
    {
        std::vector<ProgramRow> rows;
        for (const auto& r : table_.rows()) {
            ProgramRow g;
            g.id = r.id;
            g.name = r.cells[NAME];
            g.points = numberOfText(r.cells[POINTS], 0);
            g.translation = r.cells[TRANSLATION];
            g.years = std::clamp(numberOfText(r.cells[YEARS], kNewYears), 1, MAX_PROGRAM_YEARS);
            g.code = r.cells[CODE];
            g.cityId = city_[r.id];
            g.color = color_[r.id];
            rows.push_back(std::move(g));
        }
        const StudyResult result = ApplyProgramRows(rows);
        if (!result.ok()) editorPopups().message(ERROR_TITLE, result.reason);
        return result.ok();
    }

    std::string helpKey() const override { return "Programs"; }

private:
    // Without an active row the last one stands in, so add and remove still have a place to work
    // on. An empty table gives -1.
    int activeRow() const
    {
        const int row = table_.activeRow(panel(), kTable);
        return row >= 0 ? row : static_cast<int>(table_.rows().size()) - 1;
    }

    void show(int active)
    {
        table_.show(panel(), kTable, settings().colors.InsufficientRightsColor, active);
        // Colours are cell backgrounds and not texts, so they are painted again after each redraw
        // of the rows.
        for (size_t i = 0; i < table_.rows().size(); ++i) paintColor(static_cast<int>(i));
        showRowCity(active);
    }

    void paintColor(int at)
    {
        const int color = color_[table_.rows()[static_cast<size_t>(at)].id];
        ui::setCellBackColor(panel(), kTable, at + 1, COLOR + 1,
                             color >= 0 ? static_cast<unsigned>(color) : ui::COLOR_TRANSPARENT);
    }

    // The ring is dimmed for a missing or read-only row. A city the ring does not list is shown as
    // its entry 0.
    void showRowCity(int at)
    {
        const bool none = at < 0 || at >= static_cast<int>(table_.rows().size());
        const bool readOnly = !none && table_.rows()[static_cast<size_t>(at)].readOnly;
        ui::setDimmed(panel(), "CITY", none || readOnly);
        if (none) return;
        const int city = city_[table_.rows()[static_cast<size_t>(at)].id];
        ui::setInt(panel(), "CITY", ui::indexOfValue(panel(), "CITY", city) >= 0 ? city : 0);
    }

    // A black pick is no colour: the programme keeps the one it has.
    void pickColor(int at)
    {
        if (at < 0 || at >= static_cast<int>(table_.rows().size())) return;
        const RowTableEditor::Row& r = table_.rows()[static_cast<size_t>(at)];
        if (r.readOnly) return;
        const int current = color_[r.id];
        // A programme without a colour starts the picker at white.
        const std::optional<unsigned> picked = PickColor(current >= 0 ? static_cast<unsigned>(current) : 0xFFFFFFu);
        if (!picked || *picked == 0) return;
        // The mask keeps the low 24 bits, so the stored value cannot be negative and be taken for
        // "no colour".
        color_[r.id] = static_cast<int>(*picked & 0xFFFFFFu);
        paintColor(at);
    }

    // Years stay within 1..9; fewer than the programme has asks first.
    void cellEdited(int row, int column)
    {
        if (column != YEARS + 1 || row < 1 || row > static_cast<int>(table_.rows().size())) return;
        RowTableEditor::Row& r = table_.rows()[static_cast<size_t>(row - 1)];
        // Typing 12 gives 9 and typing 0 gives 1.
        int years = std::clamp(numberOfText(ui::cellText(panel(), kTable, row, column), 1), 1, kMostYears);
        auto stored = storedYears_.find(r.id);
        // The comparison is with the years stored when the screen opened, not with the last edit.
        // A programme stored with 5 years and set to 3 asks; a refusal puts back 5. An added
        // programme has no entry and is never asked about.
        if (stored != storedYears_.end() && years < stored->second &&
            !editorPopups().confirm(WARNING_TITLE, EPR_SHORTEN_PROGRAM))
            years = stored->second;
        r.cells[YEARS] = std::to_string(years);
        ui::setCellText(panel(), kTable, row, column, r.cells[YEARS]);
    }

    RowTableEditor table_;
    // Entries of deleted rows may stay behind: apply goes through the rows, so it does not reach
    // them.
    std::map<int, int> city_, color_, storedYears_;  // by programme id
};

}  // namespace

// Returns 1 after OK, 0 when the screen ends otherwise and -1 when the panel cannot be loaded.
int EditPrograms()
{
    const int panel = loadScreenPanel("programs.ui");
    if (panel < 0) return -1;
    ProgramsSession session(panel);
    return runScreen(session) == 1 ? 1 : 0;
}

void RegisterProgramsCallbacks()
{
    using S = ProgramsSession;
    // pickColor opens the colour picker from this screen, so its callbacks are registered along
    // with this screen's own.
    RegisterColorPickerCallbacks();
    registerScreenCallbacks({
        {"ProgramsCallback", panelKeys()},
        {"ProgramTableCallback",
         [](int panel, int control, int event, void*, int data1, int data2) {
             S* s = screenSession<S>(panel);
             return s ? s->tableEvent(control, event, data1, data2) : 0;
         }},
        {"AddNewProgramCallback", onCommit<S>([](S& s, int) { s.add(); })},
        {"DeleteProgramCallback", onCommit<S>([](S& s, int) { s.remove(); })},
        {"SortProgramCallback", onCommit<S>([](S& s, int) { s.sort(); })},
        {"ProgramCityCallback", onCommit<S>([](S& s, int) { s.cityChosen(); })},
        {"ConfirmEditProgramsScreen", confirmButton()},
        {"QuitEditProgramsScreen", cancelButton()},
    });
    ui::registerMenuCallback("EditProgramsCallback", [](int, int, void*, int) { EditPrograms(); });
}
