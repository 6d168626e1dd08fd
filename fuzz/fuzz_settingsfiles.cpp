// The per-machine settings files: qmz.settings, qmz.scheme, qmz.templates
// and the hour mappings. The first byte picks the file.
#include <string>

#include "fuzzsupport.h"
#include "model/settings.h"
#include "platform/sys.h"
#include "project/settingsfiles.h"

namespace {

std::string mapText(const IntMap& m)
{
    std::string out;
    for (int i = 0; i < m.count(); ++i) out += std::to_string(m.idAt(i)) + ":" + std::to_string(MapGetIntByIndex(&m, i)) + ",";
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const std::string& folder = vt::fuzz::dataFolder();
    std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    SetMiscDefaults();

    switch (data[0] % 4) {
    case 0: {
        ReadMiscSettingsText(body);
        // What the program writes reads back whole and unchanged.
        std::string text = MiscSettingsText();
        VT_FUZZ_CHECK(ReadMiscSettingsText(text) == MISC_SETTINGS_LINES, text);
        VT_FUZZ_CHECK(MiscSettingsText() == text, text);
        break;
    }
    case 1:
        vt::fuzz::writeDataFile("qmz.scheme", body);
        LoadColorScheme();
        break;
    case 2: {
        vt::fuzz::writeDataFile("qmz.templates", body);
        LoadTemplates();
        auto byDow = settings().pdfTemplatesByDOW;
        auto byDate = settings().pdfTemplatesByDate;
        VT_FUZZ_CHECK(SaveTemplates() == 0, body);
        LoadTemplates();
        // (A control character taken as a column code is written as a blank:
        // left as it is, such templates are not compared.)
        bool control = false;
        for (const auto* set : {&byDow, &byDate})
            for (const std::string& t : *set)
                for (unsigned char c : t) control = control || c < 0x20;
        if (!control)
            VT_FUZZ_CHECK(settings().pdfTemplatesByDOW == byDow && settings().pdfTemplatesByDate == byDate, body);
        break;
    }
    default: {
        const std::string path = folder + "qmz.toschmap";
        vt::fuzz::writeDataFile("qmz.toschmap", body);
        IntMap first;
        NewSortedMap(&first, 8, 8);
        LoadMiscHrsMapping(path, &first);
        // The rewritten file is in normal form: reading it again changes
        // neither the file nor the values.
        std::string rewritten = vt::sys::readFile(path).value_or("<gone>");
        IntMap second;
        NewSortedMap(&second, 8, 8);
        LoadMiscHrsMapping(path, &second);
        VT_FUZZ_CHECK(vt::sys::readFile(path).value_or("<gone>") == rewritten, rewritten);
        VT_FUZZ_CHECK(mapText(first) == mapText(second), rewritten);
        break;
    }
    }
    return 0;
}
