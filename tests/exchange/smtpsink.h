#pragma once
// An SMTP server on loopback for the mail tests (python3-aiosmtpd), started
// in a folder of its own and stopped with the object. Every accepted mail n
// becomes mail<n>/ with envelope.txt (from, then each recipient), to.txt,
// subject.txt, body.txt and one file per attachment under its name;
// auth.txt holds the login of an authenticated session. Mode "auth"
// requires a login (user "timetable", password "s3cret").
#include <sys/types.h>

#include <string>

namespace vt::test {

class SmtpSink {
public:
    explicit SmtpSink(const std::string& folder, const std::string& mode = "open");
    ~SmtpSink();
    SmtpSink(const SmtpSink&) = delete;
    SmtpSink& operator=(const SmtpSink&) = delete;
    int port() const { return port_; }
    // A file of accepted mail n (from 1), its path, and whether mail n came.
    std::string mail(int n, const std::string& file) const;
    std::string path(int n, const std::string& file) const { return folder_ + "mail" + std::to_string(n) + "/" + file; }
    bool has(int n) const;

private:
    std::string folder_;
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace vt::test
