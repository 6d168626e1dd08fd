/*
 * Runs a real slapd as a child process of the test. The constructor writes the configuration and
 * the data into the temporary folder, makes a certificate if TLS is wanted, fills the database
 * with slapadd and then polls the port until slapd takes connections. A step that fails leaves its
 * reason in error_ and pid_ at 0, which is what started() looks at. The destructor waits for the
 * process to end, and only then does the dir_ member go.
 */
#include "support/ldapserver.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/sys.h"

namespace vt::test {

namespace {

// /usr/sbin is often missing from an ordinary user's PATH, so it is tried first; otherwise the
// bare name is left to the search.
std::string program(const std::string& name)
{
    const std::string sbin = "/usr/sbin/" + name;
    return vt::sys::fileExists(sbin) ? sbin : name;
}

// Binding to port 0 lets the kernel choose, and getsockname tells which port it chose. The socket
// is closed again before slapd opens the port, so another process may get it in between; the
// constructor's retry covers that. 0 means failure.
int freePort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(s);
    return port;
}

// Only a TCP connection is made, with no LDAP or TLS exchange, so the same probe serves all three
// kinds of server.
bool accepts(int port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

// Starts slapd in the foreground (it stays our child); its pid, 0 on failure.
int startSlapd(const std::vector<std::string>& argv, const std::string& logFile)
{
    const pid_t pid = ::fork();
    if (pid < 0) return 0;
    if (pid == 0) {
        // Truncated at each start, so the log holds the last attempt only.
        const int fd = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) {
            ::dup2(fd, 1);
            ::dup2(fd, 2);
        }
        // execvp wants an array of char* ended by a null pointer. The pointers refer to the
        // strings in argv, which must stay alive until the call.
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        // If execvp returns, the program could not be run. _exit ends the child without flushing
        // output buffers inherited from the test, and the parent notices through waitpid.
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    return pid;
}

}  // namespace

LdapServer::LdapServer(const std::string& ldif, Tls tls)
{
    const std::string db = dir_.file("db");
    // The mdb backend does not create its directory itself.
    vt::sys::makeFolders(db);
    std::string conf = "include /etc/ldap/schema/core.schema\n"
                       "include /etc/ldap/schema/cosine.schema\n"
                       "include /etc/ldap/schema/inetorgperson.schema\n"
                       "modulepath /usr/lib/ldap\n"
                       "moduleload back_mdb\n";
    vt::sys::RunOptions o;
    o.captureOutput = true;
    if (tls != Tls::None) {
        // The certificate is self-signed, so one file is both the server's certificate and the CA
        // file for clients. They connect by address, hence the IP in subjectAltName.
        const vt::sys::RunResult made = vt::sys::runProgram(
            {"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1",
             "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", dir_.file("key.pem"), "-out", caFile()},
            o);
        if (!made.ok()) {
            error_ = "openssl failed: " + made.error + made.output;
            return;
        }
        conf += "TLSCertificateFile " + caFile() + "\nTLSCertificateKeyFile " + dir_.file("key.pem") + "\n";
        // A simple bind now needs a protection strength of at least 64, which an unencrypted
        // connection does not have.
        if (tls == Tls::StartTls) conf += "security simple_bind=64\n";
    }
    // The database line ends the global section, so the TLS settings must stand above it.
    conf += "database mdb\n"
                       "maxsize 10485760\n"
                       "suffix \"" + std::string(kSuffix) + "\"\n"
                       "rootdn \"" + std::string(kAdmin) + "\"\n"
                       "rootpw \"" + std::string(kPassword) + "\"\n"
                       "directory " + db + "\n";
    writeFile(dir_.file("slapd.conf"), conf);
    // The suffix entry comes first because the others hang below it; the blank line separates
    // entries.
    writeFile(dir_.file("data.ldif"), "dn: " + std::string(kSuffix) +
                                          "\nobjectClass: dcObject\nobjectClass: organization\no: Vesk\ndc: vesk\n\n" +
                                          ldif);
    const vt::sys::RunResult added = vt::sys::runProgram(
        {program("slapadd"), "-f", dir_.file("slapd.conf"), "-l", dir_.file("data.ldif")}, o);
    if (!added.ok()) {
        error_ = "slapadd failed: " + added.error + added.output;
        return;
    }
    // Every attempt takes a new port, as the last one may have been occupied.
    for (int attempt = 0; attempt < 3 && pid_ == 0; ++attempt) {
        port_ = freePort();
        const std::string url = std::string(tls == Tls::Ldaps ? "ldaps" : "ldap") + "://127.0.0.1:" + std::to_string(port_) + "/";
        const int pid = startSlapd({program("slapd"), "-f", dir_.file("slapd.conf"), "-h", url, "-d", "0"},
                                   dir_.file("slapd.log"));
        if (pid <= 0) {
            error_ = "slapd could not be started";
            return;
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < until) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) break;  // it ended: try another port
            if (accepts(port_)) {
                pid_ = pid;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (pid_ == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            error_ = "slapd did not start: " + readFile(dir_.file("slapd.log"));
        }
    }
    // A later attempt worked, so the message of an earlier one no longer applies.
    if (pid_ > 0) error_.clear();
}

// SIGTERM lets slapd close its database; after five seconds SIGKILL ends it. waitpid also collects
// the child, so that no zombie is left.
LdapServer::~LdapServer()
{
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < until) {
        if (::waitpid(pid_, nullptr, WNOHANG) == pid_) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
}

}  // namespace vt::test
