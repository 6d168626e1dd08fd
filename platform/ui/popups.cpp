// The popup service (messages, file choice, popup menus, printing, URLs),
// its default Qt forms, cursors, bitmaps and pictures.
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPicture>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

#include "platform/ui/internal.h"
#include "platform/ui/qtext.h"

namespace vt::ui {

using namespace detail;

namespace {

// The generic message form: Enter and Esc choose their buttons.
class MessageDialog : public QDialog {
public:
    // Builds the form from the top down: message, optional input line, then the buttons aligned to
    // the right. Buttons are numbered from 1, which leaves 0 free to mean that no answer was
    // given.
    MessageDialog(const MessageRequest& r) : request(r)
    {
        setWindowTitle(toQt(r.title));
        auto* v = new QVBoxLayout(this);
        auto* text = new QLabel(toQt(r.message));
        text->setWordWrap(true);
        v->addWidget(text);
        if (r.input) {
            edit = new QLineEdit(toQt(r.initialText));
            if (r.maxLength > 0) edit->setMaxLength(r.maxLength);
            guardCp1250(edit);
            v->addWidget(edit);
        }
        auto* h = new QHBoxLayout;
        h->addStretch();
        for (size_t i = 0; i < r.buttons.size(); ++i) {
            auto* b = new QPushButton(toQt(r.buttons[i]));
            // With auto-default on, Enter would press the focused button; switched off, the key
            // comes to keyPressEvent, which takes the button named in the request.
            b->setAutoDefault(false);
            int n = static_cast<int>(i) + 1;
            connect(b, &QPushButton::clicked, this, [this, n] { finish(n); });
            h->addWidget(b);
        }
        v->addLayout(h);
    }
    // The common way out for clicks, keys and closing. The text is stored whichever button ends
    // the form, so the caller has to look at the button before using it.
    void finish(int n)
    {
        answer.button = n;
        if (edit) answer.text = fromQt(edit->text());
        done(n);
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return finish(request.enterButton);
        if (e->key() == Qt::Key_Escape) return finish(request.escButton);
        QDialog::keyPressEvent(e);
    }
    // Qt calls this when the window is closed from its frame, so closing counts as the Esc button.
    // finish calls done directly, so the two do not call each other in a circle.
    void reject() override { finish(request.escButton); }
    MessageRequest request;
    MessageAnswer answer;
    QLineEdit* edit = nullptr;
};

MessageAnswer defaultMessage(const MessageRequest& r)
{
    ensureApplication();
    MessageDialog d(r);
    d.exec();
    if (d.answer.button == 0) d.answer.button = r.escButton;
    return d.answer;
}

FileAnswer defaultFile(const FileRequest& r)
{
    ensureApplication();
    QString filter = toQt(r.filter);
    // Qt expects the patterns of one filter to be separated by spaces: "*.txt;*.csv" becomes
    // "*.txt *.csv".
    filter.replace(';', ' ');
    QString start = pathToQt(r.folder);
    // A folder and a default file are joined, so "/data" and "a.txt" start at "/data/a.txt";
    // without a folder the file name stands alone.
    if (!r.defaultFile.empty()) start = start.isEmpty() ? pathToQt(r.defaultFile) : start + "/" + pathToQt(r.defaultFile);
    QString chosen = r.chooseFolder ? QFileDialog::getExistingDirectory(nullptr, toQt(r.title), start)
                     : r.save       ? QFileDialog::getSaveFileName(nullptr, toQt(r.title), start, filter)
                                    : QFileDialog::getOpenFileName(nullptr, toQt(r.title), start, filter);
    FileAnswer a;
    // An empty path means the user cancelled, and the untouched answer is returned.
    if (chosen.isEmpty()) return a;
    a.path = pathFromQt(chosen);
    a.status = QFileInfo::exists(chosen) ? FILE_EXISTING : FILE_NEW;
    return a;
}

std::string defaultMenu(const PopupMenuRequest& r)
{
    MenuBar* m = menuBar(r.menuBar);
    Item* it = m ? item(m, Ref(r.menu)) : nullptr;
    Panel* p = panel(r.panel);
    if (!it || !it->menu) return {};
    // left and top are measured from the panel's corner; without a panel they are taken as screen
    // coordinates.
    QPoint at = p ? p->root->mapToGlobal(QPoint(r.left, r.top)) : QPoint(r.left, r.top);
    QAction* a = nullptr;
    {
        Silent s;  // the caller calls the chosen item's callback itself
        a = it->menu->exec(at);
    }
    if (!a) return {};
    // The menu ran its own event loop, during which the bar may have gone, so it is fetched again
    // before the action is matched to an item.
    m = menuBar(r.menuBar);
    Item* chosen = m ? itemOfAction(m, a) : nullptr;
    return chosen ? chosen->name : std::string();
}

// Where a piece of w x h pixels goes in a region of the page (device
// pixels): area -1 the rest of the region from the offset, 0 the piece's own
// size, else 1/1000 inch; offsets 1/1000 inch from the region's corner, -1
// centred. The piece keeps its proportions and is made smaller where it
// would reach past the region.
struct Placement {
    double x = 0, y = 0, scale = 1;
};
// Turns thousandths of an inch and widget pixels into device pixels. At 600 dpi a 480 x 240 piece
// with area 0 gets 480 * 600 / 96 = 3000 by 1500, a scale of 6.25. Centred in a region of 4800 x
// 6600 it lands at x = (4800 - 3000) / 2 = 900 and y = (6600 - 1500) / 2 = 2550.
Placement place(const PrintAttributes& attr, double w, double h, const QRectF& region, double dpi)
{
    // A centred offset counts as 0 here, so the size limits below use the full region.
    const double offX = attr.xOffset >= 0 ? attr.xOffset * dpi / 1000.0 : 0;
    const double offY = attr.yOffset >= 0 ? attr.yOffset * dpi / 1000.0 : 0;
    double areaW = attr.areaWidth > 0 ? attr.areaWidth * dpi / 1000.0 : std::max(1.0, region.width() - offX);
    double areaH = attr.areaHeight > 0 ? attr.areaHeight * dpi / 1000.0 : std::max(1.0, region.height() - offY);
    // A widget pixel is taken as 1/96 inch, which gives the piece the same size on paper at any
    // printer resolution.
    if (attr.areaWidth == 0) areaW = w * dpi / 96.0;
    if (attr.areaHeight == 0) areaH = h * dpi / 96.0;
    Placement out;
    // The smaller of the two ratios is used for both directions, which keeps the proportions. The
    // lower bounds of 1.0 avoid dividing by zero for an empty piece and keep the scale positive
    // when an offset lies beyond the region.
    out.scale = std::min(areaW / std::max(1.0, w), areaH / std::max(1.0, h));
    // Never past the region's edges.
    out.scale = std::min({out.scale, std::max(1.0, region.width() - offX) / std::max(1.0, w),
                          std::max(1.0, region.height() - offY) / std::max(1.0, h)});
    const double drawnW = w * out.scale, drawnH = h * out.scale;
    out.x = region.left() + (attr.xOffset >= 0 ? offX : (region.width() - drawnW) / 2);
    out.y = region.top() + (attr.yOffset >= 0 ? offY : (region.height() - drawnH) / 2);
    return out;
}

QPageLayout::Orientation orientationOf(const PrintAttributes& a)
{
    // Only the value 2 gives landscape; other values fall back to portrait.
    return a.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait;
}

int defaultPrint(QWidget* w, const PrintAttributes& attr, bool dialog)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(orientationOf(attr));
    // An output file takes precedence over the dialog: with both asked for, the PDF is written
    // without a question.
    if (!attr.outputFile.empty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pathToQt(attr.outputFile));
    } else if (dialog) {
        QPrintDialog d(&printer);
        if (d.exec() != QDialog::Accepted) return UI_ERR_CANCELLED;
    }
    QPainter painter;
    if (!painter.begin(&printer)) return UI_ERR_PRINT;
    // Read after the dialog, because the user may have chosen another paper or printer there. The
    // region starts at 0,0 since the painter's origin is already the corner of the printable area.
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    const Placement at = place(attr, w->width(), w->height(), QRectF(0, 0, page.width(), page.height()),
                               printer.resolution());
    painter.translate(at.x, at.y);
    painter.scale(at.scale, at.scale);
    w->render(&painter);
    bool ok = painter.end();
    return ok ? 0 : UI_ERR_PRINT;
}

int defaultPrintJob(const PrintJob& job, bool dialog)
{
    // Also guards the call of front() below, which needs at least one piece.
    if (job.pieces.empty()) return 0;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(orientationOf(job.pieces.front().attributes));
    if (!job.outputFile.empty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pathToQt(job.outputFile));
    }
    if (job.preview) {
        QPrintPreviewDialog d(&printer);
        int result = 0;
        QObject::connect(&d, &QPrintPreviewDialog::paintRequested, &d,
                         [&](QPrinter* p) { result = renderPrintJob(job, *p); });
        d.exec();
        return result;
    }
    if (job.outputFile.empty() && dialog) {
        QPrintDialog d(&printer);
        if (d.exec() != QDialog::Accepted) return UI_ERR_CANCELLED;
    }
    return renderPrintJob(job, printer);
}

int defaultOpenUrl(const std::string& url)
{
    ensureApplication();
    return QDesktopServices::openUrl(QUrl(toQt(url))) ? 0 : UI_ERR_GENERAL;
}

PrintAttributes gPrint;
// printPanel adds to this job while it is open, and prints at once when there is none.
std::unique_ptr<PrintJob> gJob;  // the open print job, null when none
// Map entries stay where they are when others are added or removed, so a pointer from bitmapPixmap
// holds until that bitmap is discarded.
std::map<int, QPixmap> gBitmaps;
// Handles start at 1 because setPicture uses 0 for "no picture". They are not reused after a
// discard.
int gNextBitmap = 1;
int gWaitDepth = 0;

}  // namespace

PopupService defaultPopupService()
{
    PopupService s;
    s.message = defaultMessage;
    s.file = defaultFile;
    s.menu = defaultMenu;
    s.print = defaultPrint;
    s.printJob = defaultPrintJob;
    s.openUrl = defaultOpenUrl;
    return s;
}

PopupService& popupService()
{
    // Made on first use and returned by reference, so a program can replace single functions. A
    // function may also be left empty: the callers here test it before the call and use a fallback
    // or an error code.
    static PopupService s = defaultPopupService();
    return s;
}

int messagePopup(const std::string& title, const std::string& message, const std::string& b1, const std::string& b2,
                 const std::string& b3, std::string* answer, int maxLength, int enterButton, int escButton)
{
    MessageRequest r;
    r.title = title;
    r.message = message;
    r.buttons.push_back(b1);
    // Empty labels are left out and the rest move up: with b2 empty and b3 given, b3 becomes
    // button 2.
    if (!b2.empty()) r.buttons.push_back(b2);
    if (!b3.empty()) r.buttons.push_back(b3);
    int n = static_cast<int>(r.buttons.size());
    // A number outside the buttons falls back to the first for Enter and the last for Esc. With
    // two buttons, an escButton of 3 becomes 2.
    r.enterButton = enterButton >= 1 && enterButton <= n ? enterButton : 1;
    r.escButton = escButton >= 1 && escButton <= n ? escButton : n;
    if (answer) {
        r.input = true;
        r.initialText = *answer;
        r.maxLength = maxLength;
    }
    MessageAnswer a = popupService().message ? popupService().message(r) : MessageAnswer{r.escButton, {}};
    // A replaced service may return a number that fits no button; it is treated as Esc.
    if (a.button < 1 || a.button > n) a.button = r.escButton;
    if (answer) {
        *answer = a.text;
        // The default form already limits typing; this cut holds other services to the same
        // length.
        if (maxLength > 0 && static_cast<int>(answer->size()) > maxLength) answer->resize(static_cast<size_t>(maxLength));
    }
    return a.button;
}

FileAnswer fileSelectPopup(const FileRequest& request)
{
    FileAnswer a = popupService().file ? popupService().file(request) : FileAnswer{};
    if (a.status != FILE_NONE && request.restrictExtension && !request.filter.empty() && !request.chooseFolder) {
        // The chosen name must end in one of the filter's extensions.
        bool match = false;
        std::string f = request.filter;
        size_t start = 0;
        // Tries the entries between semicolons in turn. For "*.txt;*.csv" and a chosen "Data.CSV",
        // ".txt" fails and ".csv" matches, as case is ignored.
        while (start <= f.size()) {
            size_t end = f.find(';', start);
            std::string pat = f.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (pat.rfind("*", 0) == 0) pat.erase(0, 1);
            // An entry that is empty, "*" or "*.*" accepts every name.
            if (pat.empty() || pat == ".*" || pathToQt(a.path).endsWith(toQt(pat), Qt::CaseInsensitive)) match = true;
            if (end == std::string::npos) break;
            start = end + 1;
        }
        // A wrong extension gives the same blank answer as a missing file service, so the caller
        // gets no path.
        if (!match) return FileAnswer{};
    }
    return a;
}

int openUrl(const std::string& url) { return popupService().openUrl ? popupService().openUrl(url) : UI_ERR_GENERAL; }

std::string qtTranslationsFolder() { return pathFromQt(QLibraryInfo::path(QLibraryInfo::TranslationsPath)); }

int installQtTranslations(const std::string& locale)
{
    ensureApplication();
    static QTranslator* installed = nullptr;
    // The earlier translator goes first, whatever follows. An empty locale thus just removes it,
    // and a failed load leaves none installed.
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
        installed = nullptr;
    }
    if (locale.empty()) return 0;
    auto* t = new QTranslator;
    // Qt builds the file name from the parts and tries shorter forms as well: for "pl_PL" it looks
    // for qt_pl_PL.qm and then for qt_pl.qm.
    if (!t->load(QLocale(QString::fromStdString(locale)), QStringLiteral("qt"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return fail(UI_ERR_RESOURCE_NOT_FOUND, "qt_" + locale + ".qm");
    }
    QCoreApplication::installTranslator(t);
    installed = t;
    return 0;
}

int openFile(const std::string& path, const std::string& fragment)
{
    QUrl url = QUrl::fromLocalFile(pathToQt(path));
    if (!fragment.empty()) url.setFragment(toQt(fragment));
    return openUrl(url.toString(QUrl::FullyEncoded).toStdString());  // ASCII
}

// ---------------------------------------------------------------- printing

void setPrintAttributes(const PrintAttributes& attributes) { gPrint = attributes; }
const PrintAttributes& printAttributes() { return gPrint; }

int printPanel(int handle, bool dialog)
{
    Panel* p = panel(handle);
    if (!p) return fail(UI_ERR_BAD_HANDLE, "print");
    if (!popupService().print) return fail(UI_ERR_PRINT, "no printing service");
    if (p->root->width() <= 0 || p->root->height() <= 0) return fail(UI_ERR_PRINT, "empty panel");
    p->root->ensurePolished();
    // Applies pending layout changes now, so that a panel which has not been shown yet prints with
    // its controls in place.
    if (p->root->layout()) p->root->layout()->activate();
    // With a job open the panel is recorded, not printed, and the dialog flag has no effect. The
    // picture holds drawing commands, so later changes to the panel do not reach the paper.
    if (gJob) {
        PrintPiece piece;
        piece.picture = std::make_shared<QPicture>();
        {
            // The inner block ends the painter before the picture is handed on; until then the
            // recording is not finished.
            QPainter painter(piece.picture.get());
            p->root->render(&painter);
        }
        piece.width = p->root->width();
        piece.height = p->root->height();
        // The attributes are copied at this moment, so they can be changed between two panels of
        // the same job.
        piece.attributes = gPrint;
        gJob->pieces.push_back(std::move(piece));
        return 0;
    }
    int r = popupService().print(p->root, gPrint, dialog);
    return r < 0 ? fail(r, "print " + panelName(handle)) : r;
}

void beginPrintJob(bool preview)
{
    // A job that is still open is replaced and its pieces are dropped.
    gJob = std::make_unique<PrintJob>();
    gJob->preview = preview;
}

bool printJobOpen() { return gJob != nullptr; }

void abandonPrintJob() { gJob.reset(); }

int endPrintJob(bool dialog)
{
    if (!gJob) return fail(UI_ERR_GENERAL, "no print job is open");
    // Taken out of gJob first, so the job is closed whatever the outcome. A printPanel call made
    // while the dialog is open then prints by itself and does not alter the job being printed.
    std::unique_ptr<PrintJob> job = std::move(gJob);
    // The output file comes from the attributes in force now, not from those stored with the
    // pieces.
    job->outputFile = gPrint.outputFile;
    if (job->pieces.empty()) return 0;
    if (!popupService().printJob) return fail(UI_ERR_PRINT, "no printing service");
    int r = popupService().printJob(*job, dialog);
    return r < 0 ? fail(r, "print job") : r;
}

// Groups pieces into sheets; a piece with ejectAfter closes its sheet. With A not ejecting, B
// ejecting and C last, the result is [A, B] and [C]. The pointers lead into job.pieces, so the job
// must outlive the result and keep its pieces unchanged.
std::vector<std::vector<const PrintPiece*>> printJobSheets(const PrintJob& job)
{
    std::vector<std::vector<const PrintPiece*>> sheets;
    bool open = false;
    for (const PrintPiece& piece : job.pieces) {
        if (!open) sheets.emplace_back();
        sheets.back().push_back(&piece);
        open = !piece.attributes.ejectAfter;
    }
    return sheets;
}

int renderPrintJob(const PrintJob& job, QPrinter& printer)
{
    const auto sheets = printJobSheets(job);
    if (sheets.empty()) return 0;
    // The first sheet as the printer is set (the user may have turned the
    // paper in the dialog); a later sheet of another orientation turns it.
    const QPageLayout::Orientation first = printer.pageLayout().orientation();
    const QPageLayout::Orientation other = first == QPageLayout::Portrait ? QPageLayout::Landscape : QPageLayout::Portrait;
    // Later sheets are compared with what the first one asked for, not with the printer. If the
    // first asked for portrait and the user turned the paper to landscape, other portrait sheets
    // print landscape too and landscape ones print portrait.
    const int firstAsked = sheets.front().front()->attributes.orientation;
    QPainter painter;
    for (size_t i = 0; i < sheets.size(); ++i) {
        const auto& sheet = sheets[i];
        // Has to come before begin or newPage, since a new orientation applies from the next page
        // on. The first piece of a sheet decides for the whole sheet.
        printer.setPageOrientation(sheet.front()->attributes.orientation == firstAsked ? first : other);
        if (i == 0) {
            if (!painter.begin(&printer)) return UI_ERR_PRINT;
        } else if (!printer.newPage()) {
            painter.end();
            return UI_ERR_PRINT;
        }
        // Read anew for each sheet, because turning the paper swaps width and height.
        const QRectF page = printer.pageRect(QPrinter::DevicePixel);
        // Pieces on one sheet stand side by side in strips of equal width: on a page 4800 wide,
        // two pieces get 0 to 2400 and 2400 to 4800.
        const double share = page.width() / double(sheet.size());
        for (size_t k = 0; k < sheet.size(); ++k) {
            const PrintPiece& piece = *sheet[k];
            // A piece without a picture leaves its strip blank; the others keep their places.
            if (!piece.picture) continue;
            const QRectF region(share * double(k), 0, share, page.height());
            const Placement at = place(piece.attributes, piece.width, piece.height, region, printer.resolution());
            // Saved and restored around each piece, so that shifts, scales and clips do not add
            // up.
            painter.save();
            painter.translate(at.x, at.y);
            painter.scale(at.scale, at.scale);
            // Set before the resolution is corrected, so the clip is still measured in the panel's
            // own pixels.
            painter.setClipRect(0, 0, piece.width, piece.height);
            // A picture plays back scaled from its resolution to the device's.
            painter.scale(double(piece.picture->logicalDpiX()) / printer.logicalDpiX(),
                          double(piece.picture->logicalDpiY()) / printer.logicalDpiY());
            // For a picture recorded at 96 dpi and a 600 dpi printer, playback enlarges by 6.25
            // and the factor 96 / 600 = 0.16 set just above cancels it, leaving the scale from
            // place.
            painter.drawPicture(0, 0, *piece.picture);
            painter.restore();
        }
    }
    return painter.end() ? 0 : UI_ERR_PRINT;
}

QImage grabPanel(int handle)
{
    Panel* p = panel(handle);
    if (!p) return {};
    return p->root->grab().toImage();
}

// ---------------------------------------------------------------- cursor, sound

void setWaitCursor(bool on)
{
    ensureApplication();
    if (on) {
        // Calls nest: after on, on, off the wait cursor stays, and the second off restores the old
        // one. Qt keeps a stack of override cursors, so just the outermost pair touches it. A
        // surplus off is ignored.
        if (gWaitDepth++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (gWaitDepth > 0) {
        if (--gWaitDepth == 0) QApplication::restoreOverrideCursor();
    }
}

bool waitCursorOn() { return gWaitDepth > 0; }

int setPanelCursor(int handle, int cursor)
{
    Panel* p = panel(handle);
    if (!p) return fail(UI_ERR_BAD_HANDLE, "cursor");
    switch (cursor) {
    case CURSOR_MOVE: p->root->setCursor(Qt::SizeAllCursor); break;
    case CURSOR_BUSY: p->root->setCursor(Qt::BusyCursor); break;
    // Other values drop the panel's own cursor, so it takes its parent's or the default one again.
    default: p->root->unsetCursor(); break;
    }
    return 0;
}

int setPanelCursorBitmap(int handle, int bitmap, int hotX, int hotY)
{
    Panel* p = panel(handle);
    if (!p) return fail(UI_ERR_BAD_HANDLE, "cursor");
    const QPixmap* pm = bitmapPixmap(bitmap);
    if (!pm) return fail(UI_ERR_BAD_HANDLE, "bitmap");
    // The cursor keeps its own copy of the pixmap, so the bitmap may be discarded afterwards.
    p->root->setCursor(QCursor(*pm, hotX, hotY));
    return 0;
}

void beep()
{
    ensureApplication();
    QApplication::beep();
}

// ---------------------------------------------------------------- bitmaps

const QPixmap* detail::bitmapPixmap(int handle)
{
    auto it = gBitmaps.find(handle);
    return it == gBitmaps.end() ? nullptr : &it->second;
}

int loadBitmap(const std::string& path)
{
    // Qt needs the application object before a pixmap can be made, so this comes before pm is
    // declared.
    ensureApplication();
    QPixmap pm;
    // Tested apart from loading, so that a missing file and an unreadable picture give different
    // errors.
    if (!QFileInfo::exists(pathToQt(path))) return fail(UI_ERR_RESOURCE_NOT_FOUND, path);
    if (!pm.load(pathToQt(path))) return fail(UI_ERR_BAD_RESOURCE, path);
    int h = gNextBitmap++;
    gBitmaps[h] = pm;
    return h;
}

int discardBitmap(int bitmap)
{
    return gBitmaps.erase(bitmap) ? 0 : fail(UI_ERR_BAD_HANDLE, "bitmap " + std::to_string(bitmap));
}

bool isBitmap(int bitmap) { return gBitmaps.count(bitmap) > 0; }

int setPicture(int handle, const Ref& ref, int bitmap)
{
    Control* c = control(handle, ref);
    if (!c || !c->widget) return fail(UI_ERR_NO_CONTROL, ref.name());
    // Pictures are shown on labels; a control with another widget is refused.
    auto* l = qobject_cast<QLabel*>(c->widget);
    if (!l) return fail(UI_ERR_WRONG_KIND, c->name);
    if (bitmap == 0) {
        l->clear();
        c->bitmap = 0;
        return 0;
    }
    const QPixmap* pm = bitmapPixmap(bitmap);
    if (!pm) return fail(UI_ERR_BAD_HANDLE, "bitmap " + std::to_string(bitmap));
    // The label keeps its own copy, so discarding the bitmap later does not clear the picture,
    // though c->bitmap then holds a handle that is no longer valid.
    l->setPixmap(*pm);
    c->bitmap = bitmap;
    return 0;
}

int setPictureFile(int handle, const Ref& ref, const std::string& path)
{
    Control* c = control(handle, ref);
    if (!c || !c->widget) return fail(UI_ERR_NO_CONTROL, ref.name());
    auto* l = qobject_cast<QLabel*>(c->widget);
    if (!l) return fail(UI_ERR_WRONG_KIND, c->name);
    QPixmap pm;
    if (!pm.load(pathToQt(path))) return fail(UI_ERR_RESOURCE_NOT_FOUND, path);
    l->setPixmap(pm);
    return 0;
}

}  // namespace vt::ui
