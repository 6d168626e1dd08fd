// Panel language files: NAME[.attribute] = "text" lines applied to a
// panel's controls, its menu bar and its title.
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

#include "platform/ui/internal.h"
#include "platform/ui/qtext.h"

namespace vt::ui {

using namespace detail;

namespace {

struct Entry {
    std::string name;
    std::string attribute;
    std::string text;
};

std::string trim(const std::string& s)
{
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Returns 0, or the 1-based number of the first line that cannot be read.
int parse(const std::string& content, std::vector<Entry>& out)
{
    int lineNo = 0;
    size_t pos = 0;
    while (pos <= content.size()) {
        size_t end = content.find('\n', pos);
        std::string line = trim(content.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
        ++lineNo;
        pos = end == std::string::npos ? content.size() + 1 : end + 1;
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        size_t eq = line.find('=');
        size_t q1 = line.find('"');
        size_t q2 = line.rfind('"');
        if (eq == std::string::npos || q1 == std::string::npos || q2 <= q1 || eq > q1) return lineNo;
        std::string key = trim(line.substr(0, eq));
        if (key.empty()) return lineNo;
        Entry e;
        size_t dot = key.find('.');
        e.name = key.substr(0, dot);
        e.attribute = dot == std::string::npos ? "label" : key.substr(dot + 1);
        std::string raw = line.substr(q1 + 1, q2 - q1 - 1);
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '\\' && i + 1 < raw.size()) {
                char n = raw[++i];
                e.text.push_back(n == 'n' ? '\n' : n == 't' ? '\t' : n);
            } else {
                e.text.push_back(raw[i]);
            }
        }
        out.push_back(std::move(e));
    }
    return 0;
}

// "item3" -> 3; -1 when the attribute is not of that form.
int numbered(const std::string& attribute, const char* prefix)
{
    std::string p(prefix);
    if (attribute.rfind(p, 0) != 0 || attribute.size() == p.size()) return -1;
    int n = 0;
    for (size_t i = p.size(); i < attribute.size(); ++i) {
        if (attribute[i] < '0' || attribute[i] > '9') return -1;
        n = n * 10 + (attribute[i] - '0');
    }
    return n;
}

bool applyToControl(Panel* p, Control* c, const Entry& e)
{
    int h = p->handle;
    QWidget* w = c->widget;
    if (!w) return false;
    if (e.attribute == "label") return setLabel(h, Ref(c->id), e.text) == 0;
    if (e.attribute == "text") return setText(h, Ref(c->id), e.text) == 0;
    if (e.attribute == "tooltip") return setTooltip(h, Ref(c->id), e.text) == 0;
    if (int n = numbered(e.attribute, "item"); n >= 1) {
        Silent s;
        if (auto* combo = qobject_cast<QComboBox*>(w); combo && n <= combo->count()) combo->setItemText(n - 1, toQt(e.text));
        else if (auto* list = qobject_cast<QListWidget*>(w); list && n <= list->count()) list->item(n - 1)->setText(toQt(e.text));
        else if (auto* tree = qobject_cast<QTreeWidget*>(w); tree && n <= tree->topLevelItemCount()) tree->topLevelItem(n - 1)->setText(0, toQt(e.text));
        else return false;
        return true;
    }
    if (int n = numbered(e.attribute, "col"); n >= 1) {
        if (auto* tree = qobject_cast<QTreeWidget*>(w); tree && n <= tree->columnCount()) {
            tree->headerItem()->setText(n - 1, toQt(e.text));
            return true;
        }
        return setColumnLabel(h, Ref(c->id), n, e.text) == 0;
    }
    if (int n = numbered(e.attribute, "tab"); n >= 1) {
        auto* tab = qobject_cast<QTabWidget*>(w);
        if (!tab || n > tab->count()) return false;
        tab->setTabText(n - 1, toQt(e.text));
        return true;
    }
    return false;
}

bool applyToMenu(MenuBar* m, const Entry& e)
{
    Item* i = item(m, Ref(e.name));
    if (!i) return false;
    if (e.attribute == "tooltip") {
        i->action->setToolTip(toQt(e.text));
        return true;
    }
    if (e.attribute != "label") return false;
    return setMenuItemLabel(m->handle, Ref(i->id), e.text) == 0;
}

int readFile(const std::string& path, std::string& content)
{
    QFile f(toQt(path));
    if (!f.exists()) return fail(UI_ERR_LANGUAGE_FILE, path);
    if (!f.open(QIODevice::ReadOnly)) return fail(UI_ERR_BAD_LANGUAGE_FILE, path + ": " + fromQt(f.errorString()));
    QByteArray bytes = f.readAll();
    content.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
    return 0;
}

}  // namespace

namespace detail {

int applyTexts(Panel* p, MenuBar* m, const std::string& content, const std::string& source)
{
    std::vector<Entry> entries;
    int bad = parse(content, entries);
    if (bad) return fail(UI_ERR_BAD_LANGUAGE_FILE, source + ": line " + std::to_string(bad));
    for (const Entry& e : entries) {
        if (p) {
            if (e.name == fromQt(p->root->objectName())) {
                if (e.attribute == "label") p->root->setWindowTitle(toQt(e.text));
                continue;
            }
            if (Control* c = control(p, Ref(e.name))) {
                applyToControl(p, c, e);
                continue;
            }
        }
        if (m) applyToMenu(m, e);
    }
    return 0;
}

}  // namespace detail

int localizePanelFromText(int handle, const std::string& content)
{
    Panel* p = panel(handle);
    if (!p) return fail(UI_ERR_BAD_HANDLE, "localise");
    return applyTexts(p, menuBar(p->menuBar), content, panelName(handle));
}

int localizeMenuBarFromText(int handle, const std::string& content)
{
    MenuBar* m = menuBar(handle);
    if (!m) return fail(UI_ERR_BAD_HANDLE, "localise menu");
    return applyTexts(nullptr, m, content, "menu bar");
}

int localizePanel(int handle, const std::string& languageFile)
{
    Panel* p = panel(handle);
    if (!p) return fail(UI_ERR_BAD_HANDLE, "localise");
    std::string content;
    if (int r = readFile(languageFile, content)) return r;
    return applyTexts(p, menuBar(p->menuBar), content, languageFile);
}

int localizeMenuBar(int handle, const std::string& languageFile)
{
    MenuBar* m = menuBar(handle);
    if (!m) return fail(UI_ERR_BAD_HANDLE, "localise menu");
    std::string content;
    if (int r = readFile(languageFile, content)) return r;
    return applyTexts(nullptr, m, content, languageFile);
}

}  // namespace vt::ui
