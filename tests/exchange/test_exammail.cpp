// The exam planner's mail: every chosen professor and student receives his
// own result file as "Final exams.csv", over SMTP to a sink on loopback.
#include <gtest/gtest.h>

#include "engine/examfiles.h"
#include "exchange/exammail.h"
#include "model/log.h"
#include "model/settings.h"
#include "platform/sys.h"
#include "smtpsink.h"
#include "support/testsupport.h"

namespace {

using vt::test::readFile;
using vt::test::writeFile;

// Sets up four result files, two for professors and two for students, and points the mail settings
// at the local sink. The last line of each file holds the address: two are usable, one begins with
// a hyphen and one is the text for an unknown address.
class ExamMail : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetMiscDefaults();
        // A fatal check, so no test goes on with a port that nobody listens on.
        ASSERT_GT(sink.port(), 0) << "the SMTP sink did not start";
        AdvancedSettings& a = settings().advanced;
        a.SmtpServer = "127.0.0.1";
        a.SmtpPort = sink.port();
        a.SmtpSender = "izpiti@sola.test";
        a.SmtpTimeout = 20;
        writeFile(dir.file("june_p_Kos Ana.csv"), "1.Course;2.Number of Students;3.Hall;4.Day(Hour);5.Major\n"
                                                  "Math;2;H;12.6.(9:00);\nkos@sola.test\n");
        writeFile(dir.file("june_p_Lah Bor.csv"), "1.Course;2.Number of Students;3.Hall;4.Day(Hour);5.Major\n"
                                                  "Physics;1;H;12.6.(9:00);\n-lah@sola.test\n");
        writeFile(dir.file("june_s_Cerar Bor (2).csv"), "1.Course;2.Room;3.Seat Row;4.Seat Column;5.Day(Hour);6.Major exam\n"
                                                        "Math;H;1;3;12.6.(9:00);\ncerar@sola.test\n");
        writeFile(dir.file("june_s_Dolenc Cene (3).csv"), "1.Course;2.Room;3.Seat Row;4.Seat Column;5.Day(Hour);6.Major exam\n"
                                                          "Math;H;1;1;12.6.(9:00);\nUnknown email\n");
    }
    // The settings are shared by the process, so the sink's address must not stay behind for later
    // tests.
    void TearDown() override { SetMiscDefaults(); }

    vt::test::ScopedDataFolder data;
    // Both folders are declared before the sink because members are built in this order and the
    // sink needs sinkDir's path.
    vt::test::TempDir dir, sinkDir;
    vt::test::SmtpSink sink{sinkDir.path()};
};

TEST_F(ExamMail, EveryRecipientGetsHisOwnFile)
{
    // Listing drops the student without an address but keeps the odd one, which fails later for
    // itself alone.
    const ExamRecipients r = ListExamRecipients(dir.path(), "june");
    ASSERT_EQ(r.professors.size(), 2u);  // Lah's address is refused when sending
    ASSERT_EQ(r.students.size(), 1u);    // Dolenc has none
    vt::test::LogCapture log;
    std::vector<ExamRecipient> all = r.professors;
    all.push_back(r.students[0]);
    const ExamMailResult sent = SendExamMails(all, dir.path(), "Izpiti", "Razpored izpitov je v priponki.");
    EXPECT_EQ(sent.sent, 2);
    ASSERT_EQ(sent.failed.size(), 1u);
    // rfind from position 0 tests for a prefix: the entry starts with the address, and the reason
    // follows.
    EXPECT_EQ(sent.failed[0].rfind("-lah@sola.test: ", 0), 0u) << sent.failed[0];
    EXPECT_TRUE(log.contains("Error occured while sending message!", LOG_WARNING));

    EXPECT_EQ(sink.mail(1, "to.txt"), "kos@sola.test");
    EXPECT_EQ(sink.mail(1, "subject.txt"), "Izpiti");
    EXPECT_EQ(sink.mail(1, "body.txt"), "Razpored izpitov je v priponki.");
    EXPECT_EQ(sink.mail(1, "Final exams.csv"), readFile(dir.file("june_p_Kos Ana.csv")));
    // The sink numbers the mails it took from 1. The refused one uses no number, so the student's
    // mail is the second.
    EXPECT_EQ(sink.mail(2, "to.txt"), "cerar@sola.test");
    EXPECT_EQ(sink.mail(2, "Final exams.csv"), readFile(dir.file("june_s_Cerar Bor (2).csv")));
    EXPECT_FALSE(sink.has(3));
    EXPECT_FALSE(vt::sys::fileExists(ExamMailAttachmentPath(dir.path()))) << "the copy is removed";
}

}  // namespace
