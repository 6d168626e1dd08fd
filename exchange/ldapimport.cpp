/*
 * Reads people from an LDAP directory and creates or updates tutors from them. importLDAP drives
 * the run: ReadLdapPersons connects, logs in, searches and fills LdapPerson records with UTF-8
 * text, then ApplyLdapPersons filters them, converts the text and writes the tutors. The
 * connection is closed before the first tutor is touched, so a failed read leaves the model
 * unchanged. The settings name the attribute that feeds each field.
 */
#include "exchange/ldapimport.h"

#include <ldap.h>
#include <sys/time.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>

#include "model/log.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/records.h"
#include "model/services.h"
#include "model/settings.h"
#include "model/textformat.h"
#include "model/trim.h"
#include "model/tutor.h"
#include "platform/text.h"

namespace {

// Used for the connection, for the library's synchronous calls and for the search.
constexpr int kTimeoutSeconds = 10;
// Activity assumed for an entry that lacks the activity attribute; ApplyLdapPersons compares it
// with the configured value like one that was read.
constexpr int kDefaultActivity = 512;

// Directory values are single lines in the model: every run of line breaks
// becomes one blank.
std::string oneLine(std::string_view v)
{
    std::string out;
    out.reserve(v.size());
    bool inBreak = false;
    for (char c : v) {
        if (c == '\r' || c == '\n') {
            if (!inBreak) out += ' ';
            // Remembers that the blank for this run is already written, so "a\r\n\r\nb" becomes "a
            // b".
            inBreak = true;
            continue;
        }
        inBreak = false;
        out += c;
    }
    return out;
}

// Attribute names are case-insensitive in LDAP.
bool sameAttribute(const char* a, const std::string& b)
{
    // An attribute left empty in the settings matches nothing, so its field stays empty.
    if (b.empty()) return false;
    size_t i = 0;
    for (; a[i] && i < b.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    // Both texts must end together, otherwise "mail" would match "mailbox".
    return a[i] == '\0' && i == b.size();
}

// A settings text (CP1250) as the directory wants it.
std::string utf8(const std::string& cp1250) { return vt::text::cp1250ToUtf8(cp1250); }

// A directory text (UTF-8) for a message or a log line.
std::string shown(const std::string& utf8Text) { return vt::text::utf8ToCp1250(utf8Text).text; }

// The configured port, with 0 for an empty or non-numeric text; LdapServerUrl takes 0 or less as
// "no port given".
int portOf(const AdvancedSettings& s)
{
    const std::string p = TrimmedCopy(s.LDAPPort);
    if (p.empty()) return 0;
    return std::atoi(p.c_str());
}

// Owns the session, so every early return in ReadLdapPersons closes it. It is declared there
// before the Message, which means the search result is freed first.
struct LdapHandle {
    LDAP* ld = nullptr;
    ~LdapHandle()
    {
        if (ld) ldap_unbind_ext_s(ld, nullptr, nullptr);
    }
};

struct Message {
    LDAPMessage* m = nullptr;
    ~Message()
    {
        if (m) ldap_msgfree(m);
    }
};

// The first value of an attribute, one line.
std::string firstValue(LDAP* ld, LDAPMessage* entry, const char* attribute)
{
    berval** values = ldap_get_values_len(ld, entry, attribute);
    if (!values) return {};
    std::string v;
    // The value is copied by its stated length, as it need not end in a null byte, and before the
    // array is freed.
    if (values[0] && values[0]->bv_val) v.assign(values[0]->bv_val, values[0]->bv_len);
    ldap_value_free_len(values);
    return oneLine(v);
}

// Goes through the attributes the server returned and stores those the settings name. Two settings
// may name the same attribute; both fields are then filled. A configured attribute missing from
// the entry leaves its field empty.
LdapPerson readEntry(LDAP* ld, LDAPMessage* entry, const AdvancedSettings& s)
{
    LdapPerson p;
    if (char* dn = ldap_get_dn(ld, entry)) {
        p.dn = dn;
        ldap_memfree(dn);
    }
    BerElement* ber = nullptr;
    for (char* a = ldap_first_attribute(ld, entry, &ber); a; a = ldap_next_attribute(ld, entry, ber)) {
        const std::pair<const std::string*, std::string*> fields[] = {
            {&s.LDAPAttributeNAME, &p.name},
            {&s.LDAPAttributeSURNAME, &p.surname},
            {&s.LDAPAttributeDESCRIPTION, &p.description},
            {&s.LDAPAttributeEMAIL, &p.email},
            {&s.LDAPAttributeUserPrincipalName, &p.userPrincipalName},
            {&s.LDAPAttributeEMPLOYEECODE, &p.code},
            {&s.LDAPAttributeEMPLOYEENUMBER, &p.employeeNumber},
            {&s.LDAPAttributeFLAGS, &p.flags},
        };
        for (const auto& [name, field] : fields)
            if (sameAttribute(a, *name)) *field = firstValue(ld, entry, a);
        if (sameAttribute(a, s.LDAPAttributeActivePerson)) {
            p.active = firstValue(ld, entry, a);
            // Tells an entry without the attribute, which gets the default activity, from one with
            // an empty value, which counts as 0.
            p.hasActive = true;
        }
        ldap_memfree(a);
    }
    // The 0 frees only the element, as the library expects after an attribute walk; each attribute
    // name was released in the loop.
    if (ber) ber_free(ber, 0);
    // Trimmed here so that names made only of blanks count as empty when ApplyLdapPersons looks
    // for nameless entries.
    p.name = TrimmedCopy(p.name);
    p.surname = TrimmedCopy(p.surname);
    return p;
}

// Converts directory texts into the model's text.
class Converter {
public:
    explicit Converter(const std::string& charset) : charset_(TrimmedCopy(charset)) {}
    // False when the target character set is not known.
    bool usable() const
    {
        // Without a configured character set the target is CP1250, which needs no test.
        if (charset_.empty()) return true;
        return !vt::text::convert("", "UTF-8", charset_.c_str()).invalid;
    }
    const std::string& charset() const { return charset_; }
    // Converts one value and logs the entry's dn when characters were lost. The count adds up over
    // all calls, so one Converter has to serve the whole import for the total to be right.
    std::string operator()(const std::string& text, const std::string& dn)
    {
        vt::text::Converted c =
            charset_.empty() ? vt::text::utf8ToCp1250(text) : vt::text::convert(text, "UTF-8", charset_.c_str());
        if (c.replaced > 0 || c.invalid) {
            replaced += c.replaced;
            qmzLog(LOG_WARNING, "LDAP import: %s: %d characters of \"%s\" became '?'%s", shown(dn).c_str(),
                   c.replaced, shown(text).c_str(), c.invalid ? " (the value is no valid UTF-8)" : "");
        }
        return c.text;
    }
    int replaced = 0;

private:
    std::string charset_;
};

// Number at the start of the text, 0 when there is none; anything behind the digits is ignored.
long long leadingNumber(const std::string& text)
{
    const std::string t = TrimmedCopy(text);
    char* end = nullptr;
    const long long v = std::strtoll(t.c_str(), &end, 10);
    return end == t.c_str() ? 0 : v;
}

// Replaces a text, true when it differs.
bool assign(std::string& field, const std::string& value)
{
    // The answer lets the caller count real changes, so a repeated import with the same data does
    // not mark the project as changed.
    if (field == value) return false;
    field = value;
    return true;
}

}  // namespace

namespace {

bool isLdapsUrl(const std::string& url)
{
    static const std::string scheme = "ldaps://";
    if (url.size() < scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
}

}  // namespace

std::string LdapServerUrl(const AdvancedSettings& s)
{
    const std::string host = TrimmedCopy(s.LDAPHost);
    const int port = portOf(s);
    const size_t scheme = host.find("://");
    if (scheme == std::string::npos) return "ldap://" + host + ":" + std::to_string(port > 0 ? port : LDAP_PORT);
    if (port <= 0) return host;
    // Add the port when the URL's host part names none.
    const size_t hostStart = scheme + 3;
    const size_t hostEnd = host.find('/', hostStart);
    const std::string hostPart = host.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
    const size_t bracket = hostPart.rfind(']');
    const size_t colon = hostPart.rfind(':');
    // An IPv6 address has colons of its own inside brackets, so only a colon behind the closing
    // bracket counts as a port: "[::1]" has none, "[::1]:389" has one.
    if (colon != std::string::npos && (bracket == std::string::npos || colon > bracket)) return host;
    std::string url = host;
    url.insert(hostEnd == std::string::npos ? url.size() : hostEnd, ":" + std::to_string(port));
    return url;
}

// Fills persons from the directory, or returns -1 with a message in error. The order is fixed:
// options before the first network call, TLS before the login, login before the search.
int ReadLdapPersons(const AdvancedSettings& s, std::vector<LdapPerson>& persons, std::string& error)
{
    persons.clear();
    const std::string url = LdapServerUrl(s);
    const int port = portOf(s);
    LdapHandle h;
    // ldap_initialize only prepares the session and contacts nobody, so an unreachable server
    // shows up at StartTLS or at the login.
    if (TrimmedCopy(s.LDAPHost).empty() || ldap_initialize(&h.ld, url.c_str()) != LDAP_SUCCESS || !h.ld) {
        // Cleared so that the destructor has nothing to unbind after a failed start.
        h.ld = nullptr;
        error = fmtMsg(LDAP_INIT_FAILED, s.LDAPHost, port);
        qmzLog(LOG_MAJOR, "LDAP session initialization failed -host=%s -port=%d", s.LDAPHost.c_str(), port);
        return -1;
    }
    // Has to be set before the first operation; StartTLS exists only in version 3.
    int version = LDAP_VERSION3;
    ldap_set_option(h.ld, LDAP_OPT_PROTOCOL_VERSION, &version);
    timeval network{kTimeoutSeconds, 0};
    ldap_set_option(h.ld, LDAP_OPT_NETWORK_TIMEOUT, &network);
    ldap_set_option(h.ld, LDAP_OPT_TIMEOUT, &network);
    // Referrals to other servers are not followed, so the entries come from the configured server
    // only.
    ldap_set_option(h.ld, LDAP_OPT_REFERRALS, LDAP_OPT_OFF);
    // On a plain ldap:// connection the login goes out only after TLS has started.
    if (s.LDAPStartTLS == 1 && !isLdapsUrl(url)) {
        const int tls = ldap_start_tls_s(h.ld, nullptr, nullptr);
        if (tls != LDAP_SUCCESS) {
            error = fmtMsg(LDAP_STARTTLS_FAILED, url, ldap_err2string(tls));
            qmzLog(LOG_MAJOR, "LDAP StartTLS failed at %s: %s", url.c_str(), ldap_err2string(tls));
            return -1;
        }
    }

    const std::string dn = utf8(s.LDAPLoginDN);
    std::string password = utf8(s.LDAPPassword);
    berval cred{static_cast<ber_len_t>(password.size()), password.data()};
    int rc = ldap_sasl_bind_s(h.ld, dn.empty() ? nullptr : dn.c_str(), LDAP_SASL_SIMPLE, &cred, nullptr, nullptr,
                              nullptr);
    // cred points into this buffer, so it may be overwritten only after the bind has returned. The
    // settings keep their own copy.
    std::fill(password.begin(), password.end(), '\0');
    if (rc != LDAP_SUCCESS) {
        error = fmtMsg(LDAP_BIND_FAILED, s.LDAPLoginDN, ldap_err2string(rc));
        qmzLog(LOG_MAJOR, "LDAP login failed for %s at %s: %s", s.LDAPLoginDN.c_str(), url.c_str(),
               ldap_err2string(rc));
        return -1;
    }

    const std::string base = utf8(s.LDAPSearchBase);
    // "*" asks for all user attributes; readEntry picks out the ones it needs. The array is
    // writable because the library takes char*.
    char all[] = "*";
    char* attributes[] = {all, nullptr};
    timeval searchTimeout{kTimeoutSeconds, 0};
    Message result;
    // No size limit is requested, but the server may have its own. Any result other than success,
    // a cut-off list included, fails the read, and Message frees what had arrived.
    rc = ldap_search_ext_s(h.ld, base.c_str(), LDAP_SCOPE_SUBTREE, "(objectclass=*)", attributes, 0, nullptr, nullptr,
                           &searchTimeout, LDAP_NO_LIMIT, &result.m);
    if (rc != LDAP_SUCCESS) {
        error = fmtMsg(LDAP_SEARCH_FAILED, ldap_err2string(rc), s.LDAPSearchBase);
        qmzLog(LOG_MAJOR, "Search in LDAP error=%s (search base=%s)", ldap_err2string(rc), s.LDAPSearchBase.c_str());
        return -1;
    }
    for (LDAPMessage* e = ldap_first_entry(h.ld, result.m); e; e = ldap_next_entry(h.ld, e))
        persons.push_back(readEntry(h.ld, e, s));
    return 0;
}

// Writes the people into the tutor store and returns the counts. The character set is tested
// first, so an unknown one changes no tutor. If the store fills up midway, the tutors written
// before stay.
LdapImportResult ApplyLdapPersons(const std::vector<LdapPerson>& persons, const AdvancedSettings& s)
{
    LdapImportResult r;
    r.entries = static_cast<int>(persons.size());
    Converter convert(s.LDAPTargetCharacterSet);
    if (!convert.usable()) {
        r.status = -1;
        r.error = fmtMsg(LDAP_CHARSET_UNKNOWN, convert.charset());
        qmzLog(LOG_MAJOR, "LDAP import: the character set \"%s\" is not known; no tutor was changed",
               convert.charset().c_str());
        return r;
    }
    bool changed = false;
    for (size_t i = 0; i < persons.size(); ++i) {
        const LdapPerson& p = persons[i];
        // The search matches every object below the base, so entries without a person's name are
        // expected and are not counted as taken.
        if (p.name.empty() && p.surname.empty()) continue;
        const std::string flags = convert(p.flags, p.dn);
        if (s.LDAPAttributeFLAGSPHYSICAL1 == 1 && (flags.empty() || flags[0] != '1')) continue;
        const long long activity = p.hasActive ? leadingNumber(p.active) : kDefaultActivity;
        // Only an exact match passes: with 512 configured, an entry holding 514 is skipped.
        if (activity != s.LDAPAttributeActiveOnVal) continue;
        ++r.taken;

        // Cut after the conversion, so that the limit applies to the text the model stores and not
        // to its longer UTF-8 form.
        const std::string name = CutText(TrimmedCopy(convert(p.name, p.dn)), TUTOR_NAME_LEN);
        const std::string surname = CutText(TrimmedCopy(convert(p.surname, p.dn)), TUTOR_NAME_LEN);
        int created = 0;
        // Finds the tutor by name or adds one and sets created. Two entries with the same name
        // therefore end up in one tutor, where the later one overwrites the fields.
        Tutor* t = getTutorByName(name, surname, &created);
        if (!t) {
            // Counts this entry as well: with 10 persons and a stop at index 7, 3 are left.
            const int left = static_cast<int>(persons.size() - i);
            r.status = -1;
            r.error = fmtMsg(LDAP_STORE_FULL, MAX_TUTORS, left);
            qmzLog(LOG_MAJOR, "LDAP import stopped: the tutor store is full (%d tutors); %d entries not imported",
                   MAX_TUTORS, left);
            // Takes back the count made above, as this person was not stored.
            --r.taken;
            break;
        }
        const std::string email = convert(p.email.empty() ? p.userPrincipalName : p.email, p.dn);
        // Replaces the whole note, so text added by hand to a tutor of that name is lost on the
        // next import.
        const std::string note = "(LDAP)\n" + convert(p.description, p.dn);
        const std::string code = convert(p.code, p.dn);
        const int number = static_cast<int>(leadingNumber(convert(p.employeeNumber, p.dn)));
        bool differs = assign(t->email, email);
        // assign stands before the ||, otherwise an earlier difference would skip the call and
        // leave the field old.
        differs = assign(t->note, note) || differs;
        differs = assign(t->code, code) || differs;
        if (t->extra != number) {
            t->extra = number;
            differs = true;
        }
        // A new tutor counts as created only, although its fields nearly always differ too.
        if (created) ++r.created;
        else if (differs) ++r.updated;
        changed = changed || created || differs;
    }
    r.replaced = convert.replaced;
    // Also reached after a stop on a full store, so tutors changed before it are still marked for
    // saving.
    if (changed) NeedToBeSaved(1);
    return r;
}

LdapImportResult importLDAP()
{
    const AdvancedSettings& s = settings().advanced;
    qmzLog(LOG_INFO, "LDAP import started (%s, search base %s)", LdapServerUrl(s).c_str(), s.LDAPSearchBase.c_str());
    LdapImportResult r;
    // The character set is checked before the directory is asked.
    if (!Converter(s.LDAPTargetCharacterSet).usable()) return ApplyLdapPersons({}, s);
    std::vector<LdapPerson> persons;
    if (ReadLdapPersons(s, persons, r.error) != 0) {
        r.status = -1;
        qmzLog(LOG_INFO, "LDAP import finished: status -1, nothing read");
        return r;
    }
    r = ApplyLdapPersons(persons, s);
    qmzLog(LOG_INFO, "LDAP import finished: status %d, %d entries read, %d people taken, %d tutors added, %d changed",
           r.status, r.entries, r.taken, r.created, r.updated);
    return r;
}
