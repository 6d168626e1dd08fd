#pragma once
// The import of tutors from an LDAP directory (OpenLDAP's libldap): every
// entry under the search base is read, its configured attributes taken as a
// person's names, note, e-mail, code, employee number, flags and activity,
// converted in process into the model's text, and each person taken by the
// rules below creates or updates the tutor of that name. Shows nothing: the
// screen that started it shows the result.
//
// The server is [Advanced] LDAPHost (a host name, or an ldap:// or ldaps://
// URL) with LDAPPort; with LDAPStartTLS 1 an ldap:// connection starts TLS
// before the login, which is then refused when TLS cannot start. The bind
// password is never logged or put into a message. Nothing is written to disk.
#include <string>
#include <vector>

struct AdvancedSettings;

// One directory entry as read: the first value of each configured attribute,
// UTF-8 as the directory sends it, line breaks replaced by blanks.
struct LdapPerson {
    std::string dn;
    std::string name, surname, description, email, userPrincipalName, code, employeeNumber, flags;
    std::string active;  // the activity attribute's text; "" when the entry has none (counts as 512)
    bool hasActive = false;
};

struct LdapImportResult {
    // 0: every person read was applied; -1: the import stopped (server,
    // login, search, character set or a full tutor store) with `error`
    // (CP1250, ready to show). What was applied before a stop stays.
    int status = 0;
    std::string error;
    int entries = 0;   // directory entries read
    int taken = 0;     // persons that passed the flags and activity rules
    int created = 0;   // new tutors
    int updated = 0;   // tutors with a changed value
    int replaced = 0;  // characters the target character set could not hold ('?')
    bool ok() const { return status == 0; }
};

// Reads the directory. 0 and the entries; -1 with `error` (CP1250) when the
// connection, the login or the search fails (the connection is closed).
int ReadLdapPersons(const AdvancedSettings& settings, std::vector<LdapPerson>& persons, std::string& error);

// Applies read persons to the tutors of the current project: a person is
// taken when (LDAPAttributeFLAGSPHYSICAL1 is not 1 or its flags start with
// "1"), its activity equals LDAPAttributeActiveOnVal and it has a first name
// or a surname. Its texts are converted (LDAPTargetCharacterSet, empty:
// CP1250; what the target cannot hold becomes '?'), the two names cut to
// their 40 characters, and the tutor of that name (getTutorByName) gets the
// e-mail (the principal name when the e-mail is empty), the note "(LDAP)"
// and a line break before the description, the code and the employee
// number. Marks the project changed when a tutor was created or changed.
// A full tutor store stops it.
LdapImportResult ApplyLdapPersons(const std::vector<LdapPerson>& persons, const AdvancedSettings& settings);

// Both, with the settings of qmz.scheme; logs a start and a finish line.
LdapImportResult importLDAP();

// The server URL of the settings: LDAPHost as given when it is a URL
// (LDAPPort added when the URL names no port), else "ldap://host:port"
// (port 389 when LDAPPort is empty).
std::string LdapServerUrl(const AdvancedSettings& settings);
