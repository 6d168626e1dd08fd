#pragma once
// Panel language files from panel definitions (Qt Designer forms): the
// texts a form is built with, written as the panel language file that gives
// them back (see project/langpanels.h). Used by the tool that keeps the
// shipped panel language files in step with the forms.
#include <string>
#include <utility>
#include <vector>

// The texts of one form in document order, keys as in a panel language
// file: the panel's own name for its title, NAME for a label (buttons,
// check boxes, labels, group boxes, menus, actions), NAME.tooltip,
// NAME.itemN, NAME.colN, NAME.tabN. Texts are CP1250; a text marked
// notr="true" or empty is left out. Returns the panel's name, empty with
// `error` when the text is no form.
struct FormTexts {
    std::string panel;
    std::vector<std::pair<std::string, std::string>> entries;
    int unconvertible = 0;  // characters CP1250 could not hold (became '?')
};
int ReadFormTexts(const std::string& uiXml, FormTexts& out, std::string& error);

// The panel language file text for the form: one section named after the
// panel. Values of `previous` (an existing file's text, may be empty) win
// over the form's, so translations survive a refresh; keys the form no
// longer has are dropped. Line breaks become "<nl>".
std::string PanelLanguageText(const FormTexts& form, const std::string& previous, const std::string& heading);
