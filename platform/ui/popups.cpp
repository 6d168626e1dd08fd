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
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <map>

#include "platform/ui/internal.h"
#include "platform/ui/qtext.h"

namespace vt::ui {

using namespace detail;

namespace {

// The generic message form: Enter and Esc choose their buttons.
class MessageDialog : public QDialog {
public:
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
            b->setAutoDefault(false);
            int n = static_cast<int>(i) + 1;
            connect(b, &QPushButton::clicked, this, [this, n] { finish(n); });
            h->addWidget(b);
        }
        v->addLayout(h);
    }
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
    filter.replace(';', ' ');
    QString start = pathToQt(r.folder);
    if (!r.defaultFile.empty()) start = start.isEmpty() ? pathToQt(r.defaultFile) : start + "/" + pathToQt(r.defaultFile);
    QString chosen = r.chooseFolder ? QFileDialog::getExistingDirectory(nullptr, toQt(r.title), start)
                     : r.save       ? QFileDialog::getSaveFileName(nullptr, toQt(r.title), start, filter)
                                    : QFileDialog::getOpenFileName(nullptr, toQt(r.title), start, filter);
    FileAnswer a;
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
    QPoint at = p ? p->root->mapToGlobal(QPoint(r.left, r.top)) : QPoint(r.left, r.top);
    QAction* a = nullptr;
    {
        Silent s;  // the caller calls the chosen item's callback itself
        a = it->menu->exec(at);
    }
    if (!a) return {};
    m = menuBar(r.menuBar);
    Item* chosen = m ? itemOfAction(m, a) : nullptr;
    return chosen ? chosen->name : std::string();
}

int defaultPrint(QWidget* w, const PrintAttributes& attr, bool dialog)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(attr.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (!attr.outputFile.empty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pathToQt(attr.outputFile));
    } else if (dialog) {
        QPrintDialog d(&printer);
        if (d.exec() != QDialog::Accepted) return UI_ERR_CANCELLED;
    }
    QPainter painter;
    if (!painter.begin(&printer)) return UI_ERR_PRINT;
    QRectF page = printer.pageRect(QPrinter::DevicePixel);
    double dpi = printer.resolution();
    double areaW = attr.areaWidth > 0 ? attr.areaWidth * dpi / 1000.0 : page.width();
    double areaH = attr.areaHeight > 0 ? attr.areaHeight * dpi / 1000.0 : page.height();
    if (attr.areaWidth == 0) areaW = w->width() * dpi / 96.0;
    if (attr.areaHeight == 0) areaH = w->height() * dpi / 96.0;
    double scale = std::min(areaW / w->width(), areaH / w->height());
    double drawnW = w->width() * scale;
    double drawnH = w->height() * scale;
    double x = attr.xOffset >= 0 ? attr.xOffset * dpi / 1000.0 : (page.width() - drawnW) / 2;
    double y = attr.yOffset >= 0 ? attr.yOffset * dpi / 1000.0 : (page.height() - drawnH) / 2;
    painter.translate(x, y);
    painter.scale(scale, scale);
    w->render(&painter);
    bool ok = painter.end();
    return ok ? 0 : UI_ERR_PRINT;
}

int defaultOpenUrl(const std::string& url)
{
    ensureApplication();
    return QDesktopServices::openUrl(QUrl(toQt(url))) ? 0 : UI_ERR_GENERAL;
}

PrintAttributes gPrint;
std::map<int, QPixmap> gBitmaps;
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
    s.openUrl = defaultOpenUrl;
    return s;
}

PopupService& popupService()
{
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
    if (!b2.empty()) r.buttons.push_back(b2);
    if (!b3.empty()) r.buttons.push_back(b3);
    int n = static_cast<int>(r.buttons.size());
    r.enterButton = enterButton >= 1 && enterButton <= n ? enterButton : 1;
    r.escButton = escButton >= 1 && escButton <= n ? escButton : n;
    if (answer) {
        r.input = true;
        r.initialText = *answer;
        r.maxLength = maxLength;
    }
    MessageAnswer a = popupService().message ? popupService().message(r) : MessageAnswer{r.escButton, {}};
    if (a.button < 1 || a.button > n) a.button = r.escButton;
    if (answer) {
        *answer = a.text;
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
        while (start <= f.size()) {
            size_t end = f.find(';', start);
            std::string pat = f.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (pat.rfind("*", 0) == 0) pat.erase(0, 1);
            if (pat.empty() || pat == ".*" || pathToQt(a.path).endsWith(toQt(pat), Qt::CaseInsensitive)) match = true;
            if (end == std::string::npos) break;
            start = end + 1;
        }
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
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
        installed = nullptr;
    }
    if (locale.empty()) return 0;
    auto* t = new QTranslator;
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
    if (p->root->layout()) p->root->layout()->activate();
    int r = popupService().print(p->root, gPrint, dialog);
    return r < 0 ? fail(r, "print " + panelName(handle)) : r;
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
    ensureApplication();
    QPixmap pm;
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
    auto* l = qobject_cast<QLabel*>(c->widget);
    if (!l) return fail(UI_ERR_WRONG_KIND, c->name);
    if (bitmap == 0) {
        l->clear();
        c->bitmap = 0;
        return 0;
    }
    const QPixmap* pm = bitmapPixmap(bitmap);
    if (!pm) return fail(UI_ERR_BAD_HANDLE, "bitmap " + std::to_string(bitmap));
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
