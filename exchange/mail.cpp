#include "exchange/mail.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "model/log.h"
#include "model/settings.h"
#include "platform/sys.h"
#include "platform/text.h"

namespace {

std::string utf8(std::string_view cp1250) { return vt::text::cp1250ToUtf8(cp1250); }

std::string baseName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string base64(std::string_view in)
{
    std::string out;
    out.reserve((in.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < in.size(); i += 3) {
        const unsigned v = (unsigned char)in[i] << 16 | (unsigned char)in[i + 1] << 8 | (unsigned char)in[i + 2];
        out += kBase64[v >> 18 & 63];
        out += kBase64[v >> 12 & 63];
        out += kBase64[v >> 6 & 63];
        out += kBase64[v & 63];
    }
    if (i < in.size()) {
        unsigned v = (unsigned char)in[i] << 16;
        if (i + 1 < in.size()) v |= (unsigned char)in[i + 1] << 8;
        out += kBase64[v >> 18 & 63];
        out += kBase64[v >> 12 & 63];
        out += i + 1 < in.size() ? kBase64[v >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

// Base64 in lines of 76 characters, each ended by CRLF.
std::string base64Lines(std::string_view in)
{
    const std::string b = base64(in);
    std::string out;
    for (size_t i = 0; i < b.size(); i += 76) out += b.substr(i, 76) + "\r\n";
    return out;
}

bool ascii(std::string_view t)
{
    return std::all_of(t.begin(), t.end(), [](char c) { return (unsigned char)c >= 0x20 && (unsigned char)c < 0x7F; });
}

// A header value: as it is when plain ASCII, else RFC 2047 encoded words
// (whole UTF-8 characters per word).
std::string headerText(const std::string& utf8Text)
{
    if (ascii(utf8Text)) return utf8Text;
    std::string out;
    size_t i = 0;
    while (i < utf8Text.size()) {
        size_t end = i, n = 0;
        while (end < utf8Text.size() && n < 42) {
            size_t len = 1;
            const unsigned char c = (unsigned char)utf8Text[end];
            if (c >= 0xF0) len = 4;
            else if (c >= 0xE0) len = 3;
            else if (c >= 0xC0) len = 2;
            end = std::min(utf8Text.size(), end + len);
            n += len;
        }
        if (!out.empty()) out += "\r\n ";
        out += "=?UTF-8?B?" + base64(std::string_view(utf8Text).substr(i, end - i)) + "?=";
        i = end;
    }
    return out;
}

// One line of a header value: control characters (line breaks) become blanks.
std::string oneLine(std::string text)
{
    for (char& c : text)
        if ((unsigned char)c < 0x20 || c == 0x7F) c = ' ';
    return text;
}

std::string contentType(const std::string& name)
{
    auto ends = [&](const char* ext) {
        const std::string e(ext);
        if (name.size() < e.size()) return false;
        std::string tail = name.substr(name.size() - e.size());
        std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return tail == e;
    };
    if (ends(".pdf")) return "application/pdf";
    if (ends(".csv")) return "text/csv; charset=windows-1250";
    if (ends(".ics")) return "text/calendar; charset=UTF-8";
    return "application/octet-stream";
}

// A file name parameter: plain when ASCII without quotes, else RFC 2231.
std::string fileNameParameter(const char* key, const std::string& name)
{
    if (ascii(name) && name.find('"') == std::string::npos && name.find('\\') == std::string::npos)
        return std::string(key) + "=\"" + name + "\"";
    std::string enc;
    for (unsigned char c : name) {
        if (std::isalnum(c) || c == '.' || c == '-' || c == '_') enc += char(c);
        else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            enc += hex;
        }
    }
    return std::string(key) + "*=UTF-8''" + enc;
}

std::string rfcDate()
{
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const long off = tm.tm_gmtoff / 60;
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d %c%02ld%02ld", days[tm.tm_wday], tm.tm_mday,
                  months[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec, off < 0 ? '-' : '+',
                  std::labs(off) / 60, std::labs(off) % 60);
    return text;
}

MailResult notSent(std::string reason)
{
    MailResult r;
    r.reason = std::move(reason);
    return r;
}

// The recipients of a message, each checked.
std::optional<std::string> recipients(const std::string& text, std::vector<std::string>& out)
{
    out = SplitMailAddresses(text);
    if (out.empty()) return "no e-mail address";
    for (const std::string& a : out)
        if (auto why = MailAddressProblem(a)) return "the address '" + utf8(a) + "' cannot be used: " + *why;
    return std::nullopt;
}

// A server name for a URL: host name, IPv4 or bracketed IPv6 characters only.
bool plainHost(const std::string& host)
{
    if (host.empty()) return false;
    return std::all_of(host.begin(), host.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
    });
}

// Writes a file the mail needs (owner-only); its path, or "" with `why`.
std::string privateFile(const std::string& name, const std::string& bytes, std::string& why)
{
    const std::string path = vt::sys::dataPath(name);
    if (!vt::sys::writeFileAtomic(path, bytes, true, &why)) return {};
    return path;
}

std::string uniqueStem(const char* what) { return std::string(".") + what + "-" + vt::sys::newGuidText(); }

// A value of a curl config file between double quotes.
std::string curlQuoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string lastLine(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    const size_t nl = text.find_last_of('\n');
    return nl == std::string::npos ? text : text.substr(nl + 1);
}

}  // namespace

std::optional<std::string> MailAddressProblem(std::string_view a)
{
    if (a.empty()) return "it is empty";
    if (a.front() == '-') return "it begins with '-'";
    for (char c : a) {
        const unsigned char u = (unsigned char)c;
        if (u < 0x20 || u == 0x7F) return "it holds a control character";
        if (c == ' ' || c == '\t') return "it holds a blank";
        if (c == '<' || c == '>' || c == ',' || c == ';' || c == '"' || c == '(' || c == ')')
            return "it holds a character not allowed in an address";
    }
    const size_t at = a.find('@');
    if (at == std::string_view::npos || a.find('@', at + 1) != std::string_view::npos)
        return "it needs exactly one '@'";
    if (at == 0 || at + 1 >= a.size()) return "it needs a name before and a domain after the '@'";
    return std::nullopt;
}

std::vector<std::string> SplitMailAddresses(std::string_view text)
{
    std::vector<std::string> out;
    size_t i = 0;
    while (i <= text.size()) {
        size_t j = text.find_first_of(",;", i);
        if (j == std::string_view::npos) j = text.size();
        std::string_view piece = text.substr(i, j - i);
        while (!piece.empty() && (piece.front() == ' ' || piece.front() == '\t')) piece.remove_prefix(1);
        while (!piece.empty() && (piece.back() == ' ' || piece.back() == '\t')) piece.remove_suffix(1);
        if (!piece.empty()) out.emplace_back(piece);
        i = j + 1;
    }
    return out;
}

SmtpSettings SmtpSettingsFromSettings()
{
    const AdvancedSettings& a = settings().advanced;
    SmtpSettings s;
    s.server = a.SmtpServer;
    s.port = a.SmtpPort;
    s.tls = a.SmtpTls;
    s.user = a.SmtpUser;
    s.password = a.SmtpPassword;
    s.sender = a.SmtpSender;
    if (s.sender.empty()) {
        const std::string login = vt::sys::userName(), host = vt::sys::hostName();
        s.sender = (login.empty() ? std::string("timetable") : login) + "@" + (host.empty() ? "localhost" : host);
    }
    s.port = a.SmtpPort > 0 ? a.SmtpPort : a.SmtpTls == 2 ? 465 : 25;
    s.timeoutSeconds = a.SmtpTimeout;
    return s;
}

std::string ComposeMailMessage(const MailMessage& m, const std::string& from, const std::vector<std::string>& to,
                               const std::string& boundary, const std::string& messageId, const std::string& date)
{
    std::string joined;
    for (const std::string& a : to) joined += (joined.empty() ? "" : ", ") + utf8(a);
    std::string t;
    t += "From: " + utf8(from) + "\r\n";
    t += "To: " + joined + "\r\n";
    t += "Subject: " + headerText(oneLine(utf8(m.subject))) + "\r\n";
    t += "Date: " + date + "\r\n";
    t += "Message-ID: <" + messageId + ">\r\n";
    t += "MIME-Version: 1.0\r\n";
    t += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    t += "--" + boundary + "\r\n";
    t += "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    std::string body = utf8(m.body);
    std::string crlf;
    for (size_t i = 0; i < body.size(); ++i) {
        if (body[i] == '\n' && (i == 0 || body[i - 1] != '\r')) crlf += '\r';
        crlf += body[i];
    }
    t += base64Lines(crlf);
    for (const MailAttachment& a : m.attachments) {
        const std::string name = baseName(a.path);
        const std::string bytes = vt::sys::readFile(a.path).value_or("");
        t += "--" + boundary + "\r\n";
        t += "Content-Type: " + contentType(name) + "; " + fileNameParameter("name", name) + "\r\n";
        t += "Content-Disposition: attachment; " + fileNameParameter("filename", name) + "\r\n";
        t += "Content-Transfer-Encoding: base64\r\n\r\n";
        t += base64Lines(bytes);
    }
    t += "--" + boundary + "--\r\n";
    return t;
}

MailResult SendMailSmtp(const MailMessage& m, const SmtpSettings& smtp)
{
    std::vector<std::string> to;
    if (auto why = recipients(m.to, to)) return notSent(*why);
    if (auto why = MailAddressProblem(smtp.sender))
        return notSent("the sender address '" + utf8(smtp.sender) + "' cannot be used: " + *why);
    if (!plainHost(smtp.server)) return notSent("no usable SMTP server is set ([Advanced] SmtpServer)");
    if (smtp.port < 1 || smtp.port > 65535) return notSent("no usable SMTP port is set ([Advanced] SmtpPort)");
    for (const MailAttachment& a : m.attachments)
        if (!vt::sys::readFile(a.path)) return notSent("the attachment " + a.path + " cannot be read");

    const std::string guid = vt::sys::newGuidText();
    const std::string text = ComposeMailMessage(m, smtp.sender, to, "=_vt_" + guid, guid + "@vesk-timetable",
                                                rfcDate());
    std::string why;
    const std::string messageFile = privateFile(uniqueStem("mail") + ".eml", text, why);
    if (messageFile.empty()) return notSent("the message cannot be prepared: " + why);
    std::string configFile;
    if (!smtp.user.empty()) {
        configFile = privateFile(uniqueStem("smtp") + ".conf", "user = " + curlQuoted(smtp.user + ":" + smtp.password) + "\n",
                                 why);
        if (configFile.empty()) {
            vt::sys::removeFileIfExists(messageFile);
            return notSent("the SMTP login cannot be prepared: " + why);
        }
    }
    const std::string scheme = smtp.tls == 2 ? "smtps://" : "smtp://";
    std::vector<std::string> argv = {"curl", "--silent", "--show-error", "--url",
                                     scheme + smtp.server + ":" + std::to_string(smtp.port), "--mail-from",
                                     utf8(smtp.sender)};
    if (smtp.timeoutSeconds > 0) {
        argv.push_back("--max-time");
        argv.push_back(std::to_string(smtp.timeoutSeconds));
    }
    for (const std::string& a : to) {
        argv.push_back("--mail-rcpt");
        argv.push_back(utf8(a));
    }
    argv.push_back("--upload-file");
    argv.push_back(messageFile);
    if (smtp.tls == 1) argv.push_back("--ssl-reqd");
    if (!configFile.empty()) {
        argv.push_back("--config");
        argv.push_back(configFile);
    }
    vt::sys::RunOptions o;
    o.captureOutput = true;
    o.timeout = std::chrono::seconds(smtp.timeoutSeconds > 0 ? smtp.timeoutSeconds + 5 : 0);
    const vt::sys::RunResult r = vt::sys::runProgram(argv, o);
    vt::sys::removeFileIfExists(messageFile);
    if (!configFile.empty()) vt::sys::removeFileIfExists(configFile);

    const std::string target = utf8(m.to);
    if (r.ok()) {
        qmzLog(LOG_INFO, "Mail sent over SMTP to %s (%zu attachment(s))", target.c_str(), m.attachments.size());
        MailResult ok;
        ok.sent = true;
        return ok;
    }
    std::string reason;
    switch (r.status) {
    case vt::sys::RunResult::FailedToStart: reason = "curl could not be started: " + r.error; break;
    case vt::sys::RunResult::TimedOut: reason = "the SMTP server did not answer in time"; break;
    case vt::sys::RunResult::Signalled: reason = "curl was stopped by signal " + std::to_string(r.exitCode); break;
    default: {
        const std::string said = lastLine(r.output);
        reason = "the SMTP server " + smtp.server + ":" + std::to_string(smtp.port) + " refused the mail (curl " +
                 std::to_string(r.exitCode) + (said.empty() ? "" : ": " + said) + ")";
    }
    }
    qmzLog(LOG_WARNING, "Mail to %s not sent: %s", target.c_str(), reason.c_str());
    return notSent(reason);
}

MailResult SendMailProgram(const std::string& program, const MailMessage& m, const MailOptions& options,
                           int timeoutSeconds)
{
    std::vector<std::string> to;
    if (!m.to.empty())
        if (auto why = recipients(m.to, to)) return notSent(*why);
    if (m.attachments.size() > 2) return notSent("the mail program takes at most two attachments");
    std::string why;
    const std::string bodyFile = privateFile(uniqueStem("mailbody") + ".txt", utf8(m.body), why);
    if (bodyFile.empty()) return notSent("the body cannot be prepared: " + why);

    std::string subject = utf8(m.subject);
    std::replace(subject.begin(), subject.end(), '"', '\'');
    std::string joined;
    for (const std::string& a : to) joined += (joined.empty() ? "" : ",") + utf8(a);
    std::vector<std::string> argv = {program, joined,
                                     m.attachments.size() > 0 ? m.attachments[0].path : "none",
                                     m.attachments.size() > 1 ? m.attachments[1].path : "none", subject, bodyFile,
                                     "-delete"};
    if (options.autosend) argv.push_back("-autosend");
    if (options.echo) argv.push_back("-echo");
    vt::sys::RunOptions o;
    o.timeout = std::chrono::seconds(timeoutSeconds);
    const vt::sys::RunResult r = vt::sys::runProgram(argv, o);
    vt::sys::removeFileIfExists(bodyFile);
    for (const MailAttachment& a : m.attachments) vt::sys::removeFileIfExists(a.path);

    // The command as logged: the body file's name stands for the body.
    std::string logged;
    for (size_t i = 0; i < argv.size(); ++i) logged += (i ? " " : "") + (i == 5 ? std::string("\"\"") : "\"" + argv[i] + "\"");
    qmzLog(LOG_INFO, "'%s' executed with result %d", logged.c_str(), r.status == vt::sys::RunResult::Exited ? r.exitCode : -1);
    if (r.ok()) {
        MailResult ok;
        ok.sent = true;
        return ok;
    }
    std::string reason;
    switch (r.status) {
    case vt::sys::RunResult::FailedToStart:
        reason = "Failed to launch executable " + program + ": " + r.error;
        break;
    case vt::sys::RunResult::TimedOut: reason = "the mail program " + program + " did not end in time"; break;
    case vt::sys::RunResult::Signalled: reason = "the mail program was stopped by signal " + std::to_string(r.exitCode); break;
    default: reason = "the mail program " + program + " ended with status " + std::to_string(r.exitCode);
    }
    qmzLog(LOG_WARNING, "Error occured while sending message! %s", reason.c_str());
    return notSent(reason);
}

MailResult SendTo(const MailMessage& m, const MailOptions& options)
{
    const AdvancedSettings& a = settings().advanced;
    if (!a.MailProgram.empty()) return SendMailProgram(a.MailProgram, m, options, a.MailProgramTimeout);
    return SendMailSmtp(m, SmtpSettingsFromSettings());
}

MailResult RunOutsideMailer(const std::string& program, const std::string& profile, const std::string& to,
                            const std::string& subject, const std::string& body, const std::string& attachment,
                            const std::string& server, int timeoutSeconds)
{
    if (auto why = MailAddressProblem(to)) return notSent("the address '" + utf8(to) + "' cannot be used: " + *why);
    const std::vector<std::string> argv = {program,        "-p",      utf8(profile), "-to",   utf8(to),
                                           "-subject",     utf8(subject), "-body",   utf8(body), "-attach",
                                           attachment,     "-server", utf8(server)};
    vt::sys::RunOptions o;
    o.timeout = std::chrono::seconds(timeoutSeconds);
    const vt::sys::RunResult r = vt::sys::runProgram(argv, o);
    if (r.ok()) {
        qmzLog(LOG_INFO, "Sending automatic mail to: %s, with attachment: %s", utf8(to).c_str(), attachment.c_str());
        MailResult ok;
        ok.sent = true;
        return ok;
    }
    const std::string reason = r.status == vt::sys::RunResult::FailedToStart
                                   ? "Failed to launch executable " + program + ": " + r.error
                                   : r.status == vt::sys::RunResult::TimedOut
                                         ? "the mailer " + program + " did not end in time"
                                         : "the mailer " + program + " ended with status " + std::to_string(r.exitCode);
    qmzLog(LOG_WARNING, "Automatic mail to %s not sent: %s", utf8(to).c_str(), reason.c_str());
    return notSent(reason);
}
