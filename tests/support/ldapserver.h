#pragma once
// A throwaway OpenLDAP server for one test: slapd with an mdb database in a
// temporary folder, filled from an LDIF text with slapadd and listening on a
// free loopback port. Stopped (and its folder removed) on destruction.
#include <string>

#include "support/testsupport.h"

namespace vt::test {

class LdapServer {
public:
    static constexpr const char* kSuffix = "dc=vesk,dc=test";
    static constexpr const char* kAdmin = "cn=admin,dc=vesk,dc=test";
    static constexpr const char* kPassword = "geslo-\xc4\x8d";  // UTF-8 "geslo-č"

    // How the server protects its connections: not at all, ldaps:// only, or
    // ldap:// with StartTLS offered and simple logins refused without it.
    // Both TLS kinds use a certificate of its own for 127.0.0.1 (caFile()).
    enum class Tls { None, Ldaps, StartTls };

    // Loads `ldif` (entries below kSuffix; the suffix entry itself is added
    // first) and starts the server. started() says whether it runs; error()
    // says why not.
    explicit LdapServer(const std::string& ldif, Tls tls = Tls::None);
    ~LdapServer();
    LdapServer(const LdapServer&) = delete;
    LdapServer& operator=(const LdapServer&) = delete;

    bool started() const { return pid_ > 0; }
    const std::string& error() const { return error_; }
    int port() const { return port_; }
    std::string caFile() const { return dir_.file("cert.pem"); }

private:
    TempDir dir_;
    int pid_ = 0;
    int port_ = 0;
    std::string error_;
};

}  // namespace vt::test
