/*
 * Turns a Qt Designer form into the section of a language file. ReadFormTexts parses the XML and
 * lets a Collector walk the widget tree, which appends key and text pairs in CP1250 to FormTexts
 * in document order. PanelLanguageText then writes those pairs as INI lines, preferring a text
 * already present in the previous language file over the one from the form. The form's name links
 * the two steps: it is both the section name and the key of the window title.
 */
#include "project/langforms.h"

#include <cstring>
#include <map>
#include <pugixml.hpp>

#include "platform/ini.h"
#include "platform/text.h"

namespace {

// Changes ASCII letters only, so the result does not depend on the locale and bytes from 0x80 up
// stay as they are.
std::string upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Classes whose "text" property is a label (for the others it is a value).
bool labelledByText(const char* cls)
{
    static const char* const classes[] = {"QLabel", "QPushButton", "QCheckBox", "QRadioButton", "QToolButton",
                                          "QCommandLinkButton"};
    for (const char* c : classes)
        if (std::strcmp(cls, c) == 0) return true;
    return false;
}

bool labelledByTitle(const char* cls)
{
    return std::strcmp(cls, "QGroupBox") == 0 || std::strcmp(cls, "QMenu") == 0;
}

// The translatable string of a <property> or <attribute> element, or null.
pugi::xml_node stringOf(pugi::xml_node prop)
{
    // Designer marks a string that must not be translated with notr="true"; it is treated like a
    // missing one.
    pugi::xml_node s = prop.child("string");
    if (!s || s.attribute("notr").as_bool()) return {};
    return s;
}

pugi::xml_node property(pugi::xml_node node, const char* name)
{
    for (pugi::xml_node p : node.children("property"))
        if (std::strcmp(p.attribute("name").value(), name) == 0) return p;
    return {};
}

class Collector {
public:
    explicit Collector(FormTexts& out) : out_(out) {}

    void add(const std::string& key, pugi::xml_node str)
    {
        // Callers pass the lookup result unchecked: a null node or an empty string simply adds no
        // entry. Characters that CP1250 lacks are counted in unconvertible.
        if (!str) return;
        std::string utf8 = str.child_value();
        if (utf8.empty()) return;
        auto c = vt::text::utf8ToCp1250(utf8);
        out_.unconvertible += c.replaced;
        out_.entries.emplace_back(key, c.text);
    }

    void widget(pugi::xml_node w)
    {
        const char* cls = w.attribute("class").value();
        std::string name = w.attribute("name").value();
        if (!name.empty()) {
            if (labelledByText(cls)) add(name, stringOf(property(w, "text")));
            if (labelledByTitle(cls)) add(name, stringOf(property(w, "title")));
            add(name + ".tooltip", stringOf(property(w, "toolTip")));
            // The numbers are positions from 1 and advance even when an item adds nothing: if the
            // second of three items has no translatable text, the keys end in .item1 and .item3.
            int n = 0;
            for (pugi::xml_node item : w.children("item")) add(name + ".item" + std::to_string(++n),
                                                               stringOf(property(item, "text")));
            n = 0;
            for (pugi::xml_node col : w.children("column")) add(name + ".col" + std::to_string(++n),
                                                                stringOf(property(col, "text")));
            // A tab's title is stored as an attribute element of the page, not as a property of
            // the tab widget, so it is read here from each direct child widget.
            if (std::strcmp(cls, "QTabWidget") == 0) {
                n = 0;
                for (pugi::xml_node page : w.children("widget")) {
                    ++n;
                    for (pugi::xml_node a : page.children("attribute"))
                        if (std::strcmp(a.attribute("name").value(), "title") == 0)
                            add(name + ".tab" + std::to_string(n), stringOf(a));
                }
            }
        }
        // Runs for unnamed widgets too, so that named ones inside them are still found.
        children(w);
    }

    // Widgets and actions below a widget, also those placed through (nested) layouts.
    void children(pugi::xml_node parent)
    {
        for (pugi::xml_node child : parent.children()) {
            if (std::strcmp(child.name(), "widget") == 0) {
                widget(child);
            } else if (std::strcmp(child.name(), "action") == 0) {
                std::string an = child.attribute("name").value();
                if (an.empty()) continue;
                add(an, stringOf(property(child, "text")));
                add(an + ".tooltip", stringOf(property(child, "toolTip")));
            } else if (std::strcmp(child.name(), "layout") == 0 || std::strcmp(child.name(), "item") == 0) {
                // Layouts and items add no entry of their own; they are only passed through to
                // reach the widgets inside.
                children(child);
            }
        }
    }

private:
    FormTexts& out_;
};

// Keeps a text on one INI line: "a\r\nb" becomes "a<nl>b".
std::string escaped(std::string text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') continue;
        if (text[i] == '\n') out += "<nl>";
        else out += text[i];
    }
    return out;
}

}  // namespace

int ReadFormTexts(const std::string& uiXml, FormTexts& out, std::string& error)
{
    out = FormTexts{};
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(uiXml.data(), uiXml.size());
    if (!parsed) {
        error = std::string("not an XML document: ") + parsed.description();
        return -1;
    }
    pugi::xml_node top = doc.child("ui").child("widget");
    // A missing attribute reads as "", so this test catches both an absent and an empty name. The
    // name is needed as the section name.
    if (!top || !*top.attribute("name").value()) {
        error = "no form: the document has no top widget";
        return -1;
    }
    out.panel = top.attribute("name").value();
    Collector collect(out);
    collect.add(out.panel, stringOf(property(top, "windowTitle")));
    collect.widget(top);
    return 0;
}

std::string PanelLanguageText(const FormTexts& form, const std::string& previous, const std::string& heading)
{
    // Keys are matched in upper case, so an earlier text survives a change of case in a widget's
    // name. Earlier keys that the form no longer has are not carried over.
    std::map<std::string, std::string> kept;
    if (!previous.empty()) {
        vt::ini::IniFile old;
        old.parse(previous);
        for (const std::string& key : old.keys(form.panel))
            kept.emplace(upper(key), old.find(form.panel, key).value_or(""));
    }
    std::string text;
    if (!heading.empty()) text += "; " + heading + "\n";
    text += "[" + form.panel + "]\n";
    std::map<std::string, bool> written;
    for (const auto& [key, value] : form.entries) {
        std::string k = upper(key);
        // The first entry for a key wins, ignoring case: after okBtn, a later OKBTN is skipped.
        // Looking up a new key inserts false, which the next line sets to true.
        if (written[k]) continue;
        written[k] = true;
        auto it = kept.find(k);
        // A kept text comes from an INI line already, so only texts from the form go through
        // escaped().
        text += key + "=" + (it != kept.end() ? it->second : escaped(value)) + "\n";
    }
    return text;
}
