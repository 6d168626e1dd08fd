#include "project/permissions.h"

#include "model/log.h"
#include "platform/sys.h"
#include "platform/text.h"
#include "platform/xml.h"
#include "project/idlist.h"

namespace {

// The coding alphabet: the default collation order (specials, lower-case
// letters, upper-case letters) of the model's code page.
const std::string& codingAlphabet()
{
    static const std::string alphabet =
        " !\"#$%&'()*+,-./0123456789:;<=>?@[\\]^_`{|}~"
        "a\xE1\xE4" "bc\xE8\xE6" "d\xEF\xF0" "e\xE9\xEC\xEB" "fghi\xED" "jkl\xE5\xBE\xB3" "mn\xF2o\xF3\xF4\xF6\xF5"
        "pqr\xF8\xE0" "s\x9A\x9C\xBA" "t\x9D\xFE" "u\xFA\xF9\xFC\xFB" "vwxy\xFD" "z\x9E\x9F\xBF"
        "A\xC1\xC4" "BC\xC8\xC6" "D\xCF\xD0" "E\xC9\xCC\xCB" "FGHI\xCD" "JKL\xC5\xBC\xA3" "MN\xD2O\xD3\xD4\xD6\xD5"
        "PQR\xD8\xC0" "S\x8A\x8C\xAA" "T\x8D\xDE" "U\xDA\xD9\xDC\xDB" "VWXY\xDD" "Z\x8E\x8F\xAF";
    return alphabet;
}

std::string shift(const std::string& text, const std::string& key, int direction)
{
    const std::string& a = codingAlphabet();
    const int len = static_cast<int>(a.size());
    std::string out = text;
    if (key.empty()) return out;
    for (size_t i = 0; i < text.size(); ++i) {
        size_t p = a.find(text[i]);
        if (p == std::string::npos) continue;
        size_t kp = a.find(key[i % key.size()]);
        int k = kp == std::string::npos ? -1 : static_cast<int>(kp);
        int q = (static_cast<int>(p) + direction * k) % len;
        if (q < 0) q += len;
        out[i] = a[static_cast<size_t>(q)];
    }
    return out;
}

}  // namespace

std::string PermissionsFilePath() { return vt::sys::dataPath("permissions.xml"); }

std::string& PermissionsCodingKey()
{
    static std::string key = "vEsKtT26";
    return key;
}

std::string PermissionsCode(const std::string& text, const std::string& key) { return shift(text, key, 1); }
std::string PermissionsDecode(const std::string& text, const std::string& key) { return shift(text, key, -1); }

int CreatePermissionsFile(int count, const std::vector<std::string>& triples)
{
    vt::xml::Document doc = vt::xml::Document::create("permissions");
    vt::xml::Element root = doc.root();
    for (int i = 0; i < count && static_cast<size_t>(i * 3 + 2) < triples.size(); ++i) {
        vt::xml::Element user = root.addChild("user");
        user.setAttribute("name", triples[static_cast<size_t>(i * 3)]);
        user.setAttribute("password", PermissionsCode(triples[static_cast<size_t>(i * 3 + 1)], PermissionsCodingKey()));
        user.setText(triples[static_cast<size_t>(i * 3 + 2)]);
    }
    vt::xml::SaveOptions options;
    options.ownerOnly = true;
    if (!doc.save(PermissionsFilePath(), options)) {
        qmzLog(LOG_MAJOR, "Could not write the permissions file: %s", doc.errorText().c_str());
        return -1;
    }
    return 0;
}

int RunGpfCommand(const std::vector<std::string>& arguments)
{
    std::vector<std::string> triples;
    int count = static_cast<int>(arguments.size() / 3);
    for (size_t i = 0; i < static_cast<size_t>(count) * 3; ++i)
        triples.push_back(vt::text::utf8ToCp1250(arguments[i]).text);
    return CreatePermissionsFile(count, triples) == 0 ? 0 : 1;
}

int ReadUserPermissions(const std::string& name, const std::string& password, IntList* years)
{
    vt::xml::Document doc;
    if (!vt::sys::fileExists(PermissionsFilePath()) || !doc.load(PermissionsFilePath())) return 0;
    vt::xml::Element root = doc.root();
    if (!root) return 0;
    for (vt::xml::Element u = root.child("user"); u; u = u.nextSibling("user")) {
        auto n = u.attribute("name");
        auto p = u.attribute("password");
        if (!n || !p) continue;
        if (*n != name || PermissionsDecode(*p, PermissionsCodingKey()) != password) continue;
        if (years) {
            ReadIdList(u.text(), years);
        }
        return 1;
    }
    return 0;
}
