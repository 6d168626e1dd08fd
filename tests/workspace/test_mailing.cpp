// The mailing server in the running program: a project published to an
// SQLite database, the mailing entries of qmz.scheme, a fixed clock and a
// recording outside mailer; each tutor's mail once, and nothing from an
// entry whose database does not load.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "database/dbexport.h"
#include "model/calendar.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/settings.h"
#include "model/tutor.h"
#include "platform/db.h"
#include "platform/sys.h"
#include "platform/ui/ui.h"
#include "project/settingsfiles.h"
#include "shellfixture.h"
#include "support/modelbuilder.h"
#include "support/testsupport.h"
#include "workspace/mailing.h"
#include "workspace/shell.h"

using shelltest::ShellTest;

namespace {

// Each call: one line "<n>" then its arguments, one a line; the attachment
// is copied beside the log as call<n>.pdf.
const char* kMailerScript = R"SH(#!/bin/sh
dir="$(dirname "$0")"
n=$(( $(cat "$dir/calls" 2>/dev/null || echo 0) + 1 ))
echo $n > "$dir/calls"
echo "call $n" >> "$dir/mailer.log"
for a in "$@"; do echo "$a" >> "$dir/mailer.log"; done
[ -f "${10}" ] && cp "${10}" "$dir/call$n.pdf"
exit 0
)SH";

// Fixture for whole mailing runs. A test calls buildAndPublish(), then writeScheme(), then
// setTime(), and only then processMailingServer(), which depends on all three. The temporary
// folder holds the published database, the mailer script and its log; the tutor ids are 0 until
// buildAndPublish() has filled them.
class Mailing : public ShellTest {
protected:
    // The clock is global to vt::sys, so a fixed time left in place would carry over into later
    // tests.
    void TearDown() override
    {
        vt::sys::setClock({});
        ShellTest::TearDown();
    }

    // Monday of school week `week` at `hour`:30.
    void setTime(int week, int hour)
    {
        int day = 0, month = 0, year = 0;
        getDMFromWDOW(week, 0, &day, &month, &year);
        vt::sys::DateTime t;
        t.year = year;
        t.month = month;
        t.day = day;
        t.hour = hour;
        t.minute = 30;
        t.weekday = 0;
        // The time is captured by value because the clock function is called long after this
        // method has returned.
        vt::sys::setClock([t] { return t; });
    }

    // Writes three entries: one for Monday at 7 that works, one for the same hour whose database
    // cannot be opened, and one for Tuesday. The quotes in the subject and the "-attach x" in the
    // body show whether texts reach the mailer as single arguments. The SMTP settings point at a
    // port where no server is expected, for the test of built-in sending.
    void writeScheme(const std::string& mailer)
    {
        // SQLite creates a missing file but not a missing folder, so opening this one fails.
        const std::string bad = "Driver=SQLite3;Database=" + dir.file("no/such/folder/x.db");
        vt::test::writeFile(data.file("qmz.scheme"),
                            "[Advanced]\r\nMailingEnable=3\r\nMailingBlatMailer=" + mailer +
                                "\r\nMailingMailerProfile=office\r\nMailingMailerServer=relay.school.si\r\n"
                                "SmtpServer=127.0.0.1\r\nSmtpPort=1\r\nSmtpTimeout=5\r\n"
                                "MailingDay1=0\r\nMailingHour1=7\r\nMailingDBConnection1=Driver=SQLite3;Database=" +
                                dir.file("mailing.db") +
                                "\r\nMailingSubject1=Urnik \"next\" week\r\nMailingBody1=Lep pozdrav, -attach x\r\n"
                                "MailingDay2=0\r\nMailingHour2=7\r\nMailingDBConnection2=" + bad +
                                "\r\nMailingDay3=1\r\nMailingHour3=7\r\nMailingDBConnection3=Driver=SQLite3;Database=" +
                                dir.file("mailing.db") + "\r\n");
    }

    // Tutors with and without lessons in week 6 and with usable and refused
    // addresses; published, then the local addresses changed (the mails go
    // to the database's).
    void buildAndPublish()
    {
        vt::test::ModelBuilder b;
        const int lecture = b.execType("Lecture");
        const int prog = b.program("Physics", 1);
        const int branch = b.branch(prog, "Physics 1", 1);
        const int room = b.room("Hall");
        const int g = b.group("1a", branch);
        // The surname holds path characters and, once they are replaced, resembles Eva's; both
        // matter for the attachment names.
        ana = b.tutor("Ana", "../Kos");
        eva = b.tutor("Eva", "Kos");
        bor = b.tutor("Bor", "Novak");
        dash = b.tutor("Dan", "Dash");
        blank = b.tutor("Ida", "Blank");
        none = b.tutor("Jan", "None");
        // Three addresses must not be mailed: one starts with a dash and could be read as an
        // option, one contains a space, and one has no at sign.
        const std::pair<int, const char*> mails[] = {{ana, "ana@school.si"},   {eva, "eva@school.si"},
                                                     {bor, "bor@school.si"},   {dash, "-dash@school.si"},
                                                     {blank, "ida @school.si"}, {none, "jan.school.si"}};
        for (auto [id, mail] : mails) getTutorById(id)->email = mail;
        const int mech = b.course("Mechanics", {branch});
        const int waves = b.course("Waves", {branch});
        b.lesson(mech, b.turnPart(b.turn(b.coursePart(mech, lecture), {ana, dash, blank, none}), {g}), room, 0, 2, 2, 1, 10);
        // Week 6 only, so Eva is mailed just when the check falls in week 5.
        b.lesson(waves, b.turnPart(b.turn(b.coursePart(waves, lecture), {eva}), {g}), room, 2, 4, 2, 6, 6);
        const int tp = b.turnPart(b.turn(b.coursePart(waves, lecture), {bor}), {g});
        b.lesson(waves, tp, room, 1, 4, 2, 1, 5);  // Novak has nothing in week 6
        vt::db::Connection db;
        // A failing ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(0, db.open("Driver=SQLite3;Database=" + dir.file("mailing.db"))) << db.errorMessage();
        PublishReport report;
        ASSERT_EQ(0, publishModel(db, P(), PublishHooks{}, &report)) << report.reason;
        db.close();
        getTutorById(ana)->email = "local@school.si";
    }

    // Rebuilds the argument lists from the log, one per "call" line. This works only while no
    // argument contains a line break or starts with "call ".
    std::vector<std::vector<std::string>> calls()
    {
        std::vector<std::vector<std::string>> out;
        std::istringstream in(vt::test::readFile(dir.file("mailer.log")));
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("call ", 0) == 0) out.emplace_back();
            else if (!out.empty()) out.back().push_back(line);
        }
        return out;
    }

    // The script writes its log and counter beside itself, so it has to lie in the same folder
    // that calls() reads. It needs the execute right to be started as a program.
    std::string mailer()
    {
        const std::string path = dir.file("mailer.sh");
        vt::test::writeFile(path, kMailerScript);
        chmod(path.c_str(), 0700);
        return path;
    }

    vt::test::TempDir dir;
    int ana = 0, eva = 0, bor = 0, dash = 0, blank = 0, none = 0;
};

TEST_F(Mailing, EachTutorWithLessonsNextWeekGetsOneMailThroughTheOutsideMailer)
{
    runInLoop(1, [&] {
        buildAndPublish();
        const std::string program = mailer();
        writeScheme(program);
        vt::test::LogCapture log;
        // Monday of week 5 at 7:30, so the mails are about week 6.
        setTime(5, 7);
        const MailingReport report = processMailingServer();
        // The entry with the unreadable database counts as run too, and its failure does not stop
        // the other one.
        EXPECT_EQ(2, report.entriesRun);  // the Tuesday entry waits
        EXPECT_FALSE(report.exitAfter);

        const auto c = calls();
        ASSERT_EQ(2u, c.size());
        std::map<std::string, std::vector<std::string>> byAddress;
        for (const auto& args : c) {
            ASSERT_EQ(12u, args.size());
            // Index 3 is the value after "-to". The twelve arguments are six pairs of option and
            // value.
            byAddress[args[3]] = args;
        }
        ASSERT_EQ(1u, byAddress.count("ana@school.si"));  // the database's address, not the local one
        ASSERT_EQ(1u, byAddress.count("eva@school.si"));
        const auto& a = byAddress["ana@school.si"];
        // The attachment path is taken from the call itself, so this comparison proves the order
        // and the other values; the path is checked separately below.
        const std::vector<std::string> expected = {"-p", "office", "-to", "ana@school.si", "-subject",
                                                   "Urnik \"next\" week", "-body", "Lep pozdrav, -attach x",
                                                   "-attach", a[9], "-server", "relay.school.si"};
        EXPECT_EQ(expected, a);
        // The surname cannot lead out of the data folder; the two Kos differ by id.
        EXPECT_EQ(vt::sys::dataFolder() + EML_TIMETABLE + "____Kos_" + std::to_string(ana) + "_6.pdf", a[9]);
        // Each of the three characters in "../" becomes an underscore, which with the separator
        // gives four before Ana's Kos and one before Eva's. The closing 6 is the week being
        // mailed.
        EXPECT_EQ(vt::sys::dataFolder() + EML_TIMETABLE + "_Kos_" + std::to_string(eva) + "_6.pdf",
                  byAddress["eva@school.si"][9]);
        for (const auto& args : c) EXPECT_FALSE(vt::sys::fileExists(args[9])) << "attachments are removed";
        // The attachments themselves are gone by now, so the copies made by the script during the
        // call are examined.
        for (int n : {1, 2}) EXPECT_GE(vt::test::pdfPageCount(dir.file("call" + std::to_string(n) + ".pdf")), 1);

        // Refused addresses are reported, never handed to the mailer; no
        // at sign: passed over.
        int refused = 0;
        for (const MailingMail& m : report.mails) {
            EXPECT_NE(none, m.tutorId);
            if (m.tutorId == dash || m.tutorId == blank) {
                EXPECT_FALSE(m.sent);
                EXPECT_FALSE(m.reason.empty());
                ++refused;
            }
            // Bor may be listed or not; if he is, he must be marked as not sent.
            if (m.tutorId == bor) {
                EXPECT_FALSE(m.sent);
            }
        }
        EXPECT_EQ(2, refused);
        EXPECT_TRUE(log.contains("Nothing for next week - not sending anything for bor@school.si"));
        EXPECT_TRUE(log.contains("could not be loaded"));
        // The connection strings must stay out of the log, the message about the failed load
        // included.
        for (const auto& e : log.entries()) EXPECT_EQ(std::string::npos, e.message.find("Database=")) << e.message;

        // Later in the hour, in the next hour and with the clock put back:
        // nothing again.
        for (int hour : {7, 8, 7}) {
            // An entry that has run is remembered for its day, so neither a later check nor a
            // repeated hour sends twice.
            setTime(5, hour);
            EXPECT_EQ(0, processMailingServer().entriesRun) << hour;
        }
        EXPECT_EQ(2u, calls().size());
    });
}

TEST_F(Mailing, ALateCheckStillSendsAndWeek52SendsNothing)
{
    runInLoop(1, [&] {
        buildAndPublish();
        writeScheme(mailer());
        // The 07:00 check did not come (the clock jumped): the 09:00 one sends.
        setTime(5, 9);
        // An entry is due from its hour onwards, not only during it.
        EXPECT_EQ(2, processMailingServer().entriesRun);
        EXPECT_EQ(2u, calls().size());
        // Before its hour nothing is due.
        vt::sys::removeFileIfExists(MailingDoneFile());
        setTime(5, 6);
        EXPECT_EQ(0, processMailingServer().entriesRun);
        // School week 52: the entry runs and mails nobody.
        setTime(52, 7);
        const MailingReport report = processMailingServer();
        EXPECT_EQ(2, report.entriesRun);
        // The following week would be 53, beyond the school year, so no tutor is even listed. The
        // two calls counted next are those of the 9:30 check.
        EXPECT_TRUE(report.mails.empty());
        EXPECT_EQ(2u, calls().size());
    });
}

TEST_F(Mailing, AMailerOfNineCharactersMeansTheBuiltInSending)
{
    runInLoop(1, [&] {
        buildAndPublish();
        writeScheme("123456789");
        setTime(5, 7);
        const MailingReport report = processMailingServer();
        EXPECT_EQ(2, report.entriesRun);
        int tried = 0;
        for (const MailingMail& m : report.mails) {
            // The other tutors have a refused address or no lessons, so only these two get as far
            // as a sending attempt.
            if (m.tutorId != ana && m.tutorId != eva) continue;
            ++tried;
            EXPECT_FALSE(m.sent);  // nothing listens on port 1
            EXPECT_FALSE(m.reason.empty());
            // The PDF is removed after a failed attempt as well.
            EXPECT_FALSE(vt::sys::fileExists(m.attachment));
        }
        // Both were tried, so one failed mail does not end the round.
        EXPECT_EQ(2, tried);
        EXPECT_TRUE(calls().empty());
    });
}

TEST_F(Mailing, TheFirstTickMakesTheTimerHourly)
{
    runInLoop(1, [&] {
        // The first check comes 10 seconds after the start; its tick then stretches the interval
        // to 3600 seconds, one hour.
        EXPECT_DOUBLE_EQ(10, vt::ui::timerInterval(mainPanel, "MAILING_TIMER"));
        EXPECT_EQ(1, driver->tick(mainPanel, "MAILING_TIMER"));
        EXPECT_DOUBLE_EQ(3600, vt::ui::timerInterval(mainPanel, "MAILING_TIMER"));
    });
}

TEST_F(Mailing, MailingModeStartsTheTimerAndAFinishedCheckEndsTheProgram)
{
    writeConfig(1);
    // The entry names no database, so there is nothing to mail. MailingExitWhenFinished is what
    // ends the program here; the scheme of the other tests leaves it out and their report has
    // exitAfter false.
    vt::test::writeFile(data.file("qmz.scheme"),
                        "[Advanced]\r\nMailingEnable=1\r\nMailingExitWhenFinished=1\r\nMailingDay1=-1\r\n");
    // Both start with the opposite of the expected value, so the test also fails if the callback
    // never runs.
    bool enabled = false, stillRunning = true;
    EXPECT_EQ(0, start({}, [&] {
        enabled = vt::ui::isTimerEnabled(mainPanel, "MAILING_TIMER");
        EXPECT_EQ(1, driver->tick(mainPanel, "MAILING_TIMER"));
        stillRunning = !exitingProgram();
    }));
    EXPECT_TRUE(enabled);
    EXPECT_FALSE(stillRunning);
    EXPECT_EQ(0, driver->unexpected());
}

}  // namespace
