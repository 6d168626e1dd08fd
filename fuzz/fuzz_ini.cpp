// Ini files: reading, the typed getters, edits, and a save read back.
#include <string>

#include "fuzzsupport.h"
#include "platform/ini.h"

namespace {

using vt::ini::IniFile;

// Sections, keys and values as the getters see them.
std::string contents(const IniFile& ini)
{
    std::string out;
    for (const std::string& s : ini.sections()) {
        out += "[" + s + "]\n";
        for (const std::string& k : ini.keys(s)) out += k + "=" + ini.find(s, k).value_or("<none>") + "\n";
    }
    for (const std::string& k : ini.keys("")) out += k + "=" + ini.find("", k).value_or("<none>") + "\n";
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string in(reinterpret_cast<const char*>(data), size);
    auto parts = vt::fuzz::split(in, '\x01', 4);

    IniFile ini;
    ini.parse(parts[0], "fuzz.ini");
    const std::string text = ini.text();
    const std::string seen = contents(ini);
    for (const std::string& s : ini.sections()) {
        VT_FUZZ_CHECK(ini.hasSection(s), s);
        for (const std::string& k : ini.keys(s)) {
            VT_FUZZ_CHECK(ini.hasKey(s, k), k);
            ini.getInt(s, k, 1);
            ini.getUnsigned(s, k, 1);
            ini.getBool(s, k, true);
            ini.getDouble(s, k, 0.5);
            VT_FUZZ_CHECK(ini.getString(s, k, "?") == *ini.find(s, k), k);
        }
    }

    // The text written reads back to the same sections, keys and values.
    IniFile back;
    back.parse(text);
    VT_FUZZ_CHECK(contents(back) == seen, text);
    VT_FUZZ_CHECK(back.text() == IniFile(back).text(), text);

    // An edit is read back from the saved file; other values stay.
    std::string section(parts[1]), key(parts[2]), value(parts[3]);
    // (A name that starts with the byte order mark would be taken for one
    // when it lands at the start of the file; names are the program's own.)
    const bool bomName = section.rfind("\xEF\xBB\xBF", 0) == 0 || key.rfind("\xEF\xBB\xBF", 0) == 0;
    if (!bomName && ini.setString(section, key, value)) {
        std::string stored = *ini.find(section, key);
        std::string path = vt::fuzz::dataFolder() + "fuzz.ini";
        VT_FUZZ_CHECK(ini.save(path) == 0, path);
        IniFile loaded;
        VT_FUZZ_CHECK(loaded.load(path) == vt::ini::LoadResult::Ok, path);
        VT_FUZZ_CHECK(loaded.find(section, key) == stored, ini.text());
        VT_FUZZ_CHECK(contents(loaded) == contents(ini), ini.text());
        VT_FUZZ_CHECK(loaded.deleteKey(section, key), ini.text());
        loaded.deleteSection(section);
    }
    ini.setInt(section, key, static_cast<long long>(size) * -977);
    ini.setDouble(section, key, size / 7.0);
    ini.setBool(section, key, size & 1);
    return 0;
}
