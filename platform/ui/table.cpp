// Table controls: rows, columns, cells and their attributes (1-based).
#include <algorithm>
#include <functional>
#include <vector>

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include "platform/ui/internal.h"
#include "platform/ui/qtext.h"

namespace vt::ui {

using namespace detail;

namespace {

// Item data beyond Qt's own roles. An invalid QVariant stands for the default: a text cell, a
// bottom line, no shade, no picture, no number. kNumberRole holds the value behind a numeric
// cell's text and wins over that text when a number is read.
constexpr int kTypeRole = Qt::UserRole + 10;
constexpr int kNoBottomLineRole = Qt::UserRole + 11;
constexpr int kShadeRole = Qt::UserRole + 12;
constexpr int kBitmapRole = Qt::UserRole + 13;
constexpr int kNumberRole = Qt::UserRole + 14;
const char* kGridProp = "vt_grid";
const char* kSuspendProp = "vt_suspend";

// Draws the grid itself, so that a cell can hide its bottom line, and the
// alternate-row shade.
class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The rows of setTableRows: the text of a cell that holds none of its own.
    std::function<std::string(int row, int column)> source;
    // Takes Qt's 0-based indexes and calls source with 1-based ones: index 0,0 asks for cell 1,1.
    QString sourceText(int row, int column) const { return source ? toQt(source(row + 1, column + 1)) : QString(); }

    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // HasDisplay must be added by hand: the base class sets it only for an index with display
        // data, and the style draws no text without it.
        if (source && option->text.isEmpty()) {
            option->text = sourceText(index.row(), index.column());
            if (!option->text.isEmpty()) option->features |= QStyleOptionViewItem::HasDisplay;
        }
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The shade goes down before the base class paints, so that text and selection lie on top
        // of it. A background colour of the cell's own replaces it.
        if (index.data(kShadeRole).toBool() && !index.data(Qt::BackgroundRole).isValid())
            painter->fillRect(option.rect, QColor(0xEE, 0xEE, 0xEE));
        QStyledItemDelegate::paint(painter, option, index);
        auto* view = qobject_cast<const QTableWidget*>(option.widget);
        if (!view || !view->property(kGridProp).toBool()) return;
        painter->save();
        painter->setPen(QColor(0xC0, 0xC0, 0xC0));
        // QRect's right and bottom are the last pixels inside the cell: at x 0 and 50 wide, the
        // line is at x 49. No neighbour draws that edge as well, so a bottom line left out stays
        // out.
        const QRect& r = option.rect;
        painter->drawLine(r.topRight(), r.bottomRight());
        if (!index.data(kNoBottomLineRole).toBool()) painter->drawLine(r.bottomLeft(), r.bottomRight());
        painter->restore();
    }
};

// Finds the table behind a control reference. On failure it returns null and puts the result of
// fail() in *code when given; on success *code is left as it was. A control without a widget
// counts as missing, one of another class as the wrong kind.
QTableWidget* tableOf(int ph, const Ref& ref, int* code = nullptr)
{
    Control* c = control(ph, ref);
    if (!c || !c->widget) {
        int r = fail(UI_ERR_NO_CONTROL, ref.byName() ? ref.name() : std::to_string(ref.id()));
        if (code) *code = r;
        return nullptr;
    }
    auto* t = qobject_cast<QTableWidget*>(c->widget);
    if (!t) {
        int r = fail(UI_ERR_WRONG_KIND, c->name);
        if (code) *code = r;
    }
    return t;
}

bool inside(QTableWidget* t, int row, int column)
{
    return row >= 1 && column >= 1 && row <= t->rowCount() && column <= t->columnCount();
}

// Gives the cell's item, creating an empty one on first use; setItem hands it to the table, which
// then owns it. Row and column must have passed inside(). Reading functions call t->item()
// instead, so that a query adds nothing to the table.
QTableWidgetItem* cell(QTableWidget* t, int row, int column)
{
    QTableWidgetItem* it = t->item(row - 1, column - 1);
    if (!it) {
        it = new QTableWidgetItem;
        t->setItem(row - 1, column - 1, it);
    }
    return it;
}

CellDelegate* delegateOf(QTableWidget* t) { return dynamic_cast<CellDelegate*>(t->itemDelegate()); }

// The text of a cell: its own, else that of the table's rows.
QString textOf(QTableWidget* t, int row, int column)
{
    // An item with empty text counts as having none, so writing an empty text to a cell of a table
    // with source rows brings the source text back.
    QTableWidgetItem* it = t->item(row - 1, column - 1);
    QString text = it ? it->text() : QString();
    if (text.isEmpty())
        if (CellDelegate* d = delegateOf(t)) return d->sourceText(row - 1, column - 1);
    return text;
}

// Declares t and tCode in the calling function and returns the error code from there when no table
// is found. It expands to several statements, so it cannot be the body of a bare if.
#define TABLE_OR_FAIL(t, ph, ref)                \
    int t##Code = 0;                             \
    QTableWidget* t = tableOf(ph, ref, &t##Code); \
    if (!t) return t##Code

#define CELL_OR_FAIL(t, row, column) \
    if (!inside(t, row, column)) return fail(UI_ERR_OUT_OF_RANGE, "cell " + std::to_string(row) + "," + std::to_string(column))

Qt::Alignment qtAlign(int align)
{
    Qt::Alignment h = align == ALIGN_CENTER ? Qt::AlignHCenter : align == ALIGN_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
    return h | Qt::AlignVCenter;
}

// The vertical centring that qtAlign adds is a separate bit and does not disturb these tests. An
// unset alignment reads as left, matching applyStyle, which stores nothing for left.
int ourAlign(const QVariant& v)
{
    if (!v.isValid()) return ALIGN_LEFT;
    int a = v.toInt();
    if (a & Qt::AlignHCenter) return ALIGN_CENTER;
    if (a & Qt::AlignRight) return ALIGN_RIGHT;
    return ALIGN_LEFT;
}

QString numberText(const QVariant& v)
{
    // Twelve significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3. The exact double
    // stays under kNumberRole.
    if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'g', 12);
    return QString::number(v.toLongLong());
}

// Writes a complete style, clearing the roles of attributes at their default, so nothing of the
// former style remains. base supplies the family, and the size when the style asks for bold alone.
// The cell's text and stored number are not touched.
void applyStyle(QTableWidgetItem* it, const CellStyle& s, const QFont& base)
{
    it->setData(Qt::BackgroundRole, s.back == COLOR_TRANSPARENT || s.back == COLOR_DEFAULT ? QVariant() : QVariant(QBrush(qcolor(s.back))));
    it->setData(Qt::ForegroundRole, s.text == COLOR_DEFAULT ? QVariant() : QVariant(QBrush(qcolor(s.text))));
    if (s.bold || s.pointSize > 0) {
        QFont f = base;
        f.setBold(s.bold);
        if (s.pointSize > 0) f.setPointSize(s.pointSize);
        it->setData(Qt::FontRole, f);
    } else {
        it->setData(Qt::FontRole, QVariant());
    }
    it->setData(Qt::TextAlignmentRole, s.align == ALIGN_LEFT ? QVariant() : QVariant(int(qtAlign(s.align))));
    it->setData(kNoBottomLineRole, s.bottomLine ? QVariant() : QVariant(true));
    it->setData(kShadeRole, s.shade ? QVariant(true) : QVariant());
    it->setData(kTypeRole, s.type == CELL_TEXT ? QVariant() : QVariant(s.type));
    // A cell that stops being a picture loses its picture.
    if (s.type != CELL_PICTURE) {
        it->setData(kBitmapRole, QVariant());
        it->setData(Qt::DecorationRole, QVariant());
    }
}

CellStyle styleOf(const QTableWidgetItem* it)
{
    CellStyle s;
    if (!it) return s;
    QVariant b = it->data(Qt::BackgroundRole);
    if (b.isValid()) s.back = colorOf(b.value<QBrush>().color());
    QVariant f = it->data(Qt::ForegroundRole);
    if (f.isValid()) s.text = colorOf(f.value<QBrush>().color());
    QVariant font = it->data(Qt::FontRole);
    if (font.isValid()) {
        QFont q = font.value<QFont>();
        s.bold = q.bold();
        // pointSize() is -1 for a font sized in pixels; that becomes 0, which applyStyle takes as
        // no size of its own.
        s.pointSize = q.pointSize() > 0 ? q.pointSize() : 0;
    }
    s.align = ourAlign(it->data(Qt::TextAlignmentRole));
    s.bottomLine = !it->data(kNoBottomLineRole).toBool();
    s.shade = it->data(kShadeRole).toBool();
    s.type = it->data(kTypeRole).isValid() ? it->data(kTypeRole).toInt() : CELL_TEXT;
    return s;
}

}  // namespace

namespace detail {
// Row and column are Qt's 0-based ones here. After an edit the stored number no longer matches the
// text; once it is gone, cellInt and cellDouble parse the text instead.
void cellEditedByUser(QTableWidget* t, int row, int column)
{
    QTableWidgetItem* it = t->item(row, column);
    if (!it || !it->data(kNumberRole).isValid()) return;
    Silent s;
    it->setData(kNumberRole, QVariant());
}

void setUpTable(QTableWidget* t)
{
    // The grid setting is copied to the property before Qt's own grid is switched off; in the
    // other order it would be recorded as false. The delegate is made a child of the table because
    // setItemDelegate does not take ownership.
    t->setProperty(kGridProp, t->showGrid());
    t->setShowGrid(false);
    t->setItemDelegate(new CellDelegate(t));
    t->setContextMenuPolicy(Qt::NoContextMenu);  // right clicks go to the callback
}
}  // namespace detail

int insertRows(int ph, const Ref& ref, int before, int count)
{
    TABLE_OR_FAIL(t, ph, ref);
    int n = t->rowCount();
    // 0 means the front, a negative or too large number the end. With 5 rows, 0 becomes 1, while
    // -1 and 9 become 6.
    if (before < 0 || before > n + 1) before = n + 1;
    if (before == 0) before = 1;
    if (count <= 0) return 0;
    Silent s;
    // Appending is a single change of the model; inserting further up takes one per row. Inserting
    // at the same index pushes the earlier new rows down, so they fill before to before + count -
    // 1.
    if (before == n + 1) {
        t->setRowCount(n + count);
    } else {
        for (int i = 0; i < count; ++i) t->insertRow(before - 1);
    }
    return 0;
}

int deleteRows(int ph, const Ref& ref, int first, int count)
{
    TABLE_OR_FAIL(t, ph, ref);
    int n = t->rowCount();
    // Row n + 1 is accepted and deletes nothing, so deleting "from here on" also works just past
    // the last row.
    if (first < 1 || first > n + 1) return fail(UI_ERR_OUT_OF_RANGE, "row " + std::to_string(first));
    // A negative count means to the end, and one that reaches past it is cut. With 10 rows, first
    // 8 and count 5, 7 + 5 is over 10, so count becomes 3; then 7 + 3 = 10 lets setRowCount(7)
    // drop the tail at once.
    if (count < 0 || first - 1 + count > n) count = n - first + 1;
    Silent s;
    if (first - 1 + count == n) {
        t->setRowCount(first - 1);
    } else {
        for (int i = 0; i < count; ++i) t->removeRow(first - 1);
    }
    return 0;
}

int insertColumns(int ph, const Ref& ref, int before, int count)
{
    TABLE_OR_FAIL(t, ph, ref);
    int n = t->columnCount();
    // Unlike in insertRows, 0 means the end here: with 3 columns, 0, -1 and 7 all become 4.
    if (before < 1 || before > n + 1) before = n + 1;
    Silent s;
    for (int i = 0; i < count; ++i) t->insertColumn(before - 1);
    return 0;
}

int deleteColumns(int ph, const Ref& ref, int first, int count)
{
    TABLE_OR_FAIL(t, ph, ref);
    int n = t->columnCount();
    if (first < 1 || first > n + 1) return fail(UI_ERR_OUT_OF_RANGE, "column " + std::to_string(first));
    if (count < 0 || first - 1 + count > n) count = n - first + 1;
    Silent s;
    // The index stays put because the next column moves into the place of the removed one.
    for (int i = 0; i < count; ++i) t->removeColumn(first - 1);
    return 0;
}

int rowCount(int ph, const Ref& ref)
{
    TABLE_OR_FAIL(t, ph, ref);
    return t->rowCount();
}

int columnCount(int ph, const Ref& ref)
{
    TABLE_OR_FAIL(t, ph, ref);
    return t->columnCount();
}

int setColumnWidth(int ph, const Ref& ref, int column, int width)
{
    TABLE_OR_FAIL(t, ph, ref);
    if (column < 1 || column > t->columnCount()) return fail(UI_ERR_OUT_OF_RANGE, "column");
    t->setColumnWidth(column - 1, width);
    return 0;
}

int columnWidth(int ph, const Ref& ref, int column)
{
    TABLE_OR_FAIL(t, ph, ref);
    if (column < 1 || column > t->columnCount()) return fail(UI_ERR_OUT_OF_RANGE, "column");
    return t->columnWidth(column - 1);
}

int setColumnLabel(int ph, const Ref& ref, int column, const std::string& label)
{
    TABLE_OR_FAIL(t, ph, ref);
    if (column < 1 || column > t->columnCount()) return fail(UI_ERR_OUT_OF_RANGE, "column");
    QTableWidgetItem* h = t->horizontalHeaderItem(column - 1);
    if (!h) {
        h = new QTableWidgetItem;
        t->setHorizontalHeaderItem(column - 1, h);
    }
    h->setText(toQt(label));
    return 0;
}

std::string columnLabel(int ph, const Ref& ref, int column)
{
    QTableWidget* t = tableOf(ph, ref);
    if (!t || column < 1 || column > t->columnCount()) return {};
    // A column without a label item is drawn by Qt with its number; that number is not reported
    // and the result is empty.
    QTableWidgetItem* h = t->horizontalHeaderItem(column - 1);
    return h ? fromQt(h->text()) : std::string();
}

int setRowHeight(int ph, const Ref& ref, int row, int height)
{
    TABLE_OR_FAIL(t, ph, ref);
    if (row < 1 || row > t->rowCount()) return fail(UI_ERR_OUT_OF_RANGE, "row");
    // The minimum belongs to the whole header, not to this row, and is lowered but never raised:
    // from 24, a height of 18 makes it 18, and a height of 30 leaves it at 24.
    t->verticalHeader()->setMinimumSectionSize(std::min(height, t->verticalHeader()->minimumSectionSize()));
    t->setRowHeight(row - 1, height);
    return 0;
}

int rowHeight(int ph, const Ref& ref, int row)
{
    TABLE_OR_FAIL(t, ph, ref);
    if (row < 1 || row > t->rowCount()) return fail(UI_ERR_OUT_OF_RANGE, "row");
    return t->rowHeight(row - 1);
}

int setRowLabel(int ph, const Ref& ref, int row, const std::string& label)
{
    TABLE_OR_FAIL(t, ph, ref);
    if (row < 1 || row > t->rowCount()) return fail(UI_ERR_OUT_OF_RANGE, "row");
    QTableWidgetItem* h = t->verticalHeaderItem(row - 1);
    if (!h) {
        h = new QTableWidgetItem;
        t->setVerticalHeaderItem(row - 1, h);
    }
    h->setText(toQt(label));
    return 0;
}

std::string rowLabel(int ph, const Ref& ref, int row)
{
    QTableWidget* t = tableOf(ph, ref);
    if (!t || row < 1 || row > t->rowCount()) return {};
    QTableWidgetItem* h = t->verticalHeaderItem(row - 1);
    return h ? fromQt(h->text()) : std::string();
}

int setRowLabelWidth(int ph, const Ref& ref, int width)
{
    TABLE_OR_FAIL(t, ph, ref);
    QHeaderView* header = t->verticalHeader();
    header->setFixedWidth(width);
    // The width is part of the window's layout; labels that do not fit it
    // are drawn in a smaller font rather than cut.
    QFont font = t->font();
    const auto widest = [&](const QFont& f) {
        const QFontMetrics m(f);
        int w = 0;
        for (int r = 0; r < t->rowCount(); ++r)
            if (const QTableWidgetItem* h = t->verticalHeaderItem(r)) w = std::max(w, m.horizontalAdvance(h->text()));
        return w;
    };
    // Eight pixels are kept free: width 60 leaves 52 for text. The font starts from the table's
    // and loses half a point per turn until the widest label fits or it is down to 6 points, so a
    // later call with more room gets the larger font back. Labels set afterwards are not measured
    // until this runs again.
    const int room = width - 8;
    while (font.pointSizeF() > 6.0 && widest(font) > room) font.setPointSizeF(font.pointSizeF() - 0.5);
    header->setFont(font);
    return 0;
}

int setLabelsVisible(int ph, const Ref& ref, bool rowLabels, bool columnLabels)
{
    TABLE_OR_FAIL(t, ph, ref);
    t->verticalHeader()->setVisible(rowLabels);
    t->horizontalHeader()->setVisible(columnLabels);
    return 0;
}

int setScrollBars(int ph, const Ref& ref, int bars)
{
    TABLE_OR_FAIL(t, ph, ref);
    t->setVerticalScrollBarPolicy((bars & SCROLL_VERTICAL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    t->setHorizontalScrollBarPolicy((bars & SCROLL_HORIZONTAL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    return 0;
}

int setGridVisible(int ph, const Ref& ref, bool visible)
{
    TABLE_OR_FAIL(t, ph, ref);
    // Qt's own grid stays off; CellDelegate reads the property when it paints. Setting the
    // property repaints nothing by itself, hence the update.
    t->setProperty(kGridProp, visible);
    t->viewport()->update();
    return 0;
}

int suspendTableUpdates(int ph, const Ref& ref, bool suspend)
{
    TABLE_OR_FAIL(t, ph, ref);
    // Calls nest: two suspends and one resume leave depth 1 and the table still frozen. A resume
    // too many is held at 0; from -1 the next suspend would reach just 0 and freeze nothing.
    int depth = t->property(kSuspendProp).toInt() + (suspend ? 1 : -1);
    if (depth < 0) depth = 0;
    t->setProperty(kSuspendProp, depth);
    t->setUpdatesEnabled(depth == 0);
    return 0;
}

// ---------------------------------------------------------------- cells

int setCellText(int ph, const Ref& ref, int row, int column, const std::string& text)
{
    TABLE_OR_FAIL(t, ph, ref);
    CELL_OR_FAIL(t, row, column);
    Silent s;
    QTableWidgetItem* it = cell(t, row, column);
    // The stored number has to go, or cellInt and cellDouble would return it in place of the new
    // text. The cell's type stays.
    it->setData(kNumberRole, QVariant());
    it->setText(toQt(text));
    return 0;
}

std::string cellText(int ph, const Ref& ref, int row, int column)
{
    QTableWidget* t = tableOf(ph, ref);
    if (!t || !inside(t, row, column)) return {};
    return fromQt(textOf(t, row, column));
}

// Fills the table from a function instead of items. The delegate keeps text and calls it when a
// cell with no text of its own is painted or read, so whatever it captures must live as long as
// the table holds it. No items are created here, which keeps a long table cheap. Zero or fewer
// rows drop the function; a height of 0 or less leaves the row height alone.
int setTableRows(int ph, const Ref& ref, int rows, std::function<std::string(int row, int column)> text, int height)
{
    TABLE_OR_FAIL(t, ph, ref);
    CellDelegate* d = delegateOf(t);
    if (!d) return fail(UI_ERR_WRONG_KIND, "table without its cell painter");
    Silent s;
    // Old items must go first, as their own text would hide what the new source gives. Passing
    // through 0 rows also drops the heights and labels of single rows; column labels stay.
    t->clearContents();
    t->setRowCount(0);
    d->source = rows > 0 ? std::move(text) : nullptr;
    if (height > 0) {
        t->verticalHeader()->setMinimumSectionSize(std::min(height, t->verticalHeader()->minimumSectionSize()));
        t->verticalHeader()->setDefaultSectionSize(height);
    }
    t->setRowCount(std::max(0, rows));
    t->viewport()->update();
    return 0;
}

namespace {

// The text an empty table shows over its cells, kept over its viewport.
class Placeholder : public QLabel {
public:
    explicit Placeholder(QTableWidget* t) : QLabel(t->viewport()), table_(t)
    {
        setObjectName("vt_placeholder");
        setAlignment(Qt::AlignCenter);
        setWordWrap(true);
        // The label covers the whole viewport, so mouse events have to pass through to the table
        // beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // A child outside any layout is not resized with its parent, so the label watches the
        // viewport's resize events; the model's signals below tell it when rows come or go.
        t->viewport()->installEventFilter(this);
        QAbstractItemModel* m = t->model();
        for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
            connect(m, signal, this, [this] { follow(); });
        connect(m, &QAbstractItemModel::modelReset, this, [this] { follow(); });
    }
    void follow()
    {
        setGeometry(table_->viewport()->rect());
        setVisible(!text().isEmpty() && table_->rowCount() == 0);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == table_->viewport() && event->type() == QEvent::Resize) follow();
        return false;
    }

private:
    QTableWidget* table_;
};

Placeholder* placeholderOf(QTableWidget* t, bool create)
{
    auto* p = t->viewport()->findChild<Placeholder*>("vt_placeholder", Qt::FindDirectChildrenOnly);
    if (!p && create) p = new Placeholder(t);
    return p;
}

}  // namespace

int setTablePlaceholder(int ph, const Ref& ref, const std::string& text)
{
    TABLE_OR_FAIL(t, ph, ref);
    // An empty text creates no label. One that exists is kept with its text emptied, and follow()
    // hides it.
    Placeholder* p = placeholderOf(t, !text.empty());
    if (!p) return 0;
    p->setText(toQt(text));
    p->follow();
    return 0;
}

std::string tablePlaceholder(int ph, const Ref& ref)
{
    QTableWidget* t = tableOf(ph, ref);
    Placeholder* p = t ? placeholderOf(t, false) : nullptr;
    // While the table has rows the label keeps its text, but the answer here is empty.
    return p && t->rowCount() == 0 ? fromQt(p->text()) : std::string();
}

// Divides the table's width among the columns in proportion to weights. A weight of 0 or less
// gives width 0, and columns past the end of weights keep theirs. A column with a weight is at
// least its label plus 16 pixels wide, so the sum can exceed the space.
int shareColumnWidths(int ph, const Ref& ref, const std::vector<int>& weights)
{
    TABLE_OR_FAIL(t, ph, ref);
    const int n = std::min(static_cast<int>(weights.size()), t->columnCount());
    const QFontMetrics fm(t->horizontalHeader()->font());
    int sum = 0;
    std::vector<int> least(static_cast<size_t>(n), 0);
    for (int c = 0; c < n; ++c) {
        if (weights[static_cast<size_t>(c)] <= 0) continue;
        QTableWidgetItem* h = t->horizontalHeaderItem(c);
        least[static_cast<size_t>(c)] = fm.horizontalAdvance(h ? h->text() : QString::number(c + 1)) + 16;
        sum += weights[static_cast<size_t>(c)];
    }
    // A table not shown yet has no laid-out viewport: take its width less the frame and the row labels.
    int total = t->isVisible() ? t->viewport()->width()
                               : t->width() - 2 * t->frameWidth() -
                                     (t->verticalHeader()->isHidden() ? 0 : t->verticalHeader()->sizeHint().width());
    if (t->verticalScrollBar() && !t->verticalScrollBar()->isVisible() && t->rowCount() > 0)
        total -= t->style()->pixelMetric(QStyle::PM_ScrollBarExtent);  // room for it when it comes
    int used = 0;
    for (int c = 0; c < n; ++c) {
        const int w = weights[static_cast<size_t>(c)];
        if (w <= 0) {
            t->setColumnWidth(c, 0);
            continue;
        }
        // With 400 pixels and short labels, weights 1, 2, 1 give 100, 200 and 100. Weights 1, 1, 1
        // give 133 each, 399 in all, and the odd pixel is handed out below.
        const int width = std::max(least[static_cast<size_t>(c)], sum > 0 ? total * w / sum : 0);
        t->setColumnWidth(c, width);
        used += width;
    }
    // what rounding left over goes to the widest share
    int widest = -1;
    // The comparison is strict, so among equal weights the first column wins. If the minimum
    // widths have used up the total, nothing is added.
    for (int c = 0; c < n; ++c)
        if (weights[static_cast<size_t>(c)] > 0 && (widest < 0 || weights[static_cast<size_t>(c)] > weights[static_cast<size_t>(widest)]))
            widest = c;
    if (widest >= 0 && used < total) t->setColumnWidth(widest, t->columnWidth(widest) + total - used);
    return 0;
}

int setCellInt(int ph, const Ref& ref, int row, int column, int value)
{
    TABLE_OR_FAIL(t, ph, ref);
    CELL_OR_FAIL(t, row, column);
    Silent s;
    QTableWidgetItem* it = cell(t, row, column);
    it->setData(kTypeRole, CELL_NUMERIC);
    it->setData(kNumberRole, value);
    it->setText(QString::number(value));
    return 0;
}

int cellInt(int ph, const Ref& ref, int row, int column, int fallback)
{
    QTableWidget* t = tableOf(ph, ref);
    if (!t || !inside(t, row, column)) return fallback;
    QTableWidgetItem* it = t->item(row - 1, column - 1);
    QVariant v = it ? it->data(kNumberRole) : QVariant();
    // A stored number loses its fraction towards zero: 2.9 set by setCellDouble reads as 2.
    if (v.isValid()) return static_cast<int>(v.toDouble());
    bool ok = false;
    // The whole text must be an integer: "12" with blanks around it gives 12, while "12.5" and an
    // empty text give fallback. textOf brings in the text of source rows too.
    int n = textOf(t, row, column).trimmed().toInt(&ok);
    return ok ? n : fallback;
}

int setCellDouble(int ph, const Ref& ref, int row, int column, double value)
{
    TABLE_OR_FAIL(t, ph, ref);
    CELL_OR_FAIL(t, row, column);
    Silent s;
    QTableWidgetItem* it = cell(t, row, column);
    it->setData(kTypeRole, CELL_NUMERIC);
    it->setData(kNumberRole, value);
    it->setText(numberText(QVariant(value)));
    return 0;
}

double cellDouble(int ph, const Ref& ref, int row, int column, double fallback)
{
    QTableWidget* t = tableOf(ph, ref);
    if (!t || !inside(t, row, column)) return fallback;
    QTableWidgetItem* it = t->item(row - 1, column - 1);
    if (!it) return fallback;
    QVariant v = it->data(kNumberRole);
    // The double comes back in full, not with the twelve digits on display. Without one the item's
    // text is parsed with a decimal point in any locale: "1.5" is read, "1,5" gives fallback.
    if (v.isValid()) return v.toDouble();
    bool ok = false;
    double d = it->text().trimmed().toDouble(&ok);
    return ok ? d : fallback;
}

int setCellBitmap(int ph, const Ref& ref, int row, int column, int bitmap)
{
    TABLE_OR_FAIL(t, ph, ref);
    CELL_OR_FAIL(t, row, column);
    // Handle 0 takes the picture away but leaves the cell's type as picture. An unknown handle is
    // refused before the cell is touched.
    const QPixmap* pm = bitmap ? bitmapPixmap(bitmap) : nullptr;
    if (bitmap && !pm) return fail(UI_ERR_BAD_HANDLE, "bitmap " + std::to_string(bitmap));
    Silent s;
    QTableWidgetItem* it = cell(t, row, column);
    it->setData(kTypeRole, CELL_PICTURE);
    // The handle is kept beside the pixmap so that cellBitmap can return it.
    it->setData(kBitmapRole, bitmap ? QVariant(bitmap) : QVariant());
    it->setData(Qt::DecorationRole, pm ? QVariant(*pm) : QVariant());
    return 0;
}

int cellBitmap(int ph, const Ref& ref, int row, int column)
{
    QTableWidget* t = tableOf(ph, ref);
    if (!t || !inside(t, row, column)) return 0;
    QTableWidgetItem* it = t->item(row - 1, column - 1);
    return it ? it->data(kBitmapRole).toInt() : 0;
}

int setCellType(int ph, const Ref& ref, int row, int column, int type)
{
    TABLE_OR_FAIL(t, ph, ref);
    CELL_OR_FAIL(t, row, column);
    if (type < CELL_TEXT || type > CELL_PICTURE) return fail(UI_ERR_OUT_OF_RANGE, "cell type");
    Silent s;
    QTableWidgetItem* it = cell(t, row, column);
    it->setData(kTypeRole, type == CELL_TEXT ? QVariant() : QVariant(type));
    if (type != CELL_PICTURE) {
        it->setData(kBitmapRole, QVariant());
        it->setData(Qt::DecorationRole, QVariant());
    }
    // Without this a cell that was numeric would go on reading as its old number. The text is left
    // as it is.
    if (type != CELL_NUMERIC) it->setData(kNumberRole, QVariant());
    return 0;
}

int setCellEditable(int ph, const Ref& ref, int row, int column, bool editable)
{
    TABLE_OR_FAIL(t, ph, ref);
    // A negative row stands for the whole column. In a table without rows the loop then makes no
    // turn and the result is 0, whatever the column; otherwise a bad column fails on the first
    // turn, before a flag has changed.
    const int first = row < 0 ? 1 : row, last = row < 0 ? t->rowCount() : row;
    Silent s;
    for (int r = first; r <= last; ++r) {
        CELL_OR_FAIL(t, r, column);
        QTableWidgetItem* it = cell(t, r, column);
        it->setFlags(editable ? it->flags() | Qt::ItemIsEditable : it->flags() & ~Qt::ItemIsEditable);
    }
    return 0;
}

bool cellEditable(int ph, const Ref& ref, int row, int column)
{
    QTableWidget* t = tableOf(ph, ref);
    if (!t || !inside(t, row, column) || t->editTriggers() == QAbstractItemView::NoEditTriggers) return false;
    QTableWidgetItem* it = t->item(row - 1, column - 1);
    // A cell without an item counts as editable, because a new QTableWidgetItem is; NoEditTriggers
    // on the table overrules both cases.
    return !it || (it->flags() & Qt::ItemIsEditable);
}

int cellType(int ph, const Ref& ref, int row, int column)
{
    QTableWidget* t = tableOf(ph, ref);
    if (!t || !inside(t, row, column)) return CELL_TEXT;
    QTableWidgetItem* it = t->item(row - 1, column - 1);
    return it && it->data(kTypeRole).isValid() ? it->data(kTypeRole).toInt() : CELL_TEXT;
}

int setCellStyle(int ph, const Ref& ref, int row, int column, const CellStyle& style)
{
    TABLE_OR_FAIL(t, ph, ref);
    CELL_OR_FAIL(t, row, column);
    Silent s;
    applyStyle(cell(t, row, column), style, t->font());
    return 0;
}

CellStyle cellStyle(int ph, const Ref& ref, int row, int column)
{
    QTableWidget* t = tableOf(ph, ref);
    if (!t || !inside(t, row, column)) return {};
    return styleOf(t->item(row - 1, column - 1));
}

namespace {
// Changes one attribute by reading the style, passing it to change and writing all of it back. The
// type is part of the style, so a picture cell keeps its picture; the stored number is not, and
// applyStyle leaves it alone.
template <class F>
int editStyle(int ph, const Ref& ref, int row, int column, F change)
{
    TABLE_OR_FAIL(t, ph, ref);
    CELL_OR_FAIL(t, row, column);
    Silent s;
    QTableWidgetItem* it = cell(t, row, column);
    CellStyle st = styleOf(it);
    change(st);
    applyStyle(it, st, t->font());
    return 0;
}
}  // namespace

int setCellBackColor(int ph, const Ref& ref, int row, int column, unsigned color)
{
    TABLE_OR_FAIL(t, ph, ref);
    CELL_OR_FAIL(t, row, column);
    Silent s;
    // Transparent and default both clear the role, after which a shade set on the cell can show
    // again.
    cell(t, row, column)->setData(Qt::BackgroundRole, color == COLOR_TRANSPARENT || color == COLOR_DEFAULT ? QVariant() : QVariant(QBrush(qcolor(color))));
    return 0;
}

unsigned cellBackColor(int ph, const Ref& ref, int row, int column) { return cellStyle(ph, ref, row, column).back; }

int setCellTextColor(int ph, const Ref& ref, int row, int column, unsigned color)
{
    return editStyle(ph, ref, row, column, [&](CellStyle& s) { s.text = color; });
}

unsigned cellTextColor(int ph, const Ref& ref, int row, int column) { return cellStyle(ph, ref, row, column).text; }

int setCellBold(int ph, const Ref& ref, int row, int column, bool bold)
{
    return editStyle(ph, ref, row, column, [&](CellStyle& s) { s.bold = bold; });
}

int setCellPointSize(int ph, const Ref& ref, int row, int column, int size)
{
    return editStyle(ph, ref, row, column, [&](CellStyle& s) { s.pointSize = size; });
}

int setCellAlignment(int ph, const Ref& ref, int row, int column, int align)
{
    return editStyle(ph, ref, row, column, [&](CellStyle& s) { s.align = align; });
}

int setCellBottomLine(int ph, const Ref& ref, int row, int column, bool visible)
{
    return editStyle(ph, ref, row, column, [&](CellStyle& s) { s.bottomLine = visible; });
}

int setCellShade(int ph, const Ref& ref, int row, int column, bool shade)
{
    return editStyle(ph, ref, row, column, [&](CellStyle& s) { s.shade = shade; });
}

namespace {
// Turns a negative end into the last row or column, then checks both corners and their order. In a
// table of 10 rows and 4 columns, 2,1 to -1,-1 becomes 2,1 to 10,4. The references may have
// changed even when the result is false.
bool normaliseRange(QTableWidget* t, int& r1, int& c1, int& r2, int& c2)
{
    if (r2 < 0) r2 = t->rowCount();
    if (c2 < 0) c2 = t->columnCount();
    return inside(t, r1, c1) && inside(t, r2, c2) && r1 <= r2 && c1 <= c2;
}
}  // namespace

int setRangeBackColor(int ph, const Ref& ref, int r1, int c1, int r2, int c2, unsigned color)
{
    TABLE_OR_FAIL(t, ph, ref);
    // An empty table is a success with nothing to do. normaliseRange would refuse it, since no
    // cell is inside.
    if (t->rowCount() == 0 || t->columnCount() == 0) return 0;
    if (!normaliseRange(t, r1, c1, r2, c2)) return fail(UI_ERR_OUT_OF_RANGE, "range");
    Silent s;
    QVariant v = color == COLOR_TRANSPARENT || color == COLOR_DEFAULT ? QVariant() : QVariant(QBrush(qcolor(color)));
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c) cell(t, r, c)->setData(Qt::BackgroundRole, v);
    return 0;
}

int clearRange(int ph, const Ref& ref, int r1, int c1, int r2, int c2)
{
    TABLE_OR_FAIL(t, ph, ref);
    if (t->rowCount() == 0 || t->columnCount() == 0) return 0;
    if (!normaliseRange(t, r1, c1, r2, c2)) return fail(UI_ERR_OUT_OF_RANGE, "range");
    Silent s;
    // Cells without an item have nothing to clear and get none. Colours, type and other attributes
    // remain, and with source rows the cleared cells show the source text again.
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c)
            if (QTableWidgetItem* it = t->item(r - 1, c - 1)) {
                it->setText(QString());
                it->setData(kNumberRole, QVariant());
            }
    return 0;
}

int setActiveCell(int ph, const Ref& ref, int row, int column)
{
    TABLE_OR_FAIL(t, ph, ref);
    CELL_OR_FAIL(t, row, column);
    Silent s;
    t->setCurrentCell(row - 1, column - 1);
    return 0;
}

int activeCell(int ph, const Ref& ref, int& row, int& column)
{
    TABLE_OR_FAIL(t, ph, ref);
    QModelIndex i = t->currentIndex();
    // 0,0 means there is no current cell, as valid positions start at 1.
    row = i.isValid() ? i.row() + 1 : 0;
    column = i.isValid() ? i.column() + 1 : 0;
    return 0;
}

int cellFromPoint(int ph, const Ref& ref, int x, int y, int& row, int& column)
{
    // The point is in the coordinates of the panel's root. The outputs are cleared first, so a row
    // label leaves column 0, a column label leaves row 0 and a miss leaves both 0.
    row = column = 0;
    Panel* p = panel(ph);
    TABLE_OR_FAIL(t, ph, ref);
    QPoint at(x, y);
    QPoint v = t->viewport()->mapFrom(p->root, at);
    // Cells, row labels and column labels are separate widgets with their own coordinates, so the
    // point is mapped afresh for each. Past the last row or column indexAt finds nothing, which is
    // a miss even though the point is in the table.
    if (t->viewport()->rect().contains(v)) {
        QModelIndex i = t->indexAt(v);
        if (!i.isValid()) return AREA_NONE;
        row = i.row() + 1;
        column = i.column() + 1;
        return AREA_CELL;
    }
    QHeaderView* vh = t->verticalHeader();
    QPoint hv = vh->mapFrom(p->root, at);
    // A hidden header still has a rectangle, so its visibility is tested as well.
    if (vh->isVisible() && vh->rect().contains(hv)) {
        int r = vh->logicalIndexAt(hv.y());
        if (r < 0) return AREA_NONE;
        row = r + 1;
        return AREA_ROW_LABEL;
    }
    QHeaderView* hh = t->horizontalHeader();
    QPoint hp = hh->mapFrom(p->root, at);
    if (hh->isVisible() && hh->rect().contains(hp)) {
        int c = hh->logicalIndexAt(hp.x());
        if (c < 0) return AREA_NONE;
        column = c + 1;
        return AREA_COLUMN_LABEL;
    }
    return AREA_NONE;
}

Rect cellRect(int ph, const Ref& ref, int row, int column)
{
    Rect r;
    Panel* p = panel(ph);
    QTableWidget* t = tableOf(ph, ref);
    if (!p || !t || !inside(t, row, column)) return r;
    // visualRect is relative to the viewport and moves with scrolling, so a cell scrolled away
    // gives a rectangle outside the visible part. The result is filled in the order y, x, width,
    // height.
    QRect vr = t->visualRect(t->model()->index(row - 1, column - 1));
    QPoint tl = t->viewport()->mapTo(p->root, vr.topLeft());
    r = {tl.y(), tl.x(), vr.width(), vr.height()};
    return r;
}

int tableFullHeight(int ph, const Ref& ref)
{
    TABLE_OR_FAIL(t, ph, ref);
    // Adds frame, column labels and the rows at their present heights; a horizontal scroll bar is
    // not counted. With a 1 pixel frame, labels of 25 and four rows of 20 the result is 2 + 25 +
    // 80 = 107. isHidden() also gives the right answer before the window is shown, when
    // isVisible() would be false.
    int h = 2 * t->frameWidth();
    if (!t->horizontalHeader()->isHidden()) h += t->horizontalHeader()->sizeHint().height();
    for (int r = 0; r < t->rowCount(); ++r) h += t->rowHeight(r);
    return h;
}

Rect tableDataRect(int ph, const Ref& ref)
{
    Rect r;
    Panel* p = panel(ph);
    QTableWidget* t = tableOf(ph, ref);
    if (!p || !t) return r;
    // The viewport excludes the frame, the labels and scroll bars that take up room, so this is
    // the area where cells appear.
    QPoint tl = t->viewport()->mapTo(p->root, QPoint(0, 0));
    r = {tl.y(), tl.x(), t->viewport()->width(), t->viewport()->height()};
    return r;
}

}  // namespace vt::ui
