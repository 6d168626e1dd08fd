// Language packs: a message bundle read as the program reads it, every
// message then filled as its callers fill it; and a panel language file.
#include <string>

#include "fuzzsupport.h"
#include "model/messages.h"
#include "model/textformat.h"
#include "project/langpacks.h"
#include "project/langpanels.h"

namespace {

// Arguments of the classes a key expects.
std::vector<FmtArg> argsFor(std::string_view conversions)
{
    std::vector<FmtArg> args;
    for (size_t i = 1; i < conversions.size(); i += 2) {
        if (conversions[i] == 's') args.emplace_back("text");
        else if (conversions[i] == 'd') args.emplace_back(-123456789);
        else args.emplace_back(2.5);
    }
    return args;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    vt::fuzz::dataFolder();
    std::string_view body(reinterpret_cast<const char*>(data) + 1, size - 1);

    if (data[0] & 1) {
        vt::fuzz::writeDataFile("lng/fuzz_lng2.lwl", body);
        PanelLanguage panel;
        std::string error;
        VT_FUZZ_CHECK(ReadPanelLanguage(vt::fuzz::dataFolder() + "lng/fuzz_lng2.lwl", panel, error) == 0, error);
        for (const auto& [name, labels] : panel.sections) VT_FUZZ_CHECK(panel.section(name) == &labels, name);
        return 0;
    }

    // Pack 1 serves language 1 and the unlocalised language 42.
    const int language = (data[0] & 2) ? LANGUAGE_UNLOCALISED : 1;
    vt::fuzz::writeDataFile("lng/lng1.ini", body);
    int missing = LoadResourceBundle(language);
    VT_FUZZ_CHECK(missing >= 0, "the pack was written");
    for (const MessageKey& k : messageKeys()) {
        // Every text the callers receive fits their arguments.
        const std::string& text = *k.text;
        bool ok = false;
        formatChecked(text, argsFor(k.conversions), &ok);
        VT_FUZZ_CHECK(ok || text == messageNotFoundText(k.key) || text.rfind("Error preparing message", 0) == 0,
                      std::string(k.key) + ": " + text);
    }
    return 0;
}
