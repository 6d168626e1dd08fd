// Writes or refreshes the panel language files of panel definitions:
//   tool_panel_texts [--language N] [--out DIR] form.ui ...
// For each form, DIR/<form name>_lng<N>.lwl gets the form's texts (N = 1 by
// default, DIR = resources/lng). Texts already in an existing file are kept,
// so a translated file only gains the keys new in the form.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/sys.h"
#include "project/langforms.h"
#include "project/langpanels.h"

int main(int argc, char** argv)
{
    int language = 1;
    std::string out = "resources/lng";
    std::vector<std::string> forms;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--language" && i + 1 < argc) {
            language = std::atoi(argv[++i]);
        } else if (a == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr, "usage: %s [--language N] [--out DIR] form.ui ...\n", argv[0]);
            return 2;
        } else {
            forms.push_back(a);
        }
    }
    if (forms.empty() || language <= 0) {
        std::fprintf(stderr, "usage: %s [--language N] [--out DIR] form.ui ...\n", argv[0]);
        return 2;
    }
    if (!out.empty() && out.back() == '/') out.pop_back();
    int failed = 0;
    for (const std::string& form : forms) {
        auto xml = vt::sys::readFile(form);
        FormTexts texts;
        std::string error;
        if (!xml || ReadFormTexts(*xml, texts, error) != 0) {
            std::fprintf(stderr, "%s: %s\n", form.c_str(), xml ? error.c_str() : "cannot be read");
            ++failed;
            continue;
        }
        // "lng/<name>_lng<n>.lwl" -> "<out>/<name>_lng<n>.lwl"
        std::string name = PanelLanguageFileName(form, language).substr(4);
        std::string target = out + "/" + name;
        std::string previous = vt::sys::readFile(target).value_or("");
        std::string text = PanelLanguageText(texts, previous, "Panel texts of " + name);
        if (!vt::sys::writeFileAtomic(target, text, false, &error)) {
            std::fprintf(stderr, "%s: %s\n", target.c_str(), error.c_str());
            ++failed;
            continue;
        }
        std::printf("%s: %zu texts%s\n", target.c_str(), texts.entries.size(),
                    texts.unconvertible ? " (some characters are not in CP1250 and became '?')" : "");
    }
    return failed ? 1 : 0;
}
