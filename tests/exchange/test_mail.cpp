// Mailing timetables: over SMTP to a sink on loopback (python3-aiosmtpd)
// started by the test, and through a recording stub as the outside mail
// program.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <dirent.h>
#include <thread>

#include "exchange/mail.h"
#include "exchange/pdfreport.h"
#include "exchange/sendtimetable.h"
#include "model/messages.h"
#include "platform/sys.h"
#include "platform/text.h"
#include "smtpsink.h"
#include "support/mailstub.h"
#include "timetablefixture.h"

// Sends timetables through the mailing calls and compares what arrives with what the model holds.
// One fixture aims the SMTP settings at a sink process that stores each received mail under its
// number, from 1. The other names a recording stub as the mail program and reads back its
// arguments and its copies of the files. Mail and call numbers follow the order of the ids given
// to the send call, so the expectations depend on that order. Both also check that the files made
// for a mail are gone from the data folder afterwards.
extern char** environ;

using vt::test::cp;
using vt::test::SmtpSink;
using vt::test::readFile;
using vt::test::writeFile;

namespace {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Names in a folder (no dot entries).
std::vector<std::string> filesIn(const std::string& folder)
{
    // A folder that cannot be opened gives an empty list, the same as an empty folder.
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string n = e->d_name;
            if (n != "." && n != "..") names.push_back(n);
        }
        closedir(d);
    }
    // readdir promises no order; sorting keeps the name shown by a failed check the same from run
    // to run.
    std::sort(names.begin(), names.end());
    return names;
}

class Mailing : public vt::test::TimetableTest {
protected:
    void SetUp() override
    {
        // Runs before any setting is touched, so nothing the base sets can overwrite the values
        // below.
        TimetableTest::SetUp();
        // Port 0 means the sink is not up; a fatal failure in SetUp makes gtest skip the test
        // body.
        ASSERT_GT(sink.port(), 0) << "the SMTP sink did not start";
        AdvancedSettings& a = settings().advanced;
        a.SmtpServer = "127.0.0.1";
        a.SmtpPort = sink.port();
        a.SmtpSender = "urnik@sola.test";
        a.SmtpTimeout = 20;
        // With these two values a mail carries a PDF and an iCalendar file; the CSV test sets both
        // to 0.
        settings().sendFormat = 1;
        settings().sendIcs = 1;
    }
    // Files the mails left in the data folder.
    std::vector<std::string> leftovers()
    {
        std::vector<std::string> left;
        // The match is anywhere in the name, so "x.log.1" is passed over as well as "x.log".
        for (const std::string& n : filesIn(data.path()))
            if (n.find(".log") == std::string::npos) left.push_back(n);
        return left;
    }
    // Must stay declared before sink, whose initializer takes its path; the folder is then also
    // destroyed after the sink.
    vt::test::TempDir sinkDir;
    SmtpSink sink{sinkDir.path()};
};

TEST_F(Mailing, EachTutorGetsExactlyTheirOwnTimetableAndPassword)
{
    const std::string subject = cp("Urnik za študijsko leto");
    // The texts go in through cp() while the stored mail is compared with plain UTF-8 literals, so
    // the conversion on the way out is covered too.
    const std::string body = cp("Pozdravljeni,\nvaše geslo je {PASSWORD}.\nLep pozdrav");
    const SendReport report = SendAll({crtomir, ziva}, subject, body, true, MailOptions{});
    EXPECT_EQ(2, report.sent);
    // gtest evaluates the streamed part only when the check fails, which is when the list has an
    // entry, so front() has something to return.
    EXPECT_TRUE(report.failed.empty()) << report.failed.front();

    struct Expect {
        int id;
        const char* address;
        const char* password;
        const char* own;
        const char* other;
    };
    // One row per mail, in the order of the ids given to SendAll. The last two columns are a
    // subject the timetable must contain and one it must not. The second row expects "(brez
    // gesla)" where {PASSWORD} stood.
    const Expect tutors[] = {
        {crtomir, "crtomir@sola.test", "geslo-1", "Računalništvo", "Fizika"},
        {ziva, "ziva@sola.test", "(brez gesla)", "Fizika", "Matematika"},
    };
    // Mails count from 1 and rows from 0, so mail 2 is checked against tutors[1].
    for (int n = 1; n <= 2; ++n) {
        const Expect& e = tutors[n - 1];
        // The sender is on the first line and a single recipient on the second; comparing the
        // whole file rules out further recipients.
        EXPECT_EQ(std::string("urnik@sola.test\n") + e.address + "\n", sink.mail(n, "envelope.txt"));
        EXPECT_EQ(e.address, sink.mail(n, "to.txt"));
        EXPECT_EQ("Urnik za študijsko leto", sink.mail(n, "subject.txt"));
        EXPECT_EQ(std::string("Pozdravljeni,\nvaše geslo je ") + e.password + ".\nLep pozdrav", sink.mail(n, "body.txt"));
        const std::string id = std::to_string(e.id);
        const std::string pdf = sink.path(n, "urnik_" + id + ".pdf");
        // Fatal, because the text extraction below needs the file.
        ASSERT_TRUE(vt::sys::fileExists(pdf)) << n;
        const std::string text = vt::test::pdfText(pdf);
        EXPECT_TRUE(has(text, e.own)) << text;
        EXPECT_FALSE(has(text, e.other)) << text;
        const std::string ics = sink.mail(n, "urnik_" + id + "_iCalendar.ics");
        EXPECT_TRUE(has(ics, "BEGIN:VCALENDAR"));
        EXPECT_TRUE(has(ics, e.own));
        EXPECT_FALSE(has(ics, e.other));
    }
    // The count in the report would not show a mail sent beyond the two, so the sink is asked for
    // a third.
    EXPECT_FALSE(sink.has(3));
    EXPECT_TRUE(leftovers().empty()) << leftovers().front();

    // The templates are kept as typed, {PASSWORD} and all.
    ASSERT_EQ(0, SaveSendAllDefaults(subject, body));
    std::string s, t;
    ReadSendAllDefaults(&s, &t);
    EXPECT_EQ(subject, s);
    EXPECT_EQ(body, t);
}

TEST_F(Mailing, GroupsWithAddressesGetTheirOwnMailAndFile)
{
    // The address and the note sit on the group itself: the note becomes the body of its mail, and
    // the subject is "urnik".
    GetGroupById(groupA)->email = "skupina.a@sola.test";
    GetGroupById(groupA)->note = "Za skupino A";
    GetGroupById(groupB)->email = "skupina.b@sola.test";
    const SendReport report = SendTimetableOfView(SEND_VIEW_GROUP, {groupA, groupB}, MailOptions{});
    EXPECT_EQ(2, report.sent);
    EXPECT_EQ("skupina.a@sola.test", sink.mail(1, "to.txt"));
    EXPECT_EQ("Za skupino A", sink.mail(1, "body.txt"));
    EXPECT_EQ("urnik", sink.mail(1, "subject.txt"));
    // The file name carries the group's id, so the two attachments differ in name as well as in
    // content.
    const std::string a = vt::test::pdfText(sink.path(1, "urnik_" + std::to_string(groupA) + ".pdf"));
    const std::string bText = vt::test::pdfText(sink.path(2, "urnik_" + std::to_string(groupB) + ".pdf"));
    EXPECT_TRUE(has(a, "Računalništvo"));
    EXPECT_FALSE(has(a, "Fizika"));
    EXPECT_TRUE(has(bText, "Fizika"));
    EXPECT_FALSE(has(bText, "Računalništvo"));
    EXPECT_EQ("skupina.b@sola.test", sink.mail(2, "to.txt"));
}

TEST_F(Mailing, TutorViewSendsCsvOrSkipsAnEmptyTimetable)
{
    // Format 0 without iCalendar attaches urnik.csv, whose name holds no id.
    settings().sendFormat = 0;
    settings().sendIcs = 0;
    SendReport report = SendTimetableOfView(SEND_VIEW_TUTOR, {ziva}, MailOptions{});
    // The count can be wrong while failed is empty, so front() needs the guard here.
    ASSERT_EQ(1, report.sent) << (report.failed.empty() ? "" : report.failed.front());
    const std::string csv = sink.mail(1, "urnik.csv");  // CP1250 as the CSV exports
    // Position 0 demands that the file begins with the tutor's name followed by an empty line.
    EXPECT_EQ(0u, csv.find(cp("Živa Ćorić\n\n")));
    EXPECT_TRUE(has(csv, "Fizika"));
    EXPECT_FALSE(vt::sys::fileExists(data.file("urnik.csv")));

    settings().sendFormat = 2;
    // Filled in by hand because skipEmpty is a field of the mail itself. With nothing in ana's
    // timetable the outcome is Skipped, and the sink must not see a second mail.
    TimetableMail m;
    m.view = SEND_VIEW_TUTOR;
    m.ids = {ana};
    m.fileBase = "urnik";
    m.recipients = "ana@sola.test";
    m.skipEmpty = true;
    EXPECT_EQ(SendOutcome::Skipped, SendFile(m, MailOptions{}).status);
    EXPECT_FALSE(sink.has(2));
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(Mailing, BadAddressesAndServersAreRefusedAndNothingIsSent)
{
    // One address per rule: a leading dash, a space, a line break that would start another header,
    // no @, nothing before it, nothing after it, and two of them.
    const char* bad[] = {"-oProxyCommand=x@sola.test", "ana nova@sola.test", "ana@sola.test\r\nBcc: x@y", "brez-afne",
                         "@sola.test", "ana@", "a@b@c"};
    for (const char* address : bad) {
        EXPECT_TRUE(MailAddressProblem(address).has_value()) << address;
        // Sending must refuse the address by itself, without relying on the caller having asked
        // MailAddressProblem first.
        const MailResult r = SendMailSmtp(MailMessage{address, "s", "b", {}}, SmtpSettingsFromSettings());
        EXPECT_FALSE(r.ok()) << address;
        EXPECT_TRUE(has(r.reason, "cannot be used")) << r.reason;
    }
    // Dots and a plus sign before the @ are allowed; no value means no problem found.
    EXPECT_FALSE(MailAddressProblem("ana.nova+urnik@sola.test").has_value());
    EXPECT_EQ((std::vector<std::string>{"a@x.si", "b@x.si"}), SplitMailAddresses(" a@x.si; ,b@x.si "));
    // Has to come before the SendAll below, whose one good mail becomes mail 1.
    EXPECT_FALSE(sink.has(1));

    // A tutor without an address is reported, the others still get theirs.
    getTutorById(ziva)->email.clear();
    // The tutor without an address comes first, so the second mail shows that the loop goes on
    // after a failure.
    const SendReport report = SendAll({ziva, crtomir}, "s", "b", false, MailOptions{});
    EXPECT_EQ(1, report.sent);
    ASSERT_EQ(1u, report.failed.size());
    EXPECT_TRUE(has(report.failed[0], "Živa Ćorić: no e-mail address")) << report.failed[0];

    SmtpSettings s = SmtpSettingsFromSettings();
    // The part before the slash is the sink's real address with its real port, so a send that
    // merely cut off the rest would succeed and fail this check.
    s.server = "127.0.0.1/evil";
    EXPECT_FALSE(SendMailSmtp(MailMessage{"ana@sola.test", "s", "b", {}}, s).ok());
}

TEST_F(Mailing, ServerFailuresAreReportedAsFailures)
{
    SmtpSettings s = SmtpSettingsFromSettings();
    // The send must fail here and not fall back to an unencrypted mail; the check of the sink
    // further down would reveal one.
    s.tls = 1;  // the sink offers no STARTTLS
    MailResult r = SendMailSmtp(MailMessage{"ana@sola.test", "s", "b", {}}, s);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(has(r.reason, "refused")) << r.reason;
    // Switched off again so that the next failure comes from the connection alone.
    s.tls = 0;
    s.port = 1;  // nothing listens there
    r = SendMailSmtp(MailMessage{"ana@sola.test", "s", "b", {}}, s);
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.reason.empty());
    EXPECT_FALSE(sink.has(1));
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(Mailing, TheLoginGoesToTheServerButNeverIntoTheLog)
{
    vt::test::TempDir dir;
    // A second sink in a folder of its own, so its mail numbers do not mix with those of the
    // fixture's sink.
    SmtpSink authSink(dir.path(), "auth");
    ASSERT_GT(authSink.port(), 0);
    SmtpSettings s = SmtpSettingsFromSettings();
    s.port = authSink.port();
    vt::test::LogCapture log;
    // Shows that this sink insists on a login; the refused attempt takes no number, since the next
    // mail is still mail 1.
    EXPECT_FALSE(SendMailSmtp(MailMessage{"ana@sola.test", "s", "b", {}}, s).ok()) << "no login given";
    s.user = "timetable";
    s.password = "s3cret";
    const MailResult r = SendMailSmtp(MailMessage{"ana@sola.test", "s", "b", {}}, s);
    ASSERT_TRUE(r.ok()) << r.reason;
    EXPECT_EQ("timetable", authSink.mail(1, "auth.txt"));
    for (const auto& e : log.entries()) EXPECT_FALSE(has(e.message, "s3cret")) << e.message;
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(Mailing, ComposedMessageHeaders)
{
    // Boundary, message id and date are passed in, which makes the text fixed and comparable.
    const std::string text = ComposeMailMessage(MailMessage{"a@x.si", cp("Čas\r\nBcc: b@y.si"), cp("Vrstica ž"), {}},
                                                "u@x.si", {"a@x.si"}, "BOUNDARY", "id@x", "Mon, 1 Sep 2025 08:00:00 +0200");
    EXPECT_EQ(0u, text.find("From: u@x.si\r\nTo: a@x.si\r\nSubject: =?UTF-8?B?"));
    EXPECT_FALSE(has(text, "\r\nBcc:")) << "a line break in the subject is no header";
    EXPECT_TRUE(has(text, "Content-Type: multipart/mixed; boundary=\"BOUNDARY\"\r\n"));
    // The two dashes after the boundary end the last part, as MIME requires.
    EXPECT_TRUE(has(text, "\r\n--BOUNDARY--\r\n"));
}

// ---- the outside mail program

std::vector<std::string> lines(const std::string& text)
{
    // Only text closed by a line break counts: "a\n\nb\n" gives "a", "" and "b", so an empty
    // argument keeps its place, while "a\nb" gives just "a".
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t nl = text.find('\n'); nl != std::string::npos; nl = text.find('\n', start)) {
        out.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    return out;
}

// Without a slash, npos + 1 wraps to 0 and the whole string is returned.
std::string baseName(const std::string& p) { return p.substr(p.find_last_of('/') + 1); }

class MailProgram : public vt::test::TimetableTest {
protected:
    void SetUp() override
    {
        TimetableTest::SetUp();
        // The last argument is the stub's exit status. With MailProgram set, the sends go to this
        // program and not over SMTP.
        settings().advanced.MailProgram = vt::test::writeMailStub(stubDir.path(), 0);
        settings().sendFormat = 2;
    }
    // The stub keeps the arguments and copies of the files it was given, under their base names,
    // in call1, call2 and so on.
    std::string call(int n, const std::string& file) { return readFile(stubDir.file("call" + std::to_string(n) + "/" + file)); }
    vt::test::TempDir stubDir;
};

TEST_F(MailProgram, EachCallGetsItsOwnFilesAndTheBodyInAFile)
{
    GetGroupById(groupA)->email = "skupina.a@sola.test";
    GetGroupById(groupA)->note = "Za skupino A";
    GetGroupById(groupB)->email = "skupina.b@sola.test";
    GetGroupById(groupB)->note = "Za skupino B";
    const SendReport report = SendTimetableOfView(SEND_VIEW_GROUP, {groupA, groupB}, MailOptions{false, true});
    EXPECT_EQ(2, report.sent);
    const int ids[] = {groupA, groupB};
    for (int n = 1; n <= 2; ++n) {
        const std::vector<std::string> argv = lines(call(n, "argv"));
        // Five fixed places come first: address, timetable, iCalendar file or "none", subject and
        // body file. The switches follow them.
        ASSERT_EQ(8u, argv.size()) << call(n, "argv");
        EXPECT_EQ(n == 1 ? "skupina.a@sola.test" : "skupina.b@sola.test", argv[0]);
        EXPECT_EQ(data.file("urnik_" + std::to_string(ids[n - 1]) + ".pdf"), argv[1]);
        EXPECT_EQ("none", argv[2]);
        EXPECT_EQ("urnik", argv[3]);
        EXPECT_EQ(n == 1 ? "Za skupino A" : "Za skupino B", call(n, baseName(argv[4])));
        EXPECT_EQ("-delete", argv[5]);
        EXPECT_EQ("-autosend", argv[6]);
        EXPECT_EQ("-echo", argv[7]);
        // Reads the stub's copy, since the original is deleted once the call is over.
        const std::string pdf = vt::test::pdfText(stubDir.file("call" + std::to_string(n) + "/" + baseName(argv[1])));
        // Comparing with n == 1 checks both sides at once: the subject is present in the first
        // file and absent from the second.
        EXPECT_EQ(n == 1, has(pdf, "Računalništvo")) << pdf;
        EXPECT_EQ(n == 2, has(pdf, "Fizika")) << pdf;
        EXPECT_FALSE(vt::sys::fileExists(argv[1])) << "removed after the call";
        EXPECT_FALSE(vt::sys::fileExists(argv[4]));
    }
}

TEST_F(MailProgram, PasswordsStayOffTheCommandLine)
{
    vt::test::LogCapture log;
    const SendReport report =
        SendAll({crtomir}, "Urnik \"novi\"", "Geslo: {PASSWORD}", true, MailOptions{true, false});
    ASSERT_EQ(1, report.sent);
    const std::string argv = call(1, "argv");
    EXPECT_FALSE(has(argv, "geslo-1"));
    // Double quotes in the subject become single ones on this path; the line break in the pattern
    // pins the end of the argument.
    EXPECT_TRUE(has(argv, "Urnik 'novi'\n"));
    const std::vector<std::string> args = lines(argv);
    ASSERT_EQ(7u, args.size()) << argv;
    EXPECT_EQ("crtomir@sola.test", args[0]);
    EXPECT_EQ(data.file("urnik_" + std::to_string(crtomir) + ".pdf"), args[1]);
    EXPECT_EQ(data.file("urnik_" + std::to_string(crtomir) + "_iCalendar.ics"), args[2]);
    EXPECT_EQ("Geslo: geslo-1", call(1, baseName(args[4])));
    // st starts zeroed, so a failed stat yields mode 0 and the comparison fails.
    EXPECT_EQ(0600, [&] {
        struct stat st {};
        ::stat(stubDir.file("call1/" + baseName(args[4])).c_str(), &st);
        return int(st.st_mode & 0777);
    }()) << "cp keeps the owner-only mode of the body file";
    for (const auto& e : log.entries()) EXPECT_FALSE(has(e.message, "geslo-1")) << e.message;
    EXPECT_TRUE(log.contains("executed with result 0", LOG_INFO));
}

TEST_F(MailProgram, FailuresOfTheProgramAreReported)
{
    // Replaces the stub of SetUp with one that exits with 3, a number that must show up in the
    // reason.
    settings().advanced.MailProgram = vt::test::writeMailStub(stubDir.path(), 3);
    SendReport report = SendTimetableOfView(SEND_VIEW_TUTOR, {crtomir}, MailOptions{});
    EXPECT_EQ(0, report.sent);
    ASSERT_EQ(1u, report.failed.size());
    EXPECT_TRUE(has(report.failed[0], "ended with status 3")) << report.failed[0];
    // A program that cannot be started must read differently from one that ran and failed.
    settings().advanced.MailProgram = stubDir.file("missing-program");
    report = SendTimetableOfView(SEND_VIEW_TUTOR, {crtomir}, MailOptions{});
    ASSERT_EQ(1u, report.failed.size());
    EXPECT_TRUE(has(report.failed[0], "Failed to launch executable")) << report.failed[0];
    // The program is still the missing one, so this reason shows that the address is checked
    // before any launch.
    const MailResult r = SendMailProgram(settings().advanced.MailProgram, MailMessage{"-x@y.si", "", "", {}}, {}, 5);
    EXPECT_TRUE(has(r.reason, "cannot be used"));
}

TEST_F(MailProgram, OutsideMailerGetsOneArgumentPerValue)
{
    const std::string program = vt::test::writeMailStub(stubDir.path(), 0);
    const std::string attachment = out.file("urnik_Kos_5.pdf");
    writeFile(attachment, "%PDF");
    // Unlike the subject in the password test, this one keeps its double quotes. Spaces split
    // nothing either, as each value is one argument.
    const MailResult r = RunOutsideMailer(program, "gmailsmtp", "ana@sola.test", cp("Urnik \"tedna\" za Čas"),
                                          cp("Telo sporočila"), attachment, "relay.sola.test");
    ASSERT_TRUE(r.ok()) << r.reason;
    EXPECT_EQ((std::vector<std::string>{"-p", "gmailsmtp", "-to", "ana@sola.test", "-subject", "Urnik \"tedna\" za Čas",
                                        "-body", "Telo sporočila", "-attach", attachment, "-server", "relay.sola.test"}),
              lines(call(1, "argv")));
    EXPECT_EQ("%PDF", call(1, "urnik_Kos_5.pdf"));
    // An address that begins like an option is refused on this path too.
    EXPECT_FALSE(RunOutsideMailer(program, "p", "-to@x.si", "s", "b", attachment, "s").ok());
}

}  // namespace
