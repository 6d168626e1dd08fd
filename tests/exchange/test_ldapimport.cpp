// The LDAP import of tutors against a real slapd on loopback, and the rules
// that take people of the directory into the tutors.
#include <gtest/gtest.h>
#include <ldap.h>

#include <functional>
#include <string>
#include <vector>

#include "exchange/ldapimport.h"
#include "support/ldapserver.h"
#include "model/messages.h"
#include "model/model.h"
#include "model/services.h"
#include "model/settings.h"
#include "model/textformat.h"
#include "platform/text.h"
#include "project/langpacks.h"
#include "support/modelbuilder.h"
#include "support/testsupport.h"

using namespace vt::test;

namespace {

// UTF-8 as the model holds it (CP1250).
std::string cp(const std::string& utf8) { return vt::text::utf8ToCp1250(utf8).text; }

// Turns each three bytes into four digits of six bits. "Ana" is 0x41 0x6E 0x61, which splits into
// 16, 22, 57 and 33 and gives "QW5h".
std::string base64(const std::string& bytes)
{
    static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap to a huge number for texts shorter than
    // two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        // Without the casts a byte from 0x80 up could become negative where char is signed, and
        // the table would be read outside its bounds.
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i + 2]);
        out += {t[v >> 18], t[(v >> 12) & 63], t[(v >> 6) & 63], t[v & 63]};
    }
    // One byte left: its 8 bits need two digits, and two '=' fill the group of four. With two
    // bytes left, three digits and one '=' do; a length divisible by three needs neither branch.
    if (i + 1 == bytes.size()) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        out += {t[v >> 18], t[(v >> 12) & 63], '=', '='};
    } else if (i + 2 == bytes.size()) {
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
        out += {t[v >> 18], t[(v >> 12) & 63], t[(v >> 6) & 63], '='};
    }
    return out;
}

// One person of the test directory. Apart from uid and sn, an empty member means that the
// attribute is left out of the entry, not that it is written empty.
struct Entry {
    std::string uid, given, sn, mail, description, code, number;
};

// One inetOrgPerson below ou=people; texts UTF-8, written base64 (LDIF
// carries line breaks and non-ASCII that way).
std::string person(const Entry& e)
{
    // A person entry must have a cn, so the surname alone serves when there is no first name. Line
    // breaks turn into spaces here only; givenName keeps them for the import to deal with.
    std::string cn = e.given.empty() ? e.sn : e.given + " " + e.sn;
    for (char& c : cn)
        if (c == '\n' || c == '\r') c = ' ';
    std::string s = "dn: uid=" + e.uid + ",ou=people," + LdapServer::kSuffix + "\nobjectClass: inetOrgPerson\n";
    // The double colon tells LDIF that the value is base64; a single one introduces plain text.
    s += "uid: " + e.uid + "\ncn:: " + base64(cn) + "\nsn:: " + base64(e.sn) + "\n";
    if (!e.given.empty()) s += "givenName:: " + base64(e.given) + "\n";
    if (!e.mail.empty()) s += "mail: " + e.mail + "\n";
    if (!e.description.empty()) s += "description:: " + base64(e.description) + "\n";
    if (!e.code.empty()) s += "employeeType: " + e.code + "\n";
    if (!e.number.empty()) s += "employeeNumber: " + e.number + "\n";
    // The empty line ends the record. Without it the next person's dn would run into this entry.
    return s + "\n";
}

// Central European names; Ș and Ț (comma below) have no form in CP1250; a
// first name and a description hold line breaks; the entries after them
// must come through whole.
const std::vector<Entry> kPeople = {
    {"cedomir", "Čedomir", "Šuštaršič", "cedomir@vesk.test", "Katedra za fiziko", "P1001", "1001"},
    {"stefan", "Ștefan", "Țurcanu", "stefan@vesk.test", "Oaspete", "P1002", "1002"},
    {"ana", "Ana\nMarija", "Kovač", "ana@vesk.test", "Prva vrstica\nDruga vrstica", "P1003", "1003"},
    {"odon", "Ödön", "Kovács-Nagy", "", "", "P1004", "1004"},  // no mail: the principal name (uid)
    {"duric", "", "Đurić", "duric@vesk.test", "", "", ""},         // a surname only
    {"janez", "Janez", "Novak", "janez@vesk.test", "Dekanat", "P1006", "1006"},
};

// The unit comes first because the people are placed below it, and an entry needs its parent to
// exist.
std::string directory()
{
    std::string ldif = "dn: ou=people," + std::string(LdapServer::kSuffix) +
                       "\nobjectClass: organizationalUnit\nou: people\n\n";
    for (const Entry& e : kPeople) ldif += person(e);
    return ldif;
}

// Gives each test an empty change mark and settings that fit the test directory. The port is
// missing here, since it is known only once a test has started its server.
class LdapImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A full copy, taken before anything is changed, so that TearDown can undo whatever a test
        // sets.
        saved = settings();
        // Expected errors are built from the loaded messages, so the language has to be fixed.
        LoadResourceBundle(1);
        AdvancedSettings& a = settings().advanced;
        a.LDAPHost = "127.0.0.1";
        a.LDAPLoginDN = LdapServer::kAdmin;
        // The password goes into the settings in CP1250, the form in which the model holds its
        // texts.
        a.LDAPPassword = cp(LdapServer::kPassword);
        a.LDAPSearchBase = LdapServer::kSuffix;
        a.LDAPAttributeNAME = "givenName";
        a.LDAPAttributeSURNAME = "sn";
        a.LDAPAttributeDESCRIPTION = "description";
        a.LDAPAttributeEMAIL = "mail";
        // Stands in for an e-mail when a person has none, as the fourth person shows.
        a.LDAPAttributeUserPrincipalName = "uid";
        a.LDAPAttributeEMPLOYEECODE = "employeeType";
        a.LDAPAttributeEMPLOYEENUMBER = "employeeNumber";
        // With 0 the flags do not decide who is taken, which suits a directory that has none.
        a.LDAPAttributeFLAGSPHYSICAL1 = 0;
        NeedToBeSaved(0);
    }
    void TearDown() override
    {
        settings() = saved;
        NeedToBeSaved(0);
    }
    // Literals in the tests are UTF-8 while the model holds CP1250, so both names are converted
    // before the search.
    static Tutor* tutor(const std::string& nameUtf8, const std::string& surnameUtf8)
    {
        return findTutorByName(cp(nameUtf8), cp(surnameUtf8));
    }

    ScopedDataFolder data;
    ModelBuilder b;
    Settings saved;
};

}  // namespace

TEST_F(LdapImportTest, EveryPersonOfTheDirectoryBecomesATutorWithNamesRightAfterTheOddEntries)
{
    LdapServer server(directory());
    ASSERT_TRUE(server.started()) << server.error();
    settings().advanced.LDAPPort = std::to_string(server.port());
    const int janez = b.tutor("Janez", "Novak");
    // Differs from the directory's address, so the import has something to update in a tutor that
    // already exists.
    getTutorById(janez)->email = "old@vesk.test";
    const int other = b.tutor("Bor", "Kos");
    LogCapture log;

    LdapImportResult r = importLDAP();
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(8, r.entries);  // the suffix, ou=people and six people
    // The suffix and the unit are read but are not people. The six taken split into five created
    // and one updated.
    EXPECT_EQ(6, r.taken);
    EXPECT_EQ(5, r.created);
    EXPECT_EQ(1, r.updated);
    // One letter in each of two names has no form in CP1250 and becomes '?'.
    EXPECT_EQ(2, r.replaced);
    EXPECT_TRUE(IsProjectChanged());
    EXPECT_EQ(7u, P().tutorArray.size());  // Janez and Bor, and five new

    struct Expected {
        std::string name, surname, email, note, code;
        int number;
    };
    // The note starts with the "(LDAP)" line, which is there even without a description. Line
    // breaks inside a value become spaces, and a missing employee number gives 0.
    const Expected expected[] = {
        {"Čedomir", "Šuštaršič", "cedomir@vesk.test", "(LDAP)\nKatedra za fiziko", "P1001", 1001},
        {"?tefan", "?urcanu", "stefan@vesk.test", "(LDAP)\nOaspete", "P1002", 1002},
        {"Ana Marija", "Kovač", "ana@vesk.test", "(LDAP)\nPrva vrstica Druga vrstica", "P1003", 1003},
        {"Ödön", "Kovács-Nagy", "odon", "(LDAP)\n", "P1004", 1004},
        {"", "Đurić", "duric@vesk.test", "(LDAP)\n", "", 0},
        {"Janez", "Novak", "janez@vesk.test", "(LDAP)\nDekanat", "P1006", 1006},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.surname);
        const Tutor* t = tutor(e.name, e.surname);
        ASSERT_NE(nullptr, t);
        EXPECT_EQ(cp(e.email), t->email);
        EXPECT_EQ(cp(e.note), t->note);
        EXPECT_EQ(e.code, t->code);
        EXPECT_EQ(e.number, t->extra);
    }
    EXPECT_EQ(janez, tutor("Janez", "Novak")->id);  // updated, not added again
    // A tutor whom the directory does not know stays as he was.
    EXPECT_EQ("", getTutorById(other)->note);
    EXPECT_TRUE(log.contains("?tefan", LOG_WARNING));
    EXPECT_TRUE(log.contains("LDAP import finished: status 0", LOG_INFO));

    // The same directory again changes nothing.
    NeedToBeSaved(0);
    // All six are found again by name, even those with '?' in it, because the converted names are
    // compared. With equal values there is no update, and the project does not count as changed.
    r = importLDAP();
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(0, r.created);
    EXPECT_EQ(0, r.updated);
    EXPECT_FALSE(IsProjectChanged());
    EXPECT_EQ(7u, P().tutorArray.size());
}

TEST_F(LdapImportTest, FailuresOfTheServerLoginSearchOrCharacterSetAreReportedAndChangeNothing)
{
    LdapServer server(directory());
    ASSERT_TRUE(server.started()) << server.error();
    const std::string port = std::to_string(server.port());
    b.tutor("Janez", "Novak");
    // One way to fail: set spoils a good set of settings, and message builds the error that must
    // come back.
    struct Case {
        const char* what;
        std::function<void(AdvancedSettings&)> set;
        std::function<std::string()> message;
    };
    // Has a letter outside ASCII, and is kept in the settings' own bytes so that it can be
    // searched for in errors and logs.
    const std::string secret = cp("napačno-geslo");
    const Case cases[] = {
        {"wrong password", [&](AdvancedSettings& a) { a.LDAPPassword = secret; },
         [] { return fmtMsg(LDAP_BIND_FAILED, LdapServer::kAdmin, "Invalid credentials"); }},
        {"unknown login", [&](AdvancedSettings& a) { a.LDAPLoginDN = "cn=nobody,dc=vesk,dc=test"; },
         [] { return fmtMsg(LDAP_BIND_FAILED, "cn=nobody,dc=vesk,dc=test", "Invalid credentials"); }},
        {"missing search base", [](AdvancedSettings& a) { a.LDAPSearchBase = "ou=nowhere,dc=vesk,dc=test"; },
         [] { return fmtMsg(LDAP_SEARCH_FAILED, "No such object", "ou=nowhere,dc=vesk,dc=test"); }},
        {"no server set", [](AdvancedSettings& a) { a.LDAPHost = ""; },
         [&] { return fmtMsg(LDAP_INIT_FAILED, "", server.port()); }},
        {"unknown character set", [](AdvancedSettings& a) { a.LDAPTargetCharacterSet = "NO-SUCH-SET"; },
         [] { return fmtMsg(LDAP_CHARSET_UNKNOWN, "NO-SUCH-SET"); }},
    };
    // Built by a lambda that is called at once, so the result can be const while the port is still
    // filled in.
    const AdvancedSettings good = [&] {
        AdvancedSettings a = settings().advanced;
        a.LDAPPort = port;
        return a;
    }();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from working settings; otherwise the fault of the case before would
        // hide the one under test.
        settings().advanced = good;
        c.set(settings().advanced);
        NeedToBeSaved(0);
        LogCapture log;
        const LdapImportResult r = importLDAP();
        EXPECT_EQ(-1, r.status);
        EXPECT_EQ(c.message(), r.error);
        // Only the tutor added at the start is there, so a failure at any stage leaves the model
        // as it was.
        EXPECT_EQ(1u, P().tutorArray.size());
        EXPECT_FALSE(IsProjectChanged());
        EXPECT_EQ(std::string::npos, r.error.find(secret));
        // Checks each logged message as well as the returned error, because a password must not
        // reach either.
        for (const auto& e : log.entries()) EXPECT_EQ(std::string::npos, e.message.find(secret)) << e.message;
    }
    // A server that does not answer is a failed login naming it.
    settings().advanced = good;
    // Picks a port that is surely not the test server's: 1, or 2 if the server itself was given 1.
    settings().advanced.LDAPPort = std::to_string(server.port() == 1 ? 2 : 1);
    EXPECT_EQ(fmtMsg(LDAP_BIND_FAILED, LdapServer::kAdmin, "Can't contact LDAP server"), importLDAP().error);
}

TEST_F(LdapImportTest, AnLdapsServerIsReadOverTlsWhenItsCertificateIsTrusted)
{
    LdapServer server(directory(), LdapServer::Tls::Ldaps);
    ASSERT_TRUE(server.started()) << server.error();
    settings().advanced.LDAPHost = "ldaps://127.0.0.1";
    settings().advanced.LDAPPort = std::to_string(server.port());
    // Without the server's certificate among the trusted ones nothing is read.
    LdapImportResult r = importLDAP();
    // This has to run before the certificate is trusted, since that setting then holds for later
    // connections too.
    EXPECT_EQ(-1, r.status);
    EXPECT_EQ(fmtMsg(LDAP_BIND_FAILED, LdapServer::kAdmin, "Can't contact LDAP server"), r.error);
    EXPECT_TRUE(P().tutorArray.empty());
    // Trusted as a site trusts its directory's CA (ldap.conf TLS_CACERT).
    const std::string ca = server.caFile();
    // A null handle sets the library's default for connections opened from now on, not an option
    // of one connection.
    ASSERT_EQ(LDAP_OPT_SUCCESS, ldap_set_option(nullptr, LDAP_OPT_X_TLS_CACERTFILE, ca.c_str()));
    int fresh = 0;
    // The new certificate file takes effect only in a new TLS context. The 0 asks for one for a
    // client.
    ASSERT_EQ(LDAP_OPT_SUCCESS, ldap_set_option(nullptr, LDAP_OPT_X_TLS_NEWCTX, &fresh));
    // The connection is encrypted from the start, so this switch must have no effect on an ldaps
    // address.
    settings().advanced.LDAPStartTLS = 1;  // no second TLS on an ldaps:// connection
    r = importLDAP();
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(6, r.created);
}

TEST_F(LdapImportTest, StartTlsProtectsTheLoginOnAPlainLdapServer)
{
    LdapServer server(directory(), LdapServer::Tls::StartTls);
    ASSERT_TRUE(server.started()) << server.error();
    settings().advanced.LDAPPort = std::to_string(server.port());
    // The error for a failed start of TLS names the full address, scheme and port included.
    const std::string url = "ldap://127.0.0.1:" + std::to_string(server.port());
    // The server takes no login in the clear.
    LdapImportResult r = importLDAP();
    // With StartTLS off the server itself turns the login down, so the error is that of the bind.
    EXPECT_EQ(fmtMsg(LDAP_BIND_FAILED, LdapServer::kAdmin, "Confidentiality required"), r.error);
    settings().advanced.LDAPStartTLS = 1;
    // A certificate that is not trusted: TLS does not start and no login is sent.
    r = importLDAP();
    EXPECT_EQ(-1, r.status);
    // The failure now comes from starting TLS, one step before the bind, and the message differs
    // accordingly.
    EXPECT_EQ(fmtMsg(LDAP_STARTTLS_FAILED, url, "Connect error"), r.error);
    EXPECT_EQ(std::string::npos, r.error.find(cp(LdapServer::kPassword)));
    EXPECT_TRUE(P().tutorArray.empty());
    const std::string ca = server.caFile();
    ASSERT_EQ(LDAP_OPT_SUCCESS, ldap_set_option(nullptr, LDAP_OPT_X_TLS_CACERTFILE, ca.c_str()));
    int fresh = 0;
    ASSERT_EQ(LDAP_OPT_SUCCESS, ldap_set_option(nullptr, LDAP_OPT_X_TLS_NEWCTX, &fresh));
    // Same settings as in the failed run; only the trusted certificate is new, so it alone makes
    // the difference.
    r = importLDAP();
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(6, r.created);
}

TEST_F(LdapImportTest, PeopleAreTakenByTheirFlagsAndActivityAndMatchedByName)
{
    const int kos = b.tutor("Bor", "Kos");
    // Hides the LDIF function of the same name and builds a person as if already read. The dn is
    // made first, because sn is empty once it has been moved into surname.
    auto person = [](std::string given, std::string sn) {
        LdapPerson p;
        p.dn = "uid=" + sn;
        p.name = std::move(given);
        p.surname = std::move(sn);
        return p;
    };
    std::vector<LdapPerson> people;
    people.push_back(person("Bor", "Kos"));
    // The first character decides in this test: "10" and "1" are taken, "01" is not.
    people.back().flags = "10";
    people.push_back(person("Eva", "Flagless"));
    people.back().flags = "01";
    people.push_back(person("Ida", "Disabled"));
    people.back().flags = "1";
    // 514 and 512 differ by 2. The entry with 514 is left out although its flag is set; the one
    // with 512 is taken.
    people.back().active = "514";
    people.back().hasActive = true;
    people.push_back(person("Urh", "Active"));
    people.back().flags = "1";
    people.back().active = "512";
    people.back().hasActive = true;
    people.back().userPrincipalName = "urh@vesk.test";
    people.push_back(person("", ""));  // an entry without names: not a person
    people.back().flags = "1";
    const std::string longName(45, 'a');
    const std::string longMail = std::string(45, 'm') + "@vesk.test";
    people.push_back(person(longName, "Long"));
    people.back().flags = "1";
    people.back().email = longMail;

    AdvancedSettings a = settings().advanced;
    a.LDAPAttributeFLAGSPHYSICAL1 = 1;
    LdapImportResult r = ApplyLdapPersons(people, a);
    ASSERT_TRUE(r.ok());
    // The tutor already there, the active person and the one with the long name. The others fail
    // on the flag, on the activity or on having no names.
    EXPECT_EQ(3, r.taken);
    EXPECT_EQ(kos, findTutorByName("Bor", "Kos")->id);
    EXPECT_EQ(nullptr, findTutorByName("Eva", "Flagless"));
    EXPECT_EQ(nullptr, findTutorByName("Ida", "Disabled"));
    ASSERT_NE(nullptr, findTutorByName("Urh", "Active"));
    // This person has no e-mail, so the principal name is used.
    EXPECT_EQ("urh@vesk.test", findTutorByName("Urh", "Active")->email);
    // Only the names are cut, to their 40 characters; the e-mail stays whole.
    const Tutor* longOne = findTutorByName(std::string(40, 'a'), "Long");
    ASSERT_NE(nullptr, longOne);
    EXPECT_EQ(longMail, longOne->email);
    // Flags no longer matter when FLAGSPHYSICAL1 is off; the long name is found again.
    a.LDAPAttributeFLAGSPHYSICAL1 = 0;
    const size_t before = P().tutorArray.size();
    r = ApplyLdapPersons(people, a);
    // The person with flags "01" joins the three from before; activity and missing names still
    // keep the other two out.
    EXPECT_EQ(4, r.taken);
    // The long name is cut before the search, so it matches the stored 40 characters and no second
    // tutor is made.
    EXPECT_EQ(1, r.created);  // Eva
    EXPECT_NE(nullptr, findTutorByName("Eva", "Flagless"));
    EXPECT_EQ(before + 1, P().tutorArray.size());

    // A target character set of its own converts the values.
    a.LDAPTargetCharacterSet = "ISO-8859-2";
    // C5 A0 in UTF-8 is A9 in ISO-8859-2 but 8A in CP1250, so the byte found shows which set was
    // used.
    std::vector<LdapPerson> latin2 = {person("\xc5\xa0pela", "Zupan")};  // "Špela"
    ApplyLdapPersons(latin2, a);
    EXPECT_NE(nullptr, findTutorByName("\xa9pela", "Zupan"));  // Š is 0xA9 in ISO-8859-2
}

// Leaves one free place for three people. The first takes it, the second finds the store full, and
// the message counts the two who were left out.
TEST_F(LdapImportTest, AFullTutorStoreStopsTheImportWithAMessage)
{
    while (P().tutorArray.size() < static_cast<size_t>(MAX_TUTORS - 1)) ASSERT_NE(nullptr, addTutor(P().tutorArray));
    std::vector<LdapPerson> people(3);
    for (int i = 0; i < 3; ++i) {
        people[static_cast<size_t>(i)].name = "N" + std::to_string(i);
        people[static_cast<size_t>(i)].surname = "S";
    }
    const LdapImportResult r = ApplyLdapPersons(people, settings().advanced);
    EXPECT_EQ(-1, r.status);
    EXPECT_EQ(fmtMsg(LDAP_STORE_FULL, MAX_TUTORS, 2), r.error);
    EXPECT_EQ(1, r.created);
    EXPECT_EQ(static_cast<size_t>(MAX_TUTORS), P().tutorArray.size());
    EXPECT_NE(nullptr, findTutorByName("N0", "S"));
    // Stopping does not take back what was added: the first person stays, so the project counts as
    // changed despite the status of -1.
    EXPECT_TRUE(IsProjectChanged());
}

// The port setting is used only when the host brings none. A bare host gets the ldap scheme and,
// without a port, 389, while an ldaps address without a port stays as it is. In a bracketed IPv6
// address the colons inside the brackets do not count as a port, and the new one goes before the
// final slash.
TEST(LdapServerUrl, HostPortAndUrlsWithOrWithoutTheirPort)
{
    struct Case {
        const char* host;
        const char* port;
        const char* url;
    };
    const Case cases[] = {
        {"ldap.vesk.test", "", "ldap://ldap.vesk.test:389"},
        {"ldap.vesk.test", "3890", "ldap://ldap.vesk.test:3890"},
        {"ldaps://ldap.vesk.test", "", "ldaps://ldap.vesk.test"},
        {"ldaps://ldap.vesk.test", "6360", "ldaps://ldap.vesk.test:6360"},
        {"ldaps://ldap.vesk.test:636/", "6360", "ldaps://ldap.vesk.test:636/"},
        {"ldap://[::1]/", "3890", "ldap://[::1]:3890/"},
    };
    for (const Case& c : cases) {
        AdvancedSettings a;
        a.LDAPHost = c.host;
        a.LDAPPort = c.port;
        EXPECT_EQ(c.url, LdapServerUrl(a)) << c.host << " " << c.port;
    }
}
