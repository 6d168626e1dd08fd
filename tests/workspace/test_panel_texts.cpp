// Every panel of ui/, as built and in every shipped language: each label's,
// button's and list item's text fits its control with the default font.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>
#include <QXmlStreamReader>

#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "model/messages.h"
#include "platform/sys.h"
#include "platform/ui/testdriver.h"
#include "platform/ui/ui.h"
#include "project/langpacks.h"
#include "project/langpanels.h"
#include "support/testsupport.h"
#include "workspace/shell.h"

namespace ui = vt::ui;

namespace {

// The callbacks a form names, so that it loads without the screen's code.
struct FormCallbacks {
    // The same callback name may occur several times in a form; the sets keep it once. A name goes
    // into `menus` when its property lies inside an action element, otherwise into `controls`.
    std::set<std::string> controls, menus;
};

// Walks the form's XML with a stack of the element names still open, so that a callback's string
// can be told apart by what surrounds it. A resource that cannot be opened gives two empty sets,
// not an error; the form then shows its trouble when it is loaded.
FormCallbacks callbacksOf(const QString& resource)
{
    FormCallbacks out;
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly)) return out;
    QXmlStreamReader xml(&file);
    std::vector<QString> open;
    bool inCallback = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            open.push_back(xml.name().toString());
            // Set anew at each property start, so the string of a following property is not taken
            // for a callback name.
            if (xml.name() == u"property") inCallback = xml.attributes().value("name") == u"callback";
            if (xml.name() == u"string" && inCallback) {
                // The action element need not be the direct parent: with widget, action, property
                // and string open, the name counts as a menu callback because one entry of the
                // stack is an action.
                bool inAction = false;
                for (const QString& e : open) inAction = inAction || e == u"action";
                std::string name = xml.readElementText().toStdString();
                // readElementText() has already read past the string's end tag, so the end branch
                // below does not see it. Without this pop the stack would keep a stale "string"
                // and later end tags would remove the wrong entries, leaving an "action" open too
                // long.
                open.pop_back();
                (inAction ? out.menus : out.controls).insert(name);
            }
        } else if (xml.isEndElement()) {
            if (!open.empty()) open.pop_back();
            if (xml.name() == u"property") inCallback = false;
        }
    }
    return out;
}

// The text as drawn: '&' marks a mnemonic, "&&" is one '&'.
QString withoutMnemonics(QString text)
{
    // The double ampersands are parked as U+0001 first, because the next step removes every '&'.
    // "Save && E&xit" becomes "Save \x01 E&xit", then "Save \x01 Exit", then "Save & Exit".
    text.replace(QLatin1String("&&"), QString(QChar(0x1)));
    text.remove('&');
    text.replace(QChar(0x1), '&');
    return text;
}

// The letter after a single '&', upper case; null when the text has none.
QChar mnemonicOf(const QString& text)
{
    // Stops one short of the end, so a trailing '&' with no letter behind it yields null and
    // text[i + 1] stays in range.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            // Together with the loop's own step this passes both ampersands; otherwise the second
            // one of "&&x" would be read as marking the x.
            ++i;
            continue;
        }
        return text[i + 1].toUpper();
    }
    return {};
}

int widestLine(const QFontMetrics& fm, const QString& text)
{
    // Lines are measured one by one, since horizontalAdvance() knows nothing of line breaks. An
    // empty text gives 0.
    int w = 0;
    for (const QString& l : text.split('\n')) w = std::max(w, fm.horizontalAdvance(l));
    return w;
}

// Both numbers are pixels. They are widths, except for a word-wrapped label and for a control name
// ending in " (height)", where they are heights.
struct Misfit {
    std::string control, text;
    int needed, available;
};

// Measures by the way the label draws: wrapped text by the height it needs at the present width,
// rich text through a document, plain text by font metrics. At most one misfit is added per label,
// and width is looked at before height. Labels flagged as pictures and empty ones are passed over.
void checkLabel(QLabel* label, std::vector<Misfit>& out)
{
    if (label->property("picture").toBool() || label->text().isEmpty()) return;
    const QRect area = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    const QFontMetrics fm(label->font());
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    if (label->wordWrap()) {
        // heightForWidth() includes the label's margins, so it is compared with the full height
        // and not with `area`. Width is not tested here, because the text breaks at it.
        int height = label->heightForWidth(label->width());
        if (height > label->height())
            out.push_back({(label->objectName()).toStdString(), (label->text()).toStdString(), height,
                           label->height()});
        return;
    }
    int width = 0;
    int height = 0;
    if (rich) {
        QTextDocument doc;
        doc.setDefaultFont(label->font());
        // A QTextDocument has a margin of its own by default, which would be added to both sizes
        // and report texts that fit.
        doc.setDocumentMargin(0);
        doc.setHtml(label->text());
        // Rounded up, so that a text needing 80.2 pixels does not pass in 80.
        width = static_cast<int>(std::ceil(doc.idealWidth()));
        height = static_cast<int>(std::ceil(doc.size().height()));
    } else {
        // A QLabel treats '&' as a mnemonic mark only when it has a buddy; without one the
        // character is drawn and takes up width.
        QString shown = label->buddy() ? withoutMnemonics(label->text()) : label->text();
        width = widestLine(fm, shown);
        height = fm.height() * static_cast<int>(shown.count('\n') + 1);
    }
    if (width > area.width())
        out.push_back({(label->objectName()).toStdString(), (label->text()).toStdString(), width, area.width()});
    else if (height > area.height())
        out.push_back({(label->objectName()).toStdString() + " (height)", (label->text()).toStdString(), height,
                       area.height()});
}

// Asks the button's own style for the room left to the text, since frame and indicator differ
// between styles. Only the width is tested. A button that is neither a push button, a check box
// nor a radio button is measured against its contents rectangle.
void checkButton(QAbstractButton* button, std::vector<Misfit>& out)
{
    if (button->text().isEmpty()) return;
    QStyle* style = button->style();
    QRect area;
    if (auto* push = qobject_cast<QPushButton*>(button)) {
        QStyleOptionButton opt;
        opt.initFrom(push);
        opt.text = push->text();
        opt.features = push->isFlat() ? QStyleOptionButton::Flat : QStyleOptionButton::None;
        area = style->subElementRect(QStyle::SE_PushButtonContents, &opt, push);
        // The label keeps the style's button margin clear of the frame.
        const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, &opt, push);
        // An odd margin gives its extra pixel to the right: 5 takes 2 from the left and 3 from the
        // right, so the whole margin is subtracted.
        area.adjust(margin / 2, 0, -(margin - margin / 2), 0);
    } else if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button)) {
        QStyleOptionButton opt;
        opt.initFrom(button);
        opt.text = button->text();
        // The contents rectangle leaves out the box or dot drawn beside the text, which would
        // otherwise count as room for it.
        area = style->subElementRect(qobject_cast<QCheckBox*>(button) ? QStyle::SE_CheckBoxContents
                                                                      : QStyle::SE_RadioButtonContents,
                                     &opt, button);
    } else {
        area = button->contentsRect();
    }
    const QFontMetrics fm(button->font());
    const int width = widestLine(fm, withoutMnemonics(button->text()));
    if (width > area.width())
        out.push_back({(button->objectName()).toStdString(), (button->text()).toStdString(), width, area.width()});
}

// Measures each item and not just the current one, because any of them may be chosen and then has
// to fit the field. Items are reported counting from 1: index 0 is ".item1".
void checkCombo(QComboBox* combo, std::vector<Misfit>& out)
{
    if (combo->count() == 0) return;
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    // initFrom() fills in only the general widget state. Editable and frame have to be set by
    // hand, as the style uses them to place the edit field.
    opt.editable = combo->isEditable();
    opt.frame = combo->hasFrame();
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
    const QFontMetrics fm(combo->font());
    for (int i = 0; i < combo->count(); ++i) {
        const int width = fm.horizontalAdvance(combo->itemText(i));
        if (width > field.width())
            out.push_back({(combo->objectName()).toStdString() + ".item" + std::to_string(i + 1),
                           (combo->itemText(i)).toStdString(), width, field.width()});
    }
}

// findChildren() searches recursively, so controls on nested pages and hidden ones are measured
// too; the root itself is not. Results come in the order labels, buttons, combo boxes.
std::vector<Misfit> misfits(QWidget* root)
{
    std::vector<Misfit> out;
    for (QLabel* l : root->findChildren<QLabel*>()) checkLabel(l, out);
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>()) checkButton(b, out);
    for (QComboBox* c : root->findChildren<QComboBox*>()) checkCombo(c, out);
    return out;
}

class PanelTexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The application object has to exist before a widget can be created, so it comes before
        // anything that loads a panel.
        ui::ensureApplication();
        InstallPanelLoader();
    }
    void TearDown() override
    {
        // Takes back what this fixture registered and leaves callbacks that were there before
        // alone. A name given both kinds stands in the list twice.
        for (const std::string& n : registered) ui::unregisterCallback(n);
        setPanelLoaderHooks({});
    }

    // Gives the form's callback names empty handlers, so that loading finds them. Must run before
    // the form is loaded. A name registered elsewhere keeps its handler, because it is then in
    // neither of the fixture's sets.
    void registerCallbacksOf(const QString& resource)
    {
        FormCallbacks names = callbacksOf(resource);
        for (const std::string& n : names.controls)
            if (!ui::isCallbackRegistered(n)) {
                ui::registerCallback(n, [](int, int, int, void*, int, int) { return 0; });
                registered.push_back(n);
                asControl.insert(n);
            }
        // A name may be a control's callback in one form and a menu item's in
        // another (the two kinds are kept apart): give it the kind it lacks.
        for (const std::string& n : names.menus)
            if (!ui::isCallbackRegistered(n) || (asControl.count(n) && !asMenu.count(n))) {
                ui::registerMenuCallback(n, [](int, int, void*, int) {});
                registered.push_back(n);
                asMenu.insert(n);
            }
    }

    // `visit` gets the panel's root while the panel is loaded. The panel is discarded right after
    // the call, so no pointer into it may be kept for later.
    int forEveryPanel(const std::function<void(const std::string& where, QWidget* root)>& visit,
                      std::ostringstream& report);

    vt::test::ScopedDataFolder data;  // only the shipped language files are read
    ui::TestDriver driver;
    std::vector<std::string> registered;
    std::set<std::string> asControl, asMenu;  // what this fixture registered, by kind
};

// Every form of ui/ loaded as the program loads it: as built (the
// first-start chooser shows that) and in every shipped language. A form
// without any language file (a test form) is taken as built only.
// Returns the number of panels visited; what does not load goes to `report`.
int PanelTexts::forEveryPanel(const std::function<void(const std::string& where, QWidget* root)>& visit,
                              std::ostringstream& report)
{
    const QStringList forms = QDir(":/ui").entryList({"*.ui"}, QDir::Files, QDir::Name);
    std::vector<int> languages = {LANGUAGE_UNLOCALISED};
    for (const LanguageChoice& l : InstalledLanguages()) languages.push_back(l.language);
    int visited = 0;
    for (const QString& form : forms) {
        const std::string file = form.toStdString();
        registerCallbacksOf(":/ui/" + form);
        // One shipped file in any language is enough to have the form visited in all of them. A
        // form with a file in one of two languages is therefore loaded three times: as built and
        // once per language.
        bool localised = false;
        for (int language : languages)
            if (language != LANGUAGE_UNLOCALISED &&
                !vt::sys::findShippedFile(PanelLanguageFileName(file, language)).empty())
                localised = true;
        for (int language : languages) {
            if (language != LANGUAGE_UNLOCALISED && !localised) continue;
            const std::string where = file + " (" + (language == LANGUAGE_UNLOCALISED ? std::string("as built")
                                                                                      : std::to_string(language)) + ")";
            int panel = QMZLoadPanel(0, file, 1, language);
            // A panel handle is positive. A failed load is written to the report and not counted,
            // and the remaining languages and forms are still tried.
            if (panel <= 0) {
                report << where << ": does not load\n";
                continue;
            }
            ++visited;
            visit(where, ui::panelWidget(panel));
            ui::discardPanel(panel);
        }
    }
    return visited;
}

TEST_F(PanelTexts, EveryTextFitsItsControlInEveryLanguage)
{
    // The lower bound of panels below counts on two languages; with fewer, this stops the test at
    // once with a clearer reason.
    ASSERT_GE(InstalledLanguages().size(), 2u);
    std::ostringstream report;
    int visited = forEveryPanel(
        [&](const std::string& where, QWidget* root) {
            for (const Misfit& m : misfits(root))
                report << where << " " << m.control << " \"" << m.text << "\": " << m.needed << " px in "
                       << m.available << "\n";
        },
        report);
    // Fifteen localised forms, each as built and in two languages, make 45 visits. Without this
    // bound an empty resource folder would leave the report empty and the test would pass.
    EXPECT_GE(visited, 3 * 15);  // every panel of ui/ is linked in
    EXPECT_TRUE(driver.popupsShown().empty());
    // Misfits are collected over all panels and compared once, so that a single run lists them
    // all.
    EXPECT_EQ(report.str(), "") << "Texts that do not fit:\n" << report.str();
}

// Every text of a panel language file reaches a control, a tab, a column, an
// item or a menu item of its panel (tab pages included) or of one of the
// form's menu bars: a key that reaches nothing leaves the built text on screen.
TEST_F(PanelTexts, EveryTextOfALanguageFileReachesItsForm)
{
    std::ostringstream report;
    int files = 0;
    const QStringList forms = QDir(":/ui").entryList({"*.ui"}, QDir::Files, QDir::Name);
    for (const QString& form : forms) {
        const std::string file = form.toStdString();
        registerCallbacksOf(":/ui/" + form);
        for (const LanguageChoice& l : InstalledLanguages()) {
            const std::string path = vt::sys::findShippedFile(PanelLanguageFileName(file, l.language));
            // A form need not have a file in each language; a missing one is no failure here.
            if (path.empty()) continue;
            PanelLanguage texts;
            std::string error;
            // A file that cannot be read ends the whole test, unlike the troubles below, which are
            // collected.
            ASSERT_EQ(0, ReadPanelLanguage(path, texts, error)) << error;
            // Loaded as built, with the file's texts applied by hand afterwards, because this way
            // the setters can hand back the keys they found no place for.
            int panel = QMZLoadPanel(0, file, 1, LANGUAGE_UNLOCALISED);
            if (panel <= 0) {
                report << file << ": does not load\n";
                continue;
            }
            ++files;
            const std::string name = ui::panelName(panel);
            for (const auto& [section, labels] : texts.sections) {
                const ui::Texts t(labels.begin(), labels.end());
                std::vector<std::string> unknown;
                // Stays 0 unless the third branch loads a bar of its own; the first two branches
                // work on what the panel already has.
                int bar = 0;
                // The order matters: a section is first compared with the panel's name, then with
                // the names standing for the menu bar already attached, and only then tried as a
                // further menu bar of the form. What fits none of these is reported with the
                // loader's reason.
                if (section == name) {
                    ui::setPanelTexts(panel, t, &unknown);
                } else if ((section == name + "_MENU" || section == "MAINMENUBAR") && ui::panelMenuBar(panel) > 0) {
                    ui::setMenuBarTexts(ui::panelMenuBar(panel), t, &unknown);
                } else if ((bar = ui::loadMenuBar(panel, file, section)) > 0) {
                    ui::setMenuBarTexts(bar, t, &unknown);
                    // This bar was loaded just to try the texts on it, so it is released here. The
                    // bar attached to the panel in the branch above is left to the panel.
                    ui::discardMenuBar(bar);
                } else {
                    report << path << ": [" << section << "] names no panel or menu bar of the form (" << ui::lastErrorDetail() << ")\n";
                    continue;
                }
                for (const std::string& key : unknown) report << path << ": [" << section << "] " << key << "\n";
            }
            ui::discardPanel(panel);
        }
    }
    // Files are counted per form and language: 15 forms in two languages make 30. It keeps the
    // test from passing when no language file is found.
    EXPECT_GE(files, 2 * 15);
    EXPECT_EQ(report.str(), "") << "Texts that reach nothing:\n" << report.str();
}

// Alt and a letter reach one item: no two menus of a bar, nor two items of a
// menu, share their accelerator.
TEST_F(PanelTexts, AcceleratorsAreUniqueInEveryMenu)
{
    std::ostringstream report;
    int menus = 0;
    forEveryPanel(
        [&](const std::string& where, QWidget* root) {
            // One entry for each menu bar and each menu, since a letter has to be unique only
            // among the items offered together.
            std::vector<std::pair<QString, QList<QAction*>>> levels;
            for (QMenuBar* bar : root->findChildren<QMenuBar*>()) levels.push_back({bar->objectName(), bar->actions()});
            for (QMenu* menu : root->findChildren<QMenu*>()) levels.push_back({menu->objectName(), menu->actions()});
            for (const auto& [name, actions] : levels) {
                ++menus;
                // Started afresh for each level, so the same letter in two different menus is no
                // clash.
                std::map<QChar, QString> taken;
                for (QAction* a : actions) {
                    QChar key = mnemonicOf(a->text());
                    // Separators and items without a marked letter have nothing to share.
                    if (key.isNull()) continue;
                    // emplace() leaves an existing entry alone, so `it` then points at the first
                    // holder of the letter. With three items on one letter, the second and the
                    // third are each reported against the first.
                    auto [it, fresh] = taken.emplace(key, a->text());
                    if (!fresh)
                        report << where << " " << name.toStdString() << ": Alt+" << QString(key).toStdString() << " in \""
                               << it->second.toStdString() << "\" and \"" << a->text().toStdString() << "\"\n";
                }
            }
        },
        report);
    // With no menus found the report would be empty for the wrong reason.
    EXPECT_GT(menus, 0);
    EXPECT_EQ(report.str(), "") << report.str();
}

}  // namespace
