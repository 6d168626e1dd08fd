#pragma once
// Sending one e-mail: over SMTP (the default), or through an outside mail
// program when [Advanced] MailProgram names one (model/settings.h).
//
// SMTP: the message (UTF-8 text part, base64 attachments) is composed here
// and handed to curl's SMTP support (`curl smtp://server:port`, started by
// argument vector) as an owner-only file; the login goes in an owner-only
// curl config file, never on a command line; both are removed afterwards.
//
// Outside mail program, started by argument vector and waited for (bounded
// by MailProgramTimeout):
//   <program> <recipients> <attachment|none> <second attachment|none>
//             <subject> <body file> -delete [-autosend] [-echo]
// The body file is an owner-only UTF-8 file holding the body (which may hold
// passwords); double quotes in the subject become single quotes. The program
// may delete the attachments ("-delete"); whatever is left of them and the
// body file is removed when it has ended.
//
// Addresses with a leading '-', blanks or control characters, or without a
// name before and a domain after one '@', are refused before anything is
// started. Texts are the model's CP1250; they are converted at this edge.
// Nothing is asked or shown: each call returns a MailResult, and the event
// log gets one line per mail (never a body or a password).
//
//   MailMessage m{"ana@school.si", "Urnik", "Pozdravljeni", {{pdfPath}}};
//   MailResult r = SendTo(m, MailOptions{});
//   if (!r.ok()) show(r.reason);
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct MailAttachment {
    std::string path;  // the file (UTF-8 path); its name is the attachment's name
};

struct MailMessage {
    std::string to;       // one or more addresses, separated by ',' or ';'
    std::string subject;  // CP1250
    std::string body;     // CP1250
    std::vector<MailAttachment> attachments;
};

struct MailOptions {
    bool autosend = false;  // outside program: send without showing the mail
    bool echo = false;      // outside program: its debug output ("-debug" of the program)
};

struct MailResult {
    bool sent = false;
    std::string reason;  // why not (English, never holding a secret)
    bool ok() const { return sent; }
};

// Why an address cannot be used, or nothing when it can.
std::optional<std::string> MailAddressProblem(std::string_view address);
// The addresses of a recipients text (',' or ';' between them, blanks around
// them dropped); empty pieces are left out.
std::vector<std::string> SplitMailAddresses(std::string_view recipients);

struct SmtpSettings {
    std::string server = "localhost";
    int port = 25;
    int tls = 0;  // 0 plain, 1 STARTTLS required, 2 TLS from the start
    std::string user, password, sender;
    int timeoutSeconds = 30;  // 0: no limit of its own
};
// The SMTP keys of [Advanced] (sender: login@host when not set).
SmtpSettings SmtpSettingsFromSettings();

// The message as sent over SMTP (CRLF lines); `boundary` and `messageId`
// make it reproducible in tests.
std::string ComposeMailMessage(const MailMessage& message, const std::string& from,
                               const std::vector<std::string>& to, const std::string& boundary,
                               const std::string& messageId, const std::string& date);

MailResult SendMailSmtp(const MailMessage& message, const SmtpSettings& smtp);
MailResult SendMailProgram(const std::string& program, const MailMessage& message, const MailOptions& options,
                           int timeoutSeconds);
// SMTP, or the outside program when [Advanced] MailProgram is set.
MailResult SendTo(const MailMessage& message, const MailOptions& options);

// The outside command-line mailer of the automatic mailing, waited for:
//   <program> -p <profile> -to <address> -subject <subject> -body <body>
//             -attach <attachment> -server <server>
// each value one argument (UTF-8). Only for bodies without secrets.
MailResult RunOutsideMailer(const std::string& program, const std::string& profile, const std::string& to,
                            const std::string& subject, const std::string& body, const std::string& attachment,
                            const std::string& server, int timeoutSeconds = 300);
