// Mobile-data upload: the CSV text, the answer, the switches, and the upload
// itself against an HTTPS sink on loopback that the test starts (self-signed
// certificate, verified by curl through CURL_CA_BUNDLE).
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "exchange/mobiledata.h"
#include "model/calendar.h"
#include "model/md5.h"
#include "model/model.h"
#include "model/settings.h"
#include "platform/sys.h"
#include "platform/text.h"
#include "project/schoolyear.h"
#include "support/modelbuilder.h"
#include "support/testsupport.h"

// Checks the mobile-data upload in three layers: the CSV text built from a small model, the
// parsing of the server's answer, and the whole upload over HTTPS. The upload tests start a sink
// that records each request on disk before it answers, set the answer, write mobile.ini with the
// port the sink got, call SendMobileData and then read the recorded request and the files left in
// the data folder. The sink has to run before the settings are written, because its port is known
// only then. Settings and environment variables are shared by the whole process, so the fixtures
// put them back afterwards.
extern char** environ;

namespace {

using vt::test::readFile;
using vt::test::writeFile;

// The length matters: the 14-character code in the switches test sends nothing.
constexpr const char* kCode = "SERVICE-CODE-0001";  // 17 characters
// Written to mobile.ini as upload_key; the hex MD5 of this phrase, not the phrase itself, is the
// password of the zip.
constexpr const char* kUploadKey = "a phrase of the upload key followed by letters and digits 0123456789";
// Stands between the file's hash and the API key in the text whose MD5 is the signature header.
constexpr const char* kSignatureText = "SignatureTextOfLettersAndDigits0123456789abcdef";

// The sections of mobile_data.csv: six single lines, then ten counted ones.
struct MobileSections {
    std::vector<std::string> head;
    std::vector<std::vector<std::string>> counted;
    bool whole = false;  // every count matched and nothing was left over
};

// Keeps a last line without a line break: "a\nb" gives two lines. "a\n" gives one, with no empty
// line after it, which is why readSections checks the final line break separately.
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return lines;
}

// Walks through the lines with one index: six head lines, then ten times a count and that many
// lines. Any early return leaves whole false, so callers assert whole before they index counted.
MobileSections readSections(const std::string& text)
{
    MobileSections s;
    const std::vector<std::string> lines = splitLines(text);
    size_t i = 0;
    for (; i < lines.size() && s.head.size() < 6; ++i) s.head.push_back(lines[i]);
    for (int section = 0; section < 10; ++section) {
        if (i >= lines.size()) return s;
        // A line that does not start with a number makes stoul throw, which gtest reports as a
        // failed test.
        const size_t n = std::stoul(lines[i++]);
        // With a count of 3 and two lines left, this returns before the iterators below could run
        // past the end.
        if (i + n > lines.size()) return s;
        s.counted.emplace_back(lines.begin() + static_cast<long>(i), lines.begin() + static_cast<long>(i + n));
        i += n;
    }
    // Leftover lines, an empty text or a missing final line break each keep this false.
    s.whole = i == lines.size() && !text.empty() && text.back() == '\n';
    return s;
}

// Indexes into MobileSections::counted, in the order in which the sections appear in the text; a
// change of that order has to be made here too.
enum Section { SLOTS = 0, ROOMS, COURSES, TYPES, PROGRAMS, BRANCHES, TUTORS, GROUPS, RUNS, RESERVATIONS };

// Builds one small model with a known value for each section of the text. Names and notes
// deliberately hold semicolons and line breaks, the characters that separate fields and lines in
// the output.
class MobileModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both are global and outlive the test; TearDown puts these copies back.
        savedSettings = settings();
        savedYear = schoolYearSettings();
        ASSERT_EQ(0, setSchoolYearData(1, 9, 2025));
        // Read after setSchoolYearData, so writing the copy back cannot undo that call. The date
        // shows up in the text as "2025;1;9".
        SchoolYearSettings y = schoolYearSettings();
        // A semicolon comes out as a comma, giving "Novo, mesto". The CR LF in the next value
        // comes out as a backslash and an n on one line.
        y.orgCity = "Novo; mesto";
        y.orgName = "Faculty\r\nof tests";
        y.winterSemester = {1, 10, 20, 1};
        schoolYearSettings() = y;
        settings().doubleDuration = 45;
        // Starts without password columns; the password test switches these flags on case by case.
        settings().displayFlags &= ~(MOBILE_HIDE_PROFS | MOBILE_HIDE_GROUPS);

        // Emptied first, so that the slots section holds exactly the two added here.
        ClearTimeList(&P().timeList);
        AddToTimeList(&P().timeList, "08:00", "08:45");
        AddToTimeList(&P().timeList, "08:45", "09:30");
        // Supplies the last two numbers of a slot line, as in "08:45;09:30;8;45".
        P().timeSlotClock[0] = {8, 0};
        P().timeSlotClock[1] = {8, 45};

        lecture = b.execType("Lecture");
        prog = b.program("Physics", 2);
        br = b.branch(prog, "Physics 1", 1);
        room = b.room("Hall; north");
        t1 = b.tutor("Ana", "Novak");
        getTutorById(t1)->password = "tutor-secret";
        g1 = b.group("G1", br);
        GetGroupById(g1)->password = "group-secret";
        course = b.course("Mechanics", {br});
        getCourseById(course)->pushnote = "bring\na calculator";
        const int part = b.coursePart(course, lecture);
        // The two turns differ only in the tutor: the one without a tutor must leave no run in the
        // text.
        const int taught = b.turn(part, {t1});
        const int untaught = b.turn(part, {});
        tp = b.turnPart(taught, {g1});
        tpNoTutor = b.turnPart(untaught, {g1});
        // The numbers 2, 1, 2 come back in this order in the run lines, after the first and last
        // week.
        lessonId = b.lesson(course, tp, room, 2, 1, 2, 1, 5);
        Schedule* s = getScheduleById(P().scheduleArray, lessonId);
        ASSERT_NE(nullptr, s);
        // Position 1 is week 1; the character at 0 stays as it is. The D in week 3 splits the
        // lesson into two runs, while N and F count as the same run.
        s->week_flags.replace(1, 5, "NNDNF");
        b.lesson(course, tpNoTutor, room, 3, 0, 2, 1, 5);
        // The reservation's 3 and 4 lead its line in the text, followed by the four numbers set
        // below. The note has a semicolon to be replaced.
        reservation = b.reservation({room}, {t1}, {g1}, 3, 4);
        Reservation* r = GetReservationById(&P().reservationMap, reservation);
        ASSERT_NE(nullptr, r);
        r->fromDay = 1;
        r->toDay = 2;
        r->start = 0;
        r->duration = 1;
        r->note = "exam; oral";
    }
    void TearDown() override
    {
        settings() = savedSettings;
        schoolYearSettings() = savedYear;
        // The year was set through this call, so it is also left through it, at a fixed date that
        // does not depend on which test ran.
        setSchoolYearData(4, 10, 2014);
    }

    // Declared before the builder, so the data folder exists while the model is built and goes
    // away after it.
    vt::test::ScopedDataFolder data;
    vt::test::ModelBuilder b;
    Settings savedSettings;
    SchoolYearSettings savedYear;
    int lecture = 0, prog = 0, br = 0, room = 0, t1 = 0, g1 = 0, course = 0, tp = 0, tpNoTutor = 0;
    int lessonId = 0, reservation = 0;
};

TEST_F(MobileModel, DataFileHoldsEverySectionInOrder)
{
    const MobileSections s = readSections(MobileDataText(kCode));
    // Fatal, since an incomplete text would have fewer sections than the indexes below expect.
    ASSERT_TRUE(s.whole);
    const std::vector<std::string> head = {kCode, "Novo, mesto", "Faculty\\nof tests", "45", "2025;1;9",
                                           "1;10;20;1"};
    EXPECT_EQ(head, s.head);
    EXPECT_EQ((std::vector<std::string>{"08:00;08:45;8;0", "08:45;09:30;8;45"}), s.counted[SLOTS]);
    EXPECT_EQ((std::vector<std::string>{std::to_string(room) + ";Hall, north"}), s.counted[ROOMS]);
    // The line break in the push note becomes a backslash and an n, so the course still takes one
    // line; the last field is empty.
    EXPECT_EQ((std::vector<std::string>{std::to_string(course) + ";Mechanics;bring\\na calculator;"}),
              s.counted[COURSES]);
    EXPECT_EQ((std::vector<std::string>{std::to_string(lecture) + ";Lecture"}), s.counted[TYPES]);
    // Every program, the default one in slot 0 included.
    ASSERT_EQ(P().programArray.size(), s.counted[PROGRAMS].size());
    // The program added by the fixture is the last one, hence back().
    EXPECT_EQ(std::to_string(prog) + ";Physics;;2", s.counted[PROGRAMS].back());
    EXPECT_EQ((std::vector<std::string>{std::to_string(br) + ";Physics 1;;1;" + std::to_string(prog)}),
              s.counted[BRANCHES]);
    // Passwords only with the MOBILE_HIDE_* flags.
    EXPECT_EQ((std::vector<std::string>{std::to_string(t1) + ";Ana;Novak;;"}), s.counted[TUTORS]);
    EXPECT_EQ((std::vector<std::string>{std::to_string(g1) + ";G1;" + std::to_string(br) + ";;"}),
              s.counted[GROUPS]);

    // Weeks N N D N F give the runs 1-2 and 4-5; the lesson of the turn
    // without a tutor gives none.
    const std::string tail = ";2;1;2;" + std::to_string(room) + ";" + std::to_string(course) + ";" +
                             std::to_string(lecture) + ";1;" + std::to_string(g1) + ";1;" + std::to_string(t1) + ";";
    // Each line is the first and last week plus the common tail: the three numbers of the lesson,
    // room, course and type, then the groups and the tutors, each list led by its length. Both
    // lists have one entry here.
    EXPECT_EQ((std::vector<std::string>{"1;2" + tail, "4;5" + tail}), s.counted[RUNS]);
    const std::string r = std::to_string(room), t = std::to_string(t1), g = std::to_string(g1);
    // After the first two numbers come fromDay, toDay, start and duration, then groups, tutors and
    // rooms, each led by a count. This order is the reverse of the lists given to the builder.
    EXPECT_EQ((std::vector<std::string>{"3;4;1;2;0;1;1;" + g + ";1;" + t + ";1;" + r + ";exam, oral"}),
              s.counted[RESERVATIONS]);
}

TEST_F(MobileModel, PasswordsGoOutOnlyWithTheirFlags)
{
    // All four combinations of the two flags, so that a flag acting on the wrong kind of password
    // would show.
    struct Case {
        uint32_t flags;
        const char* tutorPassword;
        const char* groupPassword;
    } cases[] = {
        {0, "", ""},
        {MOBILE_HIDE_PROFS, "tutor-secret", ""},
        {MOBILE_HIDE_GROUPS, "", "group-secret"},
        {MOBILE_HIDE_PROFS | MOBILE_HIDE_GROUPS, "tutor-secret", "group-secret"},
    };
    for (const Case& c : cases) {
        // Clears both bits before setting those of the case, so nothing carries over from the case
        // before; the other display flags stay.
        settings().displayFlags = (settings().displayFlags & ~(MOBILE_HIDE_PROFS | MOBILE_HIDE_GROUPS)) | c.flags;
        const MobileSections s = readSections(MobileDataText(kCode));
        ASSERT_TRUE(s.whole);
        // at() throws on an empty section, where [] would be undefined behaviour.
        EXPECT_EQ(std::to_string(t1) + ";Ana;Novak;;" + c.tutorPassword, s.counted[TUTORS].at(0)) << c.flags;
        EXPECT_EQ(std::to_string(g1) + ";G1;" + std::to_string(br) + ";;" + c.groupPassword, s.counted[GROUPS].at(0))
            << c.flags;
    }
}

TEST(MobileAnswer, JsonAnswersOfBothSpacingsAndBrokenOnes)
{
    // Separates three results. Only a complete JSON object counts as parsed, so the array does
    // not. The number 1 and true mean success, but the string "1" does not. The key is handed over
    // even when success is 0, and a key that is not a string comes out empty.
    struct Case {
        const char* answer;
        bool parsed, success;
        const char* key;
    } cases[] = {
        {R"({"success": 1, "apiKey": "K1"})", true, true, "K1"},
        {R"({"success":1,"apiKey":"K2"})", true, true, "K2"},
        {"{\n  \"success\" : 1,\n  \"apiKey\" : \"K3\"\n}", true, true, "K3"},
        {R"({"success": true})", true, true, ""},
        {R"({"success": 1, "apiKey": ""})", true, true, ""},
        {R"({"success": 1, "apiKey": 17})", true, true, ""},
        {R"({"success": 0, "apiKey": "K4"})", true, false, "K4"},
        {R"({"success": "1"})", true, false, ""},
        {R"({"apiKey": "K5"})", true, false, "K5"},
        {R"({"success": 1, "apiKey": "K6)", false, false, ""},
        {R"(["success", 1])", false, false, ""},
        {"Timeout during curl execution - no code", false, false, ""},
        {"", false, false, ""},
    };
    for (const Case& c : cases) {
        // Both start with values that a failed parse must not leave behind, which proves that the
        // function writes its outputs in that case too.
        bool success = true;
        std::string key = "old";
        EXPECT_EQ(c.parsed, ParseMobileAnswer(c.answer, &success, &key)) << c.answer;
        EXPECT_EQ(c.success, success) << c.answer;
        EXPECT_EQ(c.key, key) << c.answer;
    }
}

// ---------------------------------------------------------------- upload

constexpr const char* kSinkScript = R"PY(
import email.parser, email.policy, http.server, json, os, ssl, sys, threading, time
cert, key, mode, outdir, portfile = sys.argv[1:6]
lock = threading.Lock()
count = [0]
class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    def log_message(self, *args):
        pass
    def do_POST(self):
        with lock:
            count[0] += 1
            n = count[0]
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        ctype = self.headers.get("Content-Type", "")
        msg = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(
            b"Content-Type: " + ctype.encode() + b"\r\n\r\n" + body)
        folder = os.path.join(outdir, "request%d" % n)
        os.makedirs(folder)
        fields = {}
        if msg.is_multipart():
            for part in msg.iter_parts():
                name = part.get_param("name", header="content-disposition")
                fields[name] = part.get_filename()
                with open(os.path.join(folder, "field-" + name), "wb") as f:
                    f.write(part.get_payload(decode=True))
        record = {"path": self.path, "method": self.command, "content_type": ctype,
                  "headers": {k.lower(): v for k, v in self.headers.items()}, "fields": fields}
        with open(os.path.join(folder, "request.json.tmp"), "w") as f:
            json.dump(record, f)
        os.rename(os.path.join(folder, "request.json.tmp"), os.path.join(folder, "request.json"))
        if mode == "slow":
            time.sleep(30)
        if mode == "nothing":
            self.close_connection = True
            return
        with open(os.path.join(outdir, "answer%d.txt" % n if os.path.exists(os.path.join(outdir, "answer%d.txt" % n)) else "answer.txt"), "rb") as f:
            answer = f.read()
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(answer)))
        self.end_headers()
        self.wfile.write(answer)
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
with open(portfile + ".tmp", "w") as f:
    f.write(str(server.server_address[1]))
os.rename(portfile + ".tmp", portfile)
server.serve_forever()
)PY";

// Prefers the fixed path; the bare name leaves the search through PATH to posix_spawnp.
std::string python()
{
    return vt::sys::fileExists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
}

// Writes a self-signed certificate and its key, and returns whether openssl succeeded.
bool makeCertificate(const std::string& cert, const std::string& key)
{
    vt::sys::RunOptions o;
    o.captureOutput = true;
    o.timeout = std::chrono::seconds(60);
    // -nodes leaves the key without a passphrase, so the sink can load it unattended. The
    // subjectAltName has to name the IP address, because that is what curl compares with the host
    // of the URL.
    return vt::sys::runProgram({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                                "-nodes", "-keyout", key, "-out", cert, "-days", "2", "-subj", "/CN=127.0.0.1",
                                "-addext", "subjectAltName=IP:127.0.0.1"},
                               o)
        .ok();
}

// The HTTPS sink: answers every POST with answer.txt of its folder (or
// answer<n>.txt for the n-th request), answers slowly, or closes without an
// answer; records each request under request<n>/.
class HttpsSink {
public:
    // Returns once the sink can take connections or the wait is over. The folder must end in a
    // slash, as file names are appended to it directly.
    HttpsSink(const std::string& folder, const std::string& cert, const std::string& key, const std::string& mode)
        : folder_(folder)
    {
        writeFile(folder + "sink.py", kSinkScript);
        const std::string portFile = folder + "port";
        std::vector<std::string> args = {python(), folder + "sink.py", cert, key, mode, folder, portFile};
        // Holds pointers into the strings of args, so args must stay unchanged until the process
        // is started; the list has to end with a null pointer.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // posix_spawnp returns an error number on failure. The -1 then makes the wait below and
        // the destructor do nothing.
        if (posix_spawnp(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0) pid_ = -1;
        // Waits at most 200 times 50 ms, which is 10 seconds. The script writes the port under a
        // temporary name and renames it once its socket listens, so a file that exists is complete
        // and the port can be used.
        for (int i = 0; i < 200 && pid_ > 0 && !vt::sys::fileExists(portFile); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // If the file never came, the port stays 0, which the tests assert against.
        if (vt::sys::fileExists(portFile)) port_ = std::stoi(readFile(portFile));
    }
    ~HttpsSink()
    {
        if (pid_ > 0) {
            // The server loops forever and may be asleep in a request, so it is killed outright;
            // waitpid then collects it and leaves no zombie.
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    int port() const { return port_; }
    // The script reads the answer anew for each request, so it can be set after the start but must
    // be there before the request arrives. Request 0 sets the general answer; a numbered one wins
    // over it for its own request.
    void answer(const std::string& text, int request = 0) const
    {
        writeFile(folder_ + (request ? "answer" + std::to_string(request) + ".txt" : std::string("answer.txt")), text);
    }
    // The n-th request (from 1), or nothing when it never came.
    std::optional<nlohmann::json> request(int n) const
    {
        // The script renames this file into place after writing the form fields, so once it exists
        // the fields can be read as well.
        const std::string f = folder_ + "request" + std::to_string(n) + "/request.json";
        if (!vt::sys::fileExists(f)) return std::nullopt;
        return nlohmann::json::parse(readFile(f));
    }
    // The bytes of one form part as received, without its part headers.
    std::string field(int n, const std::string& name) const
    {
        return readFile(folder_ + "request" + std::to_string(n) + "/field-" + name);
    }
    // For tools such as unzip that need a file and not its content.
    std::string fieldPath(int n, const std::string& name) const
    {
        return folder_ + "request" + std::to_string(n) + "/field-" + name;
    }

private:
    std::string folder_;
    // -1 stands for no process, so the destructor has nothing to stop.
    pid_t pid_ = -1;
    int port_ = 0;
};

// Sets an environment variable for the life of the object; programs started in that time inherit
// it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name)
    {
        // Copied into a string, because setenv may make the pointer from getenv invalid.
        if (const char* v = std::getenv(name)) old_ = v;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        // A variable that did not exist is removed again, not left empty, since programs may tell
        // the two apart.
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name has to outlive the object; the uses here pass
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

// Gives the permission bits alone, or -1 when stat fails, so a missing file cannot pass for mode
// 0600.
int fileMode(const std::string& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}

// The entries of a zip listed by unzip with the password, or nullopt when
// unzip refuses.
std::optional<std::string> unzipEntry(const std::string& zip, const std::string& password, const std::string& entry)
{
    vt::sys::RunOptions o;
    o.captureOutput = true;
    // -p writes just the entry's bytes to the output, so the result can be compared with the CSV
    // directly.
    const vt::sys::RunResult r = vt::sys::runProgram({"unzip", "-p", "-P", password, zip, entry}, o);
    if (!r.ok()) return std::nullopt;
    return r.output;
}

std::string unzipList(const std::string& zip)
{
    vt::sys::RunOptions o;
    o.captureOutput = true;
    // -Z1 prints bare entry names, one per line; a folder stored in the zip would show up in the
    // name.
    return vt::sys::runProgram({"unzip", "-Z1", zip}, o).output;
}

// Adds to the model what an upload needs: a data folder of its own, the permission flag, a
// certificate, and an environment in which curl accepts that certificate.
class MobileUpload : public MobileModel {
protected:
    void SetUp() override
    {
        MobileModel::SetUp();
        // A data folder whose name curl, zip and the form syntax could split.
        dataFolder = data.path() + "data dir; one/";
        ASSERT_TRUE(vt::sys::makeFolders(dataFolder));
        // From here on mobile.ini is looked for and the upload's files are left in this folder, so
        // the tests go through dataFolder and not data.
        vt::sys::setDataFolder(dataFolder);
        // An upload on save needs this flag; the switches test clears it again.
        settings().settingsFlags |= ALLOW_MOBILE_EXPORT;
        ASSERT_TRUE(makeCertificate(tls.file("cert.pem"), tls.file("key.pem")));
    }

    // Call it after the sink has started, since the port goes into service_host. The extra lines
    // land at the end, still inside the [mobile] section, as the timeouts of the slow test do.
    void writeSettings(int port, const std::string& extra = "")
    {
        writeFile(dataFolder + "mobile.ini", std::string("[mobile]\nservice_code=") + kCode +
                                                 "\nservice_host=127.0.0.1:" + std::to_string(port) +
                                                 "\nupload_key=" + kUploadKey + "\nsignature_text=" + kSignatureText +
                                                 "\n" + extra);
    }

    std::string dataFolder;
    vt::test::TempDir tls;   // certificate and key
    vt::test::TempDir sinkDir;
    // Keeps requests to loopback away from a proxy that the environment of the test run may name.
    ScopedEnv noProxy{"NO_PROXY", "127.0.0.1"};
    // Needs tls, so it must stay declared after it. Only the path is fixed here; SetUp creates the
    // file later, before curl first reads it.
    ScopedEnv caBundle{"CURL_CA_BUNDLE", tls.file("cert.pem")};
};

TEST_F(MobileUpload, SuccessPostsTheZipWithItsHeadersAndKeepsTheNewApiKey)
{
    HttpsSink sink(sinkDir.path(), tls.file("cert.pem"), tls.file("key.pem"), "answer");
    ASSERT_GT(sink.port(), 0);
    sink.answer(R"({"success": 1, "apiKey": "KEY-42-abc"})");
    writeSettings(sink.port());
    vt::test::LogCapture log;

    const MobileUploadResult r = SendMobileData();
    ASSERT_EQ(MobileUploadResult::Sent, r.status) << r.reason;

    const auto req = sink.request(1);
    ASSERT_TRUE(req.has_value());
    EXPECT_FALSE(sink.request(2).has_value()) << "a success posts nothing more";
    EXPECT_EQ("/rest/data-receiver", (*req)["path"]);
    EXPECT_EQ("POST", (*req)["method"]);
    // rfind with position 0 tests only the start, because the boundary after it changes from
    // request to request.
    EXPECT_EQ(0u, (*req)["content_type"].get<std::string>().rfind("multipart/form-data; boundary=", 0));
    EXPECT_EQ("mobile_data.zip", (*req)["fields"]["file"]);
    const auto& headers = (*req)["headers"];
    const std::string zip = sink.field(1, "file");
    // Hashed from the bytes the sink received, so a match also shows that the zip arrived
    // unchanged.
    EXPECT_EQ(md5Hex(zip), headers["securityhash"]);
    EXPECT_EQ(kCode, headers["servicecode"]);
    EXPECT_FALSE(headers.contains("signature")) << "no API key yet, so no signature";

    // The zip: one flat entry, the UTF-8 CSV, under the MD5 of the upload key.
    const std::string zipPath = sink.fieldPath(1, "file");
    EXPECT_EQ("mobile_data.csv\n", unzipList(zipPath));
    const auto csv = unzipEntry(zipPath, md5Hex(kUploadKey), "mobile_data.csv");
    ASSERT_TRUE(csv.has_value());
    // MobileDataText returns CP1250, while the file in the zip is UTF-8.
    EXPECT_EQ(vt::text::cp1250ToUtf8(MobileDataText(kCode)), *csv);
    // A wrong password has to fail; otherwise the entry would not be encrypted at all.
    EXPECT_FALSE(unzipEntry(zipPath, md5Hex("another key"), "mobile_data.csv").has_value());

    // The key from the answer is stored, readable by the owner only, for signing later uploads.
    EXPECT_EQ("KEY-42-abc", readFile(dataFolder + "apikey.txt"));
    EXPECT_EQ(0600, fileMode(dataFolder + "apikey.txt"));
    EXPECT_FALSE(vt::sys::fileExists(dataFolder + "mobile_data.csv")) << "the passwords' file stays behind";
    EXPECT_FALSE(vt::sys::fileExists(dataFolder + "curlheaders.txt"));
    EXPECT_EQ(0600, fileMode(dataFolder + "mobile_data.zip"));
    for (const auto& e : log.entries()) EXPECT_EQ(std::string::npos, e.message.find("KEY-42-abc")) << e.message;
    EXPECT_TRUE(log.contains("Executing mobile sending command returned code:"));
}

TEST_F(MobileUpload, StoredApiKeySignsTheUploadAndAnAnswerWithoutKeyKeepsIt)
{
    HttpsSink sink(sinkDir.path(), tls.file("cert.pem"), tls.file("key.pem"), "answer");
    ASSERT_GT(sink.port(), 0);
    sink.answer(R"({"success":1})");
    writeSettings(sink.port());
    // The second line is there to show that only the first one is used as the key, while the file
    // as a whole is left alone.
    writeFile(dataFolder + "apikey.txt", "STORED-KEY\nsecond line");

    const MobileUploadResult r = SendMobileData();
    ASSERT_EQ(MobileUploadResult::Sent, r.status) << r.reason;
    const auto req = sink.request(1);
    ASSERT_TRUE(req.has_value());
    const std::string hash = md5Hex(sink.field(1, "file"));
    EXPECT_EQ(hash, (*req)["headers"]["securityhash"]);
    // Rebuilds the signature from its parts in order: service code, hash of the zip, signature
    // text, stored key. Another order would give another MD5.
    EXPECT_EQ(md5Hex(std::string(kCode) + hash + kSignatureText + "STORED-KEY"), (*req)["headers"]["signature"]);
    EXPECT_EQ("STORED-KEY\nsecond line", readFile(dataFolder + "apikey.txt"));
    // Expected although this upload stored no new key, so the mode does not depend on writing one.
    EXPECT_EQ(0600, fileMode(dataFolder + "apikey.txt"));
}

TEST_F(MobileUpload, ErrorAnswerIsPostedBackWithoutSignature)
{
    HttpsSink sink(sinkDir.path(), tls.file("cert.pem"), tls.file("key.pem"), "answer");
    ASSERT_GT(sink.port(), 0);
    const std::string refusal = R"({"success": 0, "error": "unknown service"})";
    // The refusal goes to the first request only; the report of the error, which is the second,
    // gets a success.
    sink.answer(refusal, 1);
    sink.answer(R"({"success": 1})", 2);
    writeSettings(sink.port());
    writeFile(dataFolder + "apikey.txt", "STORED-KEY");

    const MobileUploadResult r = SendMobileData();
    EXPECT_EQ(MobileUploadResult::Failed, r.status);
    // The reason has to carry the server's own words, so that the user sees why the upload was
    // refused.
    EXPECT_NE(std::string::npos, r.reason.find("unknown service")) << r.reason;
    const auto first = sink.request(1), second = sink.request(2);
    ASSERT_TRUE(first.has_value());
    ASSERT_TRUE(second.has_value());
    // The stored key signs the first post but not the report that follows it.
    EXPECT_TRUE((*first)["headers"].contains("signature"));
    EXPECT_EQ("error.txt", (*second)["fields"]["file"]);
    EXPECT_EQ(refusal, sink.field(2, "file"));
    EXPECT_FALSE((*second)["headers"].contains("signature"));
    // The report still names the hash of the refused zip, not that of error.txt, which ties it to
    // the first request.
    EXPECT_EQ((*first)["headers"]["securityhash"], (*second)["headers"]["securityhash"]);
    EXPECT_EQ(kCode, (*second)["headers"]["servicecode"]);
    EXPECT_EQ(refusal, readFile(dataFolder + "error.txt"));
    // A refusal must not cost the stored key.
    EXPECT_EQ("STORED-KEY", readFile(dataFolder + "apikey.txt"));
    EXPECT_FALSE(vt::sys::fileExists(dataFolder + "mobile_data.csv"));
}

TEST_F(MobileUpload, SlowReplyTimesOutBothPosts)
{
    HttpsSink sink(sinkDir.path(), tls.file("cert.pem"), tls.file("key.pem"), "slow");
    ASSERT_GT(sink.port(), 0);
    // Both limits are far below the 30 seconds the sink sleeps. They differ so that the two log
    // lines can be told apart.
    writeSettings(sink.port(), "upload_timeout=0.5\nerror_timeout=0.4\n");
    vt::test::LogCapture log;

    const MobileUploadResult r = SendMobileData();
    EXPECT_EQ(MobileUploadResult::Failed, r.status);
    // The log text is matched letter for letter, spelling included.
    EXPECT_TRUE(log.contains("Timetout (after 0.5 seconds) when sending curl file"));
    EXPECT_TRUE(log.contains("Timetout (after 0.4 seconds) when sending curl file with error message"));
    // Without an answer this fixed text takes its place in the file; the answer test lists the
    // same text as one that does not parse.
    EXPECT_EQ("Timeout during curl execution - no code", readFile(dataFolder + "error.txt"));
    EXPECT_NE(std::string::npos, r.reason.find("did not answer")) << r.reason;
    EXPECT_FALSE(vt::sys::fileExists(dataFolder + "apikey.txt"));
    EXPECT_FALSE(vt::sys::fileExists(dataFolder + "mobile_data.csv"));
}

TEST_F(MobileUpload, NoAnswerAndAnUntrustedCertificateFail)
{
    {
        // This sink records the request and then closes the connection. The inner block ends it,
        // and the log capture, before the second half starts.
        HttpsSink sink(sinkDir.path(), tls.file("cert.pem"), tls.file("key.pem"), "nothing");
        ASSERT_GT(sink.port(), 0);
        writeSettings(sink.port());
        vt::test::LogCapture log;
        const MobileUploadResult r = SendMobileData();
        EXPECT_EQ(MobileUploadResult::Failed, r.status);
        // The data did arrive, so the failure comes from the missing answer and not from the
        // connection.
        EXPECT_TRUE(sink.request(1).has_value());
        EXPECT_TRUE(log.contains("returned code: Curl command was not executed at all - no result file"));
        EXPECT_NE(std::string::npos, r.reason.find("curl ended with status")) << r.reason;
    }
    // Verification stays on: a certificate the CA bundle does not vouch for
    // gets no data.
    vt::test::TempDir other, otherSink;
    // CURL_CA_BUNDLE still names the fixture's certificate, so curl has no ground to accept this
    // one.
    ASSERT_TRUE(makeCertificate(other.file("cert.pem"), other.file("key.pem")));
    HttpsSink sink(otherSink.path(), other.file("cert.pem"), other.file("key.pem"), "answer");
    ASSERT_GT(sink.port(), 0);
    // A success is prepared on purpose: had curl posted anyway, the status would be Sent and the
    // key would be stored.
    sink.answer(R"({"success": 1, "apiKey": "NEVER"})");
    writeSettings(sink.port());
    const MobileUploadResult r = SendMobileData();
    EXPECT_EQ(MobileUploadResult::Failed, r.status);
    // Verification fails during the TLS handshake, before any request is sent.
    EXPECT_FALSE(sink.request(1).has_value());
    EXPECT_FALSE(vt::sys::fileExists(dataFolder + "apikey.txt"));
}

TEST_F(MobileUpload, SwitchesAndMissingSettingsSendNothing)
{
    HttpsSink sink(sinkDir.path(), tls.file("cert.pem"), tls.file("key.pem"), "answer");
    ASSERT_GT(sink.port(), 0);
    sink.answer(R"({"success": 1})");
    const std::string port = std::to_string(sink.port());
    // Host and key are valid here, so a case that adds a good service code fails only through its
    // own switch.
    const std::string base = std::string("[mobile]\nservice_host=127.0.0.1:") + port + "\nupload_key=k\n";
    // Two kinds of refusal. On save, a closed switch or unusable settings give NotSent. Asked for
    // directly, with onSave false, a missing host or key gives Failed. The row with
    // DoNotSendMobileData=0 expects that value to stop an upload on save.
    struct Case {
        const char* what;
        std::string ini;
        bool onSave;
        bool allowFlag;
        const char* scheme;  // qmz.scheme, or null for none
        MobileUploadResult::Status status;
    } cases[] = {
        {"flag off", base + "service_code=" + kCode + "\n", true, false, nullptr, MobileUploadResult::NotSent},
        {"14 characters", base + "service_code=SERVICE-CODE-1\n", true, true, nullptr, MobileUploadResult::NotSent},
        {"no settings file", "", true, true, nullptr, MobileUploadResult::NotSent},
        {"DoNotSendMobileData=0", base + "service_code=" + kCode + "\n", true, true,
         "[Advanced]\nDoNotSendMobileData=0\n", MobileUploadResult::NotSent},
        {"no host", std::string("[mobile]\nupload_key=k\nservice_code=") + kCode + "\n", false, true, nullptr,
         MobileUploadResult::Failed},
        {"no upload key", std::string("[mobile]\nservice_host=127.0.0.1:") + port + "\nservice_code=" + kCode + "\n",
         false, true, nullptr, MobileUploadResult::Failed},
    };
    for (const Case& c : cases) {
        // Removes what the case before wrote; an empty ini below then means that there is no file
        // at all.
        vt::sys::removeFileIfExists(dataFolder + "mobile.ini");
        vt::sys::removeFileIfExists(dataFolder + "qmz.scheme");
        if (!c.ini.empty()) writeFile(dataFolder + "mobile.ini", c.ini);
        if (c.scheme) writeFile(dataFolder + "qmz.scheme", c.scheme);
        SetFlag(&settings().settingsFlags, ALLOW_MOBILE_EXPORT, c.allowFlag);
        const MobileUploadResult r = SendMobileData(c.onSave);
        EXPECT_EQ(c.status, r.status) << c.what;
        // Even an upload that was only skipped has to say why.
        EXPECT_FALSE(r.reason.empty()) << c.what;
        EXPECT_FALSE(vt::sys::fileExists(dataFolder + "mobile_data.csv")) << c.what;
        EXPECT_FALSE(vt::sys::fileExists(dataFolder + "mobile_data.zip")) << c.what;
    }
    // One sink serves all the cases, so this single check covers them. It has to come before the
    // last upload, which makes request 1.
    EXPECT_FALSE(sink.request(1).has_value());

    // The menu's upload does not need the save switches.
    writeFile(dataFolder + "mobile.ini", base + "service_code=" + kCode + "\n");
    writeFile(dataFolder + "qmz.scheme", "[Advanced]\nDoNotSendMobileData=0\n");
    settings().settingsFlags &= ~ALLOW_MOBILE_EXPORT;
    // The same cleared flag and scheme value that stopped an upload on save let this one through,
    // because the argument is false.
    EXPECT_EQ(MobileUploadResult::Sent, SendMobileData(false).status);
    EXPECT_TRUE(sink.request(1).has_value());
}

TEST_F(MobileUpload, NoSecretOnCurlsCommandLine)
{
    // A curl that records its arguments and answers success.
    vt::test::TempDir bin;
    // Stands in for curl: it writes its arguments one per line, puts a success answer into the
    // file named after --output, and copies the file behind an argument starting with @, which is
    // where the headers travel.
    writeFile(bin.file("curl"),
              "#!/bin/sh\n"
              "printf '%s\\n' \"$@\" > \"$ARGV_FILE\"\n"
              "prev=''\n"
              "for a in \"$@\"; do\n"
              "  if [ \"$prev\" = --output ]; then printf '{\"success\": 1}' > \"$a\"; fi\n"
              "  case \"$a\" in @*) cat \"${a#@}\" > \"$HEADERS_FILE\";; esac\n"
              "  prev=\"$a\"\n"
              "done\n");
    // Without the execute bit the search through PATH would pass over this file and find the real
    // curl.
    ASSERT_EQ(0, ::chmod(bin.file("curl").c_str(), 0755));
    // The folder goes in front so that this curl is found first; the old PATH stays behind it for
    // the other programs the upload runs.
    ScopedEnv path("PATH", bin.path() + ":" + std::string(std::getenv("PATH") ? std::getenv("PATH") : ""));
    ScopedEnv argvFile("ARGV_FILE", bin.file("argv"));
    ScopedEnv headersFile("HEADERS_FILE", bin.file("headers"));
    writeSettings(4443);
    // With a stored key the upload is signed, so there is a signature that could leak into the
    // arguments.
    writeFile(dataFolder + "apikey.txt", "STORED-KEY");

    ASSERT_EQ(MobileUploadResult::Sent, SendMobileData().status);
    const std::string argv = readFile(bin.file("argv"));
    const std::string headers = readFile(bin.file("headers"));
    // An empty record would make the searches for secrets below pass without proving anything.
    ASSERT_FALSE(argv.empty());
    EXPECT_NE(std::string::npos, argv.find("https://127.0.0.1:4443/rest/data-receiver\n"));
    // The quotes keep the path whole: the folder name has a semicolon, at which curl would
    // otherwise end the file name in a form field.
    EXPECT_NE(std::string::npos, argv.find("file=@\"" + dataFolder + "mobile_data.zip\"\n")) << argv;
    EXPECT_NE(std::string::npos, headers.find("signature: ")) << headers;
    // The word "signature" is searched for as well, so the header as such must be missing from the
    // arguments, not just its known parts.
    for (const std::string& secret : {md5Hex(kUploadKey), std::string(kUploadKey), std::string("STORED-KEY"),
                                      std::string(kSignatureText), std::string("signature")})
        EXPECT_EQ(std::string::npos, argv.find(secret)) << secret;
}

}  // namespace
