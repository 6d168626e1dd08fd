#pragma once
// The window layer's own small run time over Qt 6 Widgets.
//
// Panels are Qt Designer forms embedded as ":/ui/<name>.ui" (or read from a
// file path). A panel and a menu bar have integer handles (negative on
// failure); controls are addressed by their objectName within a panel (or by
// the integer id the layer gives them at load time, 2, 3, ... in form
// order); menu items by their objectName within a menu bar. All texts
// crossing this interface are CP1250 bytes; the conversion to Qt happens
// inside the layer. Colours are 0xRRGGBB.
//
// Callbacks are plain functions registered by name. A widget's dynamic
// property "callback" names its control callback (on the form's root widget:
// the panel callback; on a QAction: the menu-item callback); a name that is
// not registered makes the load fail. Changes made through this interface
// never call callbacks; only user input (or the test driver, which takes the
// same path) does.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QWidget;
class QImage;
class QPicture;
class QPrinter;

namespace vt::ui {

// ---------------------------------------------------------------- results

enum Error {
    UI_OK = 0,
    UI_ERR_GENERAL = -1,
    UI_ERR_RESOURCE_NOT_FOUND = -2,  // no such panel resource or file
    UI_ERR_BAD_RESOURCE = -3,        // the form could not be built
    UI_ERR_CALLBACK_NOT_FOUND = -4,  // a "callback" property names no registered function
    UI_ERR_NOT_FOUND = -5,           // no such menu bar / menu in the resource
    UI_ERR_BAD_HANDLE = -6,          // no such panel or menu bar
    UI_ERR_NO_CONTROL = -7,          // no such control or menu item
    UI_ERR_WRONG_KIND = -8,          // the operation does not apply to this control
    UI_ERR_OUT_OF_RANGE = -9,        // index, row or column outside the control
    UI_ERR_TEXT = -12,               // the text has characters CP1250 cannot hold
    UI_ERR_NO_LOOP = -13,            // no event loop runs for that panel
    UI_ERR_CANCELLED = -14,          // the user cancelled (printing)
    UI_ERR_PRINT = -15,              // the printer could not be used
};

// A short English description of an error code.
const char* errorText(int code);
// Details of the last failure (resource name, control, missing callback ...).
const std::string& lastErrorDetail();

// ---------------------------------------------------------------- events

enum EventKind {
    EV_NONE = 0,
    EV_COMMIT,             // button released, box toggled, ring/list changed by the user, Enter in a string, slider released
    EV_VALUE_CHANGED,      // slider dragged, list selection moved, text edited
    EV_LEFT_CLICK,         // data1 = y, data2 = x relative to the panel
    EV_LEFT_DOUBLE_CLICK,  // follows the second EV_LEFT_CLICK
    EV_RIGHT_CLICK,        // data1 = y, data2 = x relative to the panel
    EV_KEY,                // data1 = key code (below); non-zero result swallows it
    EV_GOT_FOCUS,
    EV_LOST_FOCUS,
    EV_CLOSE,              // panel close box
    EV_PANEL_SIZE,         // panel resized by the user; data1 = width, data2 = height
    EV_TIMER_TICK,         // timer control tick; data1 = ticks delivered so far
    EV_TAB_CHANGED,        // tab page chosen by the user; data1 = page index
    EV_CONTROL_SIZE,       // a tab control changed its size; data1 = width, data2 = height
};
const char* eventName(int event);

// Control and panel callbacks: a non-zero result swallows the event (a key
// is then not passed on to the panel, a click not to the control).
using CtrlCallback = std::function<int(int panel, int control, int event, void* data, int data1, int data2)>;
// Menu-item callbacks.
using MenuCallback = std::function<void(int menuBar, int item, void* data, int panel)>;

// The registry that "callback" properties are resolved against.
void registerCallback(const std::string& name, CtrlCallback fn);
void registerMenuCallback(const std::string& name, MenuCallback fn);
bool isCallbackRegistered(const std::string& name);
void unregisterCallback(const std::string& name);  // either kind

// ---------------------------------------------------------------- keys

// Printable characters are their CP1250 byte (1..255), as typed (shift
// included); other keys are the codes below. Ctrl and Alt are added to every
// key; Shift only to the keys that are not printable.
enum KeyCode {
    KEY_ESC = 0x100, KEY_ENTER, KEY_TAB, KEY_BACKSPACE, KEY_DELETE, KEY_INSERT,
    KEY_HOME, KEY_END, KEY_PAGE_UP, KEY_PAGE_DOWN, KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT,
    KEY_F1 = 0x111, KEY_F2, KEY_F3, KEY_F4, KEY_F5, KEY_F6, KEY_F7, KEY_F8, KEY_F9,
    KEY_F10, KEY_F11, KEY_F12,
    KEY_SHIFT = 0x10000, KEY_CTRL = 0x20000, KEY_ALT = 0x40000,
    KEY_CODE_MASK = 0xFFFF,
};
inline int keyWithoutModifiers(int code) { return code & KEY_CODE_MASK; }
inline bool keyIsCharacter(int code) { return (code & KEY_CODE_MASK) < 0x100; }
// CP1250 is a single-byte code: no byte is the lead byte of a pair.
inline bool isLeadByte(int) { return false; }

// ---------------------------------------------------------------- addressing

// A control (or menu item) by name or by id.
class Ref {
public:
    Ref(int id) : id_(id) {}
    Ref(const char* name) : name_(name ? name : "") {}
    Ref(const std::string& name) : name_(name) {}
    bool byName() const { return id_ == 0; }
    int id() const { return id_; }
    const std::string& name() const { return name_; }

private:
    int id_ = 0;
    std::string name_;
};

struct Rect {
    int top = 0, left = 0, width = 0, height = 0;
};

constexpr unsigned COLOR_TRANSPARENT = 0x1000000;
constexpr unsigned COLOR_DEFAULT = 0x2000000;  // the widget's own colour

// ---------------------------------------------------------------- run time

// Creates the application object when none exists (tests, tools).
void ensureApplication();
// Runs the main (or a nested) loop until quitUserInterface; returns its value.
int runUserInterface();
// Ends the innermost running loop with `value`.
void quitUserInterface(int value);
// Runs a nested loop that belongs to `panel`; it ends with quitPanelLoop,
// quitUserInterface, or, with LOOP_CANCELLED, when the panel is hidden,
// removed as a popup, discarded, or its close box / Esc is not handled.
constexpr int LOOP_CANCELLED = -100;
int runPanelLoop(int panel);
int quitPanelLoop(int panel, int value);
bool panelLoopRunning(int panel);
int loopDepth();
// Lets pending events through (all, or only drawing).
void processSystemEvents();
void processDrawEvents();

// ---------------------------------------------------------------- panels

// Loads a panel from ":/ui/<resource>" (a resource name such as
// "workspace.ui"), or from a path starting with '/' or ":/". `parent` 0
// makes a top-level window; otherwise the panel is placed inside the parent.
// The panel is hidden. Returns the handle or a negative Error.
int loadPanel(int parent, const std::string& resource);
int discardPanel(int panel);
bool isPanel(int panel);
std::string panelName(int panel);      // the form's objectName
std::string panelResource(int panel);
int panelParent(int panel);
std::vector<int> panels();

int displayPanel(int panel);
int hidePanel(int panel);  // ends the panel's loop (LOOP_CANCELLED) if one runs
bool isPanelVisible(int panel);
// Modal popups: shown above every other panel, which then takes no input.
int installPopup(int panel);
int removePopup(int panel);  // 0: the topmost popup
int activePopup();           // 0 when none
int activePanel();           // topmost popup, else the active window's panel
int setActivePanel(int panel);
// installPopup + runPanelLoop + removePopup.
int runModal(int panel);

int setPanelTitle(int panel, const std::string& title);
std::string panelTitle(int panel);
Rect panelRect(int panel);  // top/left on the screen
// The window's outer top-left (as setPanelPosition takes it) and its inner
// size (as setPanelSize takes it): what restores the window where it was.
Rect panelPlacement(int panel);
// The area below a main window's menu bar, relative to the panel: its top as
// laid out now (what setCtrlPosition maps through), its height what the menu
// bar leaves of the panel. The whole panel for other forms.
Rect panelContentRect(int panel);
int setPanelPosition(int panel, int top, int left);
int setPanelSize(int panel, int width, int height);
int centerPanel(int panel);
int setPanelBackColor(int panel, unsigned color);
unsigned panelBackColor(int panel);
int setPanelSizable(int panel, bool sizable);
int setCloseBoxVisible(int panel, bool visible);
Rect screenRect();

int setPanelCallback(int panel, CtrlCallback fn, void* data = nullptr);
CtrlCallback panelCallback(int panel);

// A tab control's page as a panel of its own (controls looked up inside it).
int tabPageCount(int panel, const Ref& tab);
int tabPagePanel(int panel, const Ref& tab, int index);

// ---------------------------------------------------------------- controls

int ctrlId(int panel, const std::string& name);  // UI_ERR_NO_CONTROL when absent
std::string ctrlName(int panel, int control);
std::vector<std::string> ctrlNames(int panel);
bool hasCtrl(int panel, const std::string& name);
QWidget* ctrlWidget(int panel, const Ref& ctrl);  // for drawing code; null when absent
QWidget* panelWidget(int panel);

int setCtrlCallback(int panel, const Ref& ctrl, CtrlCallback fn, void* data = nullptr);
CtrlCallback ctrlCallback(int panel, const Ref& ctrl);
void* ctrlData(int panel, const Ref& ctrl);

// Values. Integer: check box and toggle state, numeric and slider value,
// ring and list value (the item with that value is selected), tab page,
// progress. Text: string, text box, label text, button label, ring/list
// label of the selected item. Doubles: numeric controls.
int setInt(int panel, const Ref& ctrl, int value);
int getInt(int panel, const Ref& ctrl, int& value);
int intValue(int panel, const Ref& ctrl, int fallback = 0);
int setDouble(int panel, const Ref& ctrl, double value);
int getDouble(int panel, const Ref& ctrl, double& value);
int setText(int panel, const Ref& ctrl, const std::string& text);
int getText(int panel, const Ref& ctrl, std::string& text);
std::string text(int panel, const Ref& ctrl);
int setRange(int panel, const Ref& ctrl, int min, int max);
int setMaxLength(int panel, const Ref& ctrl, int length);

// Attributes.
int setDimmed(int panel, const Ref& ctrl, bool dimmed);
bool isDimmed(int panel, const Ref& ctrl);
int setVisible(int panel, const Ref& ctrl, bool visible);
bool isVisible(int panel, const Ref& ctrl);  // the control's own flag
int setLabel(int panel, const Ref& ctrl, const std::string& label);  // button, box, frame title
std::string label(int panel, const Ref& ctrl);
int setTooltip(int panel, const Ref& ctrl, const std::string& text);
std::string tooltip(int panel, const Ref& ctrl);
int setTextColor(int panel, const Ref& ctrl, unsigned color);
unsigned textColor(int panel, const Ref& ctrl);
int setBackColor(int panel, const Ref& ctrl, unsigned color);
unsigned backColor(int panel, const Ref& ctrl);
int setFocus(int panel, const Ref& ctrl);
int focusedCtrl(int panel);  // 0 when none
Rect ctrlRect(int panel, const Ref& ctrl);  // relative to the panel
int setCtrlPosition(int panel, const Ref& ctrl, int top, int left);
int setCtrlSize(int panel, const Ref& ctrl, int width, int height);
// Marks a text control as holding an unreadable value: focus, select all and
// a short red flash.
int flashParseError(int panel, const Ref& ctrl);

// Rings, list boxes, check lists and trees (top-level items). Items are
// (label, integer value); index -1 appends / means "none".
int insertItem(int panel, const Ref& ctrl, int index, const std::string& label, int value);
int deleteItems(int panel, const Ref& ctrl, int index, int count);  // count -1: to the end
int clearItems(int panel, const Ref& ctrl);
int itemCount(int panel, const Ref& ctrl);
std::string itemLabel(int panel, const Ref& ctrl, int index);
int itemValue(int panel, const Ref& ctrl, int index, int fallback = -1);
int setItemLabel(int panel, const Ref& ctrl, int index, const std::string& label);
int setItemValue(int panel, const Ref& ctrl, int index, int value);
int indexOfValue(int panel, const Ref& ctrl, int value);  // -1 when absent
int setIndex(int panel, const Ref& ctrl, int index);
int getIndex(int panel, const Ref& ctrl);  // -1 when none (or an Error)
int setItemGrey(int panel, const Ref& ctrl, int index, bool grey);  // look only
bool isItemGrey(int panel, const Ref& ctrl, int index);
// An item's text colour (COLOR_DEFAULT: the control's own); a look only.
int setItemTextColor(int panel, const Ref& ctrl, int index, unsigned color);
unsigned itemTextColor(int panel, const Ref& ctrl, int index);  // COLOR_DEFAULT when none is set
// An item's background (COLOR_DEFAULT: the control's own); a look only.
int setItemBackColor(int panel, const Ref& ctrl, int index, unsigned color);
unsigned itemBackColor(int panel, const Ref& ctrl, int index);  // COLOR_DEFAULT when none is set
int setItemChecked(int panel, const Ref& ctrl, int index, bool checked);
bool isItemChecked(int panel, const Ref& ctrl, int index);
int checkedCount(int panel, const Ref& ctrl);
int setTreeItemText(int panel, const Ref& ctrl, int index, int column, const std::string& text);
std::string treeItemText(int panel, const Ref& ctrl, int index, int column);
int setTreeColumnColor(int panel, const Ref& ctrl, int column, unsigned color);

// ---------------------------------------------------------------- tables
// Rows and columns count from 1.

enum CellType { CELL_TEXT = 0, CELL_NUMERIC = 1, CELL_PICTURE = 2 };
enum Align { ALIGN_LEFT = 0, ALIGN_CENTER = 1, ALIGN_RIGHT = 2 };
enum ScrollBars { SCROLL_NONE = 0, SCROLL_VERTICAL = 1, SCROLL_HORIZONTAL = 2, SCROLL_BOTH = 3 };
enum CellArea { AREA_NONE = 0, AREA_CELL = 1, AREA_ROW_LABEL = 2, AREA_COLUMN_LABEL = 3 };

// Every attribute of a cell but its content.
struct CellStyle {
    unsigned back = COLOR_TRANSPARENT;
    unsigned text = COLOR_DEFAULT;
    bool bold = false;
    int pointSize = 0;  // 0: the table's font
    int align = ALIGN_LEFT;
    bool bottomLine = true;  // bottom grid line drawn
    bool shade = false;      // alternate-row shade
    int type = CELL_TEXT;
    bool operator==(const CellStyle&) const = default;
};

int insertRows(int panel, const Ref& table, int before, int count);  // before -1: append
int deleteRows(int panel, const Ref& table, int first, int count);   // count -1: to the end
int insertColumns(int panel, const Ref& table, int before, int count);
int deleteColumns(int panel, const Ref& table, int first, int count);
int rowCount(int panel, const Ref& table);
int columnCount(int panel, const Ref& table);
int setColumnWidth(int panel, const Ref& table, int column, int width);
int columnWidth(int panel, const Ref& table, int column);
int setColumnLabel(int panel, const Ref& table, int column, const std::string& label);
std::string columnLabel(int panel, const Ref& table, int column);
int setRowHeight(int panel, const Ref& table, int row, int height);  // fixes the row's height
int rowHeight(int panel, const Ref& table, int row);
int setRowLabel(int panel, const Ref& table, int row, const std::string& label);
std::string rowLabel(int panel, const Ref& table, int row);
int setRowLabelWidth(int panel, const Ref& table, int width);
int setLabelsVisible(int panel, const Ref& table, bool rowLabels, bool columnLabels);
int setScrollBars(int panel, const Ref& table, int bars);
int setGridVisible(int panel, const Ref& table, bool visible);
// Holds drawing while a table is filled; nests.
int suspendTableUpdates(int panel, const Ref& table, bool suspend);

// Rows without cells of their own: the table shows `rows` rows whose texts
// `text(row, column)` (1-based, CP1250) gives when a cell is drawn or read,
// so a long list costs nothing to show. Replaces every row and cell the
// table had; attributes set on cells afterwards (backgrounds) apply on top
// and a text set on a cell stands in front of the function's. A height > 0
// is every row's. 0 rows or an empty function end it.
int setTableRows(int panel, const Ref& table, int rows, std::function<std::string(int row, int column)> text,
                 int height = 0);
// A text an empty table shows in place of its rows ("" for none); it is
// shown while the table has no rows. The text shown, "" while there are rows.
int setTablePlaceholder(int panel, const Ref& table, const std::string& text);
std::string tablePlaceholder(int panel, const Ref& table);
// Shares the table's width among its columns by weight, each column at
// least as wide as its label; weight 0 hides a column.
int shareColumnWidths(int panel, const Ref& table, const std::vector<int>& weights);
int setCellText(int panel, const Ref& table, int row, int column, const std::string& text);
std::string cellText(int panel, const Ref& table, int row, int column);
int setCellInt(int panel, const Ref& table, int row, int column, int value);  // makes the cell numeric
int cellInt(int panel, const Ref& table, int row, int column, int fallback = 0);
int setCellDouble(int panel, const Ref& table, int row, int column, double value);
double cellDouble(int panel, const Ref& table, int row, int column, double fallback = 0);
int setCellBitmap(int panel, const Ref& table, int row, int column, int bitmap);  // 0 clears
int cellBitmap(int panel, const Ref& table, int row, int column);
int setCellType(int panel, const Ref& table, int row, int column, int type);
// Whether the user may edit a cell (cells are editable unless the table's
// form says otherwise); every cell of a column with `row` -1.
int setCellEditable(int panel, const Ref& table, int row, int column, bool editable);
bool cellEditable(int panel, const Ref& table, int row, int column);
int cellType(int panel, const Ref& table, int row, int column);
int setCellStyle(int panel, const Ref& table, int row, int column, const CellStyle& style);
CellStyle cellStyle(int panel, const Ref& table, int row, int column);
int setCellBackColor(int panel, const Ref& table, int row, int column, unsigned color);
unsigned cellBackColor(int panel, const Ref& table, int row, int column);
int setCellTextColor(int panel, const Ref& table, int row, int column, unsigned color);
unsigned cellTextColor(int panel, const Ref& table, int row, int column);
int setCellBold(int panel, const Ref& table, int row, int column, bool bold);
int setCellPointSize(int panel, const Ref& table, int row, int column, int size);
int setCellAlignment(int panel, const Ref& table, int row, int column, int align);
int setCellBottomLine(int panel, const Ref& table, int row, int column, bool visible);
int setCellShade(int panel, const Ref& table, int row, int column, bool shade);
// The same background (and text) to a range; row/column -1 up to the last.
int setRangeBackColor(int panel, const Ref& table, int row1, int col1, int row2, int col2, unsigned color);
int clearRange(int panel, const Ref& table, int row1, int col1, int row2, int col2);  // texts only

int setActiveCell(int panel, const Ref& table, int row, int column);
int activeCell(int panel, const Ref& table, int& row, int& column);  // 0,0 when none
// The cell under a point given relative to the panel; returns a CellArea.
int cellFromPoint(int panel, const Ref& table, int x, int y, int& row, int& column);
Rect cellRect(int panel, const Ref& table, int row, int column);  // relative to the panel
// The cell area of the table without its scroll bars, relative to the panel.
Rect tableDataRect(int panel, const Ref& table);
// The height that shows every row without scrolling: column labels, rows
// and frame (also of a table that was never shown).
int tableFullHeight(int panel, const Ref& table);

// ---------------------------------------------------------------- timers
// A timer is a control: in a form, a hidden QWidget with the dynamic
// properties "timerInterval" (seconds), optional "timerEnabled" (default
// true) and "holdWhenBusy" (ticks are dropped while vt::sys::isBusy()), and its
// "callback". A tick is never delivered while the same timer's callback runs.

int newTimer(int panel, const std::string& name, double seconds, CtrlCallback fn,
             void* data = nullptr, bool enabled = true);
int setTimerInterval(int panel, const Ref& timer, double seconds);
double timerInterval(int panel, const Ref& timer);
int setTimerEnabled(int panel, const Ref& timer, bool enabled);
bool isTimerEnabled(int panel, const Ref& timer);
int setTimerHoldWhenBusy(int panel, const Ref& timer, bool hold);
// Delivers one tick now, as the timer itself would (held while busy, never
// re-entered). Returns 1 when delivered, 0 when held.
int tickTimer(int panel, const Ref& timer);

// ---------------------------------------------------------------- menus

// The menu bar of a panel whose form is a QMainWindow (0 when none).
int panelMenuBar(int panel);
// Loads the QMenuBar named `barName` from a resource as a menu bar of its
// own (for popup menus); `panel` is the panel its callbacks report.
int loadMenuBar(int panel, const std::string& resource, const std::string& barName);
int discardMenuBar(int menuBar);
bool isMenuBar(int menuBar);

// Items are numbered 2, 3, ... in form order; menus and submenus take
// numbers too. A QAction with the dynamic property "separator" true is a
// named separator.
int menuItemId(int menuBar, const std::string& name);
std::string menuItemName(int menuBar, int item);
std::vector<std::string> menuItemNames(int menuBar, const std::string& menu);  // "" = the bar
int setMenuItemDimmed(int menuBar, const Ref& item, bool dimmed);
bool isMenuItemDimmed(int menuBar, const Ref& item);
int setMenuItemChecked(int menuBar, const Ref& item, bool checked);
bool isMenuItemChecked(int menuBar, const Ref& item);
int setMenuItemLabel(int menuBar, const Ref& item, const std::string& label);
std::string menuItemLabel(int menuBar, const Ref& item);
int setMenuItemCallback(int menuBar, const Ref& item, MenuCallback fn, void* data = nullptr);
bool menuItemExists(int menuBar, const Ref& item);
int deleteMenuItem(int menuBar, const Ref& item);
// Inserts an item into `menu` before `before` (-1 / "" : at the end);
// returns its id.
int insertMenuItem(int menuBar, const Ref& menu, const Ref& before, const std::string& label,
                   MenuCallback fn = {}, void* data = nullptr, const std::string& name = "");
int insertMenuSeparator(int menuBar, const Ref& menu, const Ref& before);
int emptyMenu(int menuBar, const Ref& menu);
int menuItemCount(int menuBar, const Ref& menu);
// Shows `menu` of a menu bar as a popup at a point relative to `panel` and
// waits for the choice; returns the chosen item's id (its callback has been
// called) or 0 when the menu was dismissed. Goes through the popup service.
int runPopupMenu(int menuBar, const Ref& menu, int panel, int top, int left);

// ---------------------------------------------------------------- localisation
// Texts by name, as a panel language file gives them (read by the program's
// language-pack code). A key is NAME or NAME.attribute; NAME is a control, a
// menu or menu item of the panel's own bar, or the panel itself (its title);
// names are matched exactly, else ignoring case. Attributes: label (the
// default: button, box, label or menu text), text, tooltip, itemN (ring or
// list item), colN (column label), tabN (tab page title), N from 1. Keys the
// panel does not know are skipped and, when `unknown` is given, listed.
using Texts = std::map<std::string, std::string>;
int setPanelTexts(int panel, const Texts& texts, std::vector<std::string>* unknown = nullptr);
int setMenuBarTexts(int menuBar, const Texts& texts, std::vector<std::string>* unknown = nullptr);

// ---------------------------------------------------------------- popups

struct MessageRequest {
    std::string title;
    std::string message;
    std::vector<std::string> buttons;  // 1 to 3 labels
    bool input = false;                // shows a text field
    std::string initialText;
    int maxLength = 0;                 // of the typed answer (0: unlimited)
    int enterButton = 1;
    int escButton = 1;
};
struct MessageAnswer {
    int button = 0;  // 1..3
    std::string text;
};

// Paths (folder, default file, the answer) are the system's bytes, as the
// file functions take them; the title is CP1250 text.
struct FileRequest {
    bool save = false;
    std::string folder;
    std::string defaultFile;
    std::string filter;  // "*.xml", "*.csv;*.txt"
    std::string title;
    bool restrictExtension = false;  // the chosen name must match the filter
    bool chooseFolder = false;       // a folder (new folders may be made), not a file
};
enum FileStatus { FILE_NONE = 0, FILE_EXISTING = 1, FILE_NEW = 2 };
struct FileAnswer {
    int status = FILE_NONE;
    std::string path;
};

struct PopupMenuRequest {
    int menuBar = 0;
    std::string menu;
    std::vector<std::string> items;  // names of the selectable items, in order
    int panel = 0;
    int top = 0, left = 0;
};

struct PrintAttributes {
    int areaWidth = -1;   // printable area in 1/1000 inch; -1 whole paper, 0 the panel's size
    int areaHeight = -1;
    int xOffset = -1;     // 1/1000 inch; -1 centred
    int yOffset = -1;
    bool ejectAfter = true;
    int orientation = 1;  // 1 portrait, 2 landscape
    std::string outputFile;  // a PDF file instead of the printer (the system's path bytes)
};

// A print job of several panels (beginPrintJob .. endPrintJob): each piece
// is a panel as drawn when it was printed, with the print attributes of that
// moment. Pieces printed without ejectAfter share their sheet with the
// pieces after them, up to the one that ejects: the sheet's width is shared
// equally among them, and each piece is placed in its share by its offsets
// and area as a single piece is on the whole paper. A sheet takes the
// orientation of its first piece.
struct PrintPiece {
    std::shared_ptr<QPicture> picture;
    int width = 0, height = 0;  // the panel's size in pixels
    PrintAttributes attributes;
};
struct PrintJob {
    std::vector<PrintPiece> pieces;
    bool preview = false;    // shown in a preview window, printed from there
    std::string outputFile;  // a PDF file instead of the printer (the attributes' at the job's end)
};
// Pieces per sheet, in order.
std::vector<std::vector<const PrintPiece*>> printJobSheets(const PrintJob& job);
// Draws every sheet of the job on a printer that is ready (no dialog):
// 0 or UI_ERR_PRINT.
int renderPrintJob(const PrintJob& job, QPrinter& printer);

// The one replaceable service behind every popup, file choice, popup menu,
// print job and outside viewer; tests script it (TestDriver).
struct PopupService {
    std::function<MessageAnswer(const MessageRequest&)> message;
    std::function<FileAnswer(const FileRequest&)> file;
    std::function<std::string(const PopupMenuRequest&)> menu;  // the chosen item's name, "" none
    std::function<int(QWidget* panel, const PrintAttributes&, bool dialog)> print;
    // A whole job: the printer dialog (when asked) and every sheet, or the
    // preview. 0, UI_ERR_CANCELLED or UI_ERR_PRINT.
    std::function<int(const PrintJob& job, bool dialog)> printJob;
    std::function<int(const std::string& url)> openUrl;
};
PopupService& popupService();
PopupService defaultPopupService();

// The generic popup: buttons b2/b3 empty are not shown; `answer` (when not
// null) gets a text field, preset with its content and cut to maxLength.
// Returns the chosen button number.
int messagePopup(const std::string& title, const std::string& message, const std::string& b1,
                 const std::string& b2, const std::string& b3, std::string* answer, int maxLength,
                 int enterButton, int escButton);
FileAnswer fileSelectPopup(const FileRequest& request);
// Qt's own texts (file and print dialogs, standard buttons) in a language:
// the catalog "qt_<locale>.qm" of Qt's translations folder replaces the one
// installed before; an empty locale leaves Qt's English. 0, or
// UI_ERR_RESOURCE_NOT_FOUND when the catalog is not installed.
int installQtTranslations(const std::string& locale);
// Where Qt's catalogs are looked for.
std::string qtTranslationsFolder();
int openUrl(const std::string& url);
// A local file (a path of the system's bytes) in the default viewer, at the
// fragment ("topic12") when given: its file URL goes to openUrl.
int openFile(const std::string& path, const std::string& fragment = "");

// ---------------------------------------------------------------- printing

void setPrintAttributes(const PrintAttributes& attributes);
const PrintAttributes& printAttributes();
// Prints the whole panel; 0, UI_ERR_CANCELLED or UI_ERR_PRINT. While a job
// is open the panel, as drawn now, joins the job (0) and goes out with it.
int printPanel(int panel, bool dialog);
// Opens a job (a job already open is dropped); `preview` shows the job in a
// preview window instead of printing it.
void beginPrintJob(bool preview = false);
bool printJobOpen();
// Ends the job: its pieces go to the printer (through the dialog when asked)
// or to the preview. 0 (also for a job without pieces), UI_ERR_CANCELLED,
// UI_ERR_PRINT, or UI_ERR_GENERAL when no job is open.
int endPrintJob(bool dialog);
// Drops the open job unprinted.
void abandonPrintJob();

// ---------------------------------------------------------------- cursor, sound, bitmaps

enum Cursor { CURSOR_NORMAL = 0, CURSOR_MOVE = 1, CURSOR_BUSY = 2 };
void setWaitCursor(bool on);  // nests
bool waitCursorOn();
int setPanelCursor(int panel, int cursor);
int setPanelCursorBitmap(int panel, int bitmap, int hotX, int hotY);
void beep();

int loadBitmap(const std::string& path);  // handle > 0 or an Error
int discardBitmap(int bitmap);
bool isBitmap(int bitmap);
int setPicture(int panel, const Ref& ctrl, int bitmap);  // 0 clears
int setPictureFile(int panel, const Ref& ctrl, const std::string& path);

// A picture of the panel as drawn now.
QImage grabPanel(int panel);

}  // namespace vt::ui
