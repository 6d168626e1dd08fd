/*
 * Stores user names, coded passwords and year lists as XML and answers whether a given login is
 * listed. RunGpfCommand converts command arguments to CP1250 and hands them to
 * CreatePermissionsFile; ReadUserPermissions later walks the saved users. Both sides take the key
 * from PermissionsCodingKey, so a changed key leaves older entries unmatched.
 */
#include "project/permissions.h"

#include "model/collation.h"
#include "model/log.h"
#include "platform/sys.h"
#include "platform/text.h"
#include "platform/xml.h"
#include "model/textforms.h"

std::string PermissionsFilePath() { return vt::sys::dataPath("permissions.xml"); }

const std::string& PermissionsCodingKey() { return PasswordCodingKey(); }

std::string PermissionsCode(const std::string& text, const std::string& key) { return CodeString(text, key); }
std::string PermissionsDecode(const std::string& text, const std::string& key) { return DecodeString(text, key); }

int CreatePermissionsFile(int count, const std::vector<std::string>& triples)
{
    vt::xml::Document doc = vt::xml::Document::create("permissions");
    vt::xml::Element root = doc.root();
    // Stops at the first incomplete triple even when `count` is larger: 5 texts with count 2 write
    // one user, as index 5 does not exist.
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
    // Integer division drops the remainder: 7 arguments give 2 triples, and the seventh is not
    // converted.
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
        // The stored password is decoded and compared as plain text; a mismatch moves on, so a
        // second entry of the same name can still match.
        if (*n != name || PermissionsDecode(*p, PermissionsCodingKey()) != password) continue;
        if (years) {
            ReadStringToIntList(u.text(), years);
        }
        return 1;
    }
    return 0;
}
