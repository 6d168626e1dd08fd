/*
 * Exports the timetable as semicolon-separated text, packs it into an encrypted zip and posts that
 * through the external curl program. SendMobileData drives the steps: it checks the settings
 * before writing any export file, then writes the CSV, zips it, hashes the zip for the headers,
 * posts it and parses the answer. An API key that comes with a success is stored and goes into the
 * signature of the next upload. An answer without success is posted back in a second request. The
 * steps hand data over through fixed file names in the data folder, so two uploads at once would
 * overwrite each other's files.
 */
#include "exchange/mobiledata.h"

#include <zip.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "exchange/csvwriter.h"
#include "model/calendar.h"
#include "model/course.h"
#include "model/log.h"
#include "model/md5.h"
#include "model/project.h"
#include "model/settings.h"
#include "platform/ini.h"
#include "platform/sys.h"
#include "platform/text.h"
#include "project/schoolyear.h"

namespace {

// Used for the file in the data folder and for the entry name inside the zip.
constexpr const char* kCsvFile = "mobile_data.csv";
constexpr const char* kZipFile = "mobile_data.zip";
constexpr const char* kApiKeyFile = "apikey.txt";
constexpr const char* kResultFile = "curlresult.txt";
constexpr const char* kErrorFile = "error.txt";
// curl reads the headers from these (owner-only, deleted after the post), so
// the signature never stands on a command line.
constexpr const char* kHeaderFile = "curlheaders.txt";
constexpr const char* kErrorHeaderFile = "curlerrorheaders.txt";
// Bounds what firstLine keeps, and with it the logged answers, curl messages and the API key read
// from disk.
constexpr size_t kLineLimit = 1023;
// Bytes of the result file that become Post::answer; the rest is dropped.
constexpr size_t kAnswerLimit = 65536;

// Takes the place of the answer when the result file is missing or empty, or when the header file
// could not be written. It is no JSON, so ParseMobileAnswer turns it down and the upload counts as
// failed.
constexpr const char* kNoResult = "Curl command was not executed at all - no result file";
constexpr const char* kTimeoutAnswer = "Timeout during curl execution - no code";

// ---------------------------------------------------------------- CSV

struct Lines {
    std::string text;
    void line(const std::string& l) { text += l + "\n"; }
};

std::string num(long long n) { return std::to_string(n); }
std::string clean(const std::string& s) { return properStr(s); }

// The count goes first so that a reader knows how many ids follow: ids 4 and 9 give "2;4;9;" and
// an empty list gives "0;". The closing semicolon lets the caller append the next field directly.
void appendIds(std::string& out, const IntList& ids)
{
    out += num(ids.count()) + ";";
    for (int i = 0; i < ids.count(); ++i) out += num(ids[i]) + ";";
}

// Weeks of the lesson marked 'N' or 'F', as runs of consecutive weeks.
std::vector<std::pair<int, int>> lessonRuns(const Schedule& s)
{
    std::vector<std::pair<int, int>> runs;
    // Weeks start at 1, and the upper bound keeps the index below WEEK_FLAGS_LEN. A range that
    // ends before it begins gives no runs.
    const int first = std::max(s.fromWeek, 1);
    const int last = std::min(s.toWeek, static_cast<int>(WEEK_FLAGS_LEN) - 1);
    int runStart = -1;
    // The loop goes one week past the end on purpose: `on` stays false there, which closes a run
    // still open in the last week. Weeks 1 to 5 flagged N, N, H, N, N give the runs 1-2 and 4-5.
    for (int w = first; w <= last + 1; ++w) {
        bool on = false;
        if (w <= last) {
            const size_t i = static_cast<size_t>(w);
            // A week past the end of the flag string counts as 'N', so a short string does not cut
            // the lesson off.
            const char f = i < s.week_flags.size() ? s.week_flags[i] : 'N';
            on = f == 'N' || f == 'F';
        }
        if (on && runStart < 0) runStart = w;
        if (!on && runStart >= 0) {
            runs.emplace_back(runStart, w - 1);
            runStart = -1;
        }
    }
    return runs;
}

// ---------------------------------------------------------------- helpers

std::string secondsText(double seconds)
{
    char buf[32];
    // %g drops trailing zeros: 5.0 prints as 5, 0.5 as 0.5.
    std::snprintf(buf, sizeof buf, "%g", seconds);
    return buf;
}

std::chrono::milliseconds toMs(double seconds)
{
    // The wait is held between 50 ms and ten minutes before rounding: 0.001 gives 50 ms, 5 gives
    // 5000 ms. The clamp also keeps huge values from the settings file within the range of
    // llround.
    return std::chrono::milliseconds(static_cast<long long>(std::llround(std::clamp(seconds, 0.05, 600.0) * 1000)));
}

std::string firstLine(const std::string& text)
{
    // Without a line break find_first_of gives npos, and substr then keeps the whole text.
    std::string l = text.substr(0, text.find_first_of("\r\n"));
    if (l.size() > kLineLimit) l.resize(kLineLimit);
    return l;
}

std::string joined(const std::vector<std::string>& argv)
{
    // For the log only. runProgram gets the arguments as a list, so nothing is quoted here.
    std::string s;
    for (const std::string& a : argv) {
        if (!s.empty()) s += ' ';
        s += a;
    }
    return s;
}

// A header value may not break the header block.
bool plainHeaderValue(const std::string& v)
{
    // Printable ASCII passes, which shuts out CR and LF. An empty value passes too, so a caller
    // that needs a value must test for that itself.
    return std::all_of(v.begin(), v.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

bool plainHost(const std::string& h)
{
    if (h.empty()) return false;
    return std::all_of(h.begin(), h.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
               c == ':' || c == '[' || c == ']';
    });
}

// curl's form syntax: the file name in double quotes, so ';' or ',' in the
// data folder stays part of the name.
std::string formFile(const std::string& path)
{
    std::string q = "file=@\"";
    for (char c : path) {
        // A quote or backslash would end or alter the quoted name, so it gets a backslash in
        // front: a"b is passed as a\"b.
        if (c == '"' || c == '\\') q += '\\';
        q += c;
    }
    return q + "\"";
}

void cannotCreate()
{
    qmzLog(LOG_MAJOR, "Cannot create bat file in location %s - please check access rights for windows user",
           vt::sys::dataFolder().c_str());
}

// `text` with the API key hidden, for the log.
std::string masked(std::string text, const std::string& apiKey)
{
    // An empty key would match at each position and the loop below would not end.
    if (apiKey.empty()) return text;
    // The search resumes behind the four stars just inserted, so replaced text is not scanned
    // again.
    for (size_t p = text.find(apiKey); p != std::string::npos; p = text.find(apiKey, p + 4))
        text.replace(p, apiKey.size(), "****");
    return text;
}

// Builds the archive with the CSV as its one entry. On false, `why` holds libzip's message and no
// archive handle stays open.
bool writeZip(const std::string& csvPath, const std::string& zipPath, const std::string& password, std::string& why)
{
    int code = 0;
    zip_t* za = zip_open(zipPath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!za) {
        // There is no archive to ask for its error yet, so the message is made from the code
        // through a temporary zip_error_t, which has to be released again.
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        why = zip_error_strerror(&e);
        zip_error_fini(&e);
        return false;
    }
    // The message belongs to the archive, so it is copied before zip_discard frees the handle.
    auto failed = [&] {
        why = zip_strerror(za);
        zip_discard(za);
        return false;
    };
    // libzip reads the source during zip_close, not here, so the CSV must stay on disk until then.
    zip_source_t* src = zip_source_file(za, csvPath.c_str(), 0, -1);
    if (!src) return failed();
    const zip_int64_t index = zip_file_add(za, kCsvFile, src, ZIP_FL_OVERWRITE);
    if (index < 0) {
        // Once zip_file_add succeeds the archive owns the source; only a refused source is still
        // ours to free.
        zip_source_free(src);
        return failed();
    }
    const auto i = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(za, i, ZIP_CM_DEFLATE, 9) != 0) return failed();
    if (zip_file_set_encryption(za, i, ZIP_EM_TRAD_PKWARE, password.c_str()) != 0) return failed();
    // The zip is written at this point. A failed zip_close leaves the handle open, so failed()
    // still has to discard it.
    if (zip_close(za) != 0) return failed();
    vt::sys::keepOwnerOnly(zipPath);
    return true;
}

// What one curl run left behind. A timeout sets timedOut and leaves curlError empty; another curl
// failure sets curlError, while `answer` may still hold text from the service.
struct Post {
    std::string answer;      // the service's answer, or the replacement text
    std::string curlError;   // curl's own message when it failed
    bool timedOut = false;
};

// Runs curl once with `file` as a form upload. Failures come back as data in Post, and the caller
// decides what they mean. `errorPost` changes only the wording of the timeout warning.
Post post(const std::string& file, const std::string& headerFile, const std::string& headers, const MobileSettings& s,
          double timeout, bool errorPost)
{
    Post p;
    const std::string resultPath = vt::sys::dataPath(kResultFile);
    // A result file left by an earlier run would otherwise be read as the answer to this one.
    vt::sys::removeFileIfExists(resultPath);
    const std::string headerPath = vt::sys::dataPath(headerFile);
    if (!vt::sys::writeFileAtomic(headerPath, headers, true)) {
        cannotCreate();
        p.answer = kNoResult;
        return p;
    }
    // The headers are passed as @path, so the process list and the log line below show the path of
    // the header file but not its contents.
    const std::vector<std::string> argv = {
        "curl", "--silent", "--show-error", "-X", "POST", "-H", "Content-Type: multipart/form-data",
        "-H", "@" + headerPath, "--form", formFile(file), "--output", resultPath,
        "https://" + s.serviceHost + MOBILE_SERVICE_PATH};
    qmzLog(LOG_INFO, "Executing mobile sending command: %s", joined(argv).c_str());
    vt::sys::RunOptions options;
    options.timeout = toMs(timeout);
    options.captureOutput = true;
    const vt::sys::RunResult r = vt::sys::runProgram(argv, options);
    // Removed before the status is looked at, so the timeout return leaves no header file behind
    // either.
    vt::sys::removeFileIfExists(headerPath);
    if (r.status == vt::sys::RunResult::TimedOut) {
        if (errorPost)
            qmzLog(LOG_WARNING, "Timetout (after %s seconds) when sending curl file with error message",
                   secondsText(timeout).c_str());
        else
            qmzLog(LOG_WARNING, "Timetout (after %s seconds) when sending curl file", secondsText(timeout).c_str());
        p.timedOut = true;
        p.answer = kTimeoutAnswer;
        vt::sys::removeFileIfExists(resultPath);
        return p;
    }
    // A curl failure does not end the function: the result file is still read below, as the
    // service may have answered.
    if (!r.ok()) {
        p.curlError = r.status == vt::sys::RunResult::FailedToStart
                          ? "curl could not be started: " + r.error
                          : "curl ended with status " + num(r.exitCode) +
                                (r.output.empty() ? std::string() : ": " + firstLine(r.output));
        qmzLog(LOG_WARNING, "Mobile sending: %s", p.curlError.c_str());
    }
    const auto answer = vt::sys::readFile(resultPath);
    p.answer = answer && !answer->empty() ? answer->substr(0, kAnswerLimit) : std::string(kNoResult);
    return p;
}

}  // namespace

// ---------------------------------------------------------------- settings

bool ReadMobileSettings(MobileSettings& out)
{
    // Starting from the defaults keeps old contents of the caller's object from surviving a
    // missing or unreadable file.
    out = MobileSettings();
    const std::string path = vt::sys::dataPath(MOBILE_SETTINGS_FILE);
    if (!vt::sys::fileExists(path)) return true;
    // Failing to narrow the access rights is logged, but the settings are still read.
    if (!vt::sys::keepOwnerOnly(path)) qmzLog(LOG_WARNING, "Cannot make %s readable by its owner only", path.c_str());
    vt::ini::IniFile ini;
    if (ini.load(path) != vt::ini::LoadResult::Ok) return false;
    out.serviceCode = ini.getString("mobile", "service_code");
    out.serviceHost = ini.getString("mobile", "service_host");
    out.uploadKey = ini.getString("mobile", "upload_key");
    out.signatureText = ini.getString("mobile", "signature_text");
    out.uploadTimeout = ini.getDouble("mobile", "upload_timeout", 5);
    out.errorTimeout = ini.getDouble("mobile", "error_timeout", 1);
    // The test is written as !(x > 0) so that NaN is caught along with zero and negative values.
    // Each timeout falls back to its own default, 5 or 1 second.
    for (double* t : {&out.uploadTimeout, &out.errorTimeout})
        if (!(*t > 0)) *t = t == &out.uploadTimeout ? 5 : 1;
    return true;
}

// ---------------------------------------------------------------- CSV

std::string MobileDataText(const std::string& serviceCode)
{
    // The sections follow in a fixed order, and the lists have their count on a line of its own in
    // front. A reader can find a section only by reading the ones before it, so adding, dropping
    // or moving a line here changes the format for the receiver.
    const Project& p = P();
    const Settings& st = settings();
    const SchoolYearSettings& year = schoolYearSettings();
    const SchoolYearData& start = schoolYearData();
    Lines out;
    out.line(clean(serviceCode));
    out.line(clean(year.orgCity));
    out.line(clean(year.orgName));
    out.line(num(st.doubleDuration));
    out.line(num(start.startYear) + ";" + num(start.startDay) + ";" + num(start.startMonth));
    const Semester& w = year.winterSemester;
    out.line(num(w.startDay) + ";" + num(w.startMonth) + ";" + num(w.endDay) + ";" + num(w.endMonth));

    const int slots = std::min(p.timeList.count, MAX_TIME_SLOTS);
    out.line(num(slots));
    for (int i = 0; i < slots; ++i) {
        const char* a = GetStartTime(&p.timeList, i);
        const char* b = GetEndTime(&p.timeList, i);
        const SlotClock& c = p.timeSlotClock[static_cast<size_t>(i)];
        // A slot without a start or end text gives an empty field, so the line keeps its four
        // fields.
        out.line(clean(a ? a : "") + ";" + clean(b ? b : "") + ";" + num(c.hour) + ";" + num(c.minute));
    }

    out.line(num(static_cast<long long>(p.roomArray.size())));
    for (const Room& r : p.roomArray) out.line(num(r.id) + ";" + clean(r.name));

    out.line(num(p.courseMap.count()));
    for (const Course* c : p.courseMap)
        out.line(num(c->id) + ";" + clean(c->name) + ";" + clean(c->pushnote) + ";" + clean(c->translation));

    out.line(num(p.executionTypeList.count()));
    for (const Property& t : p.executionTypeList.items) out.line(num(t.id) + ";" + clean(t.name));

    out.line(num(static_cast<long long>(p.programArray.size())));
    for (const Program& g : p.programArray)
        out.line(num(g.id) + ";" + clean(g.name) + ";" + clean(g.translation) + ";" + num(g.years));

    out.line(num(static_cast<long long>(p.branchArray.size())));
    for (const Branch& b : p.branchArray)
        out.line(num(b.id) + ";" + clean(b.name) + ";" + clean(b.translation) + ";" + num(b.year) + ";" +
                 num(b.program_id));

    // Without the flag the password field stays in the line but is empty, so the number of fields
    // does not change. The groups below work the same way with a flag of their own.
    const bool tutorPasswords = st.displayFlags & MOBILE_HIDE_PROFS;
    out.line(num(static_cast<long long>(p.tutorArray.size())));
    for (const Tutor& t : p.tutorArray)
        out.line(num(t.id) + ";" + clean(t.name) + ";" + clean(t.surname) + ";" + clean(t.pushnote) + ";" +
                 (tutorPasswords ? clean(t.password) : std::string()));

    const bool groupPasswords = st.displayFlags & MOBILE_HIDE_GROUPS;
    out.line(num(p.groupMap.count()));
    for (const Group* g : p.groupMap)
        out.line(num(g->id) + ";" + clean(g->name) + ";" + num(g->branch_id) + ";" + clean(g->pushnote) + ";" +
                 (groupPasswords ? clean(g->password) : std::string()));

    // Collected before writing, because the number of lines has to stand in front and one lesson
    // can give several: runs 1-2 and 4-5 make two lines that differ only in their week fields.
    std::vector<std::string> runs;
    for (const Schedule& s : p.scheduleArray) {
        const Course* course = getCourseById(s.course_id);
        const TurnPart* tp = course ? GetTurnPartFromCourseById(course, s.turn_part_id) : nullptr;
        // A lesson whose turn cannot be found, or that has no group or no tutor, is left out of
        // the export.
        if (!tp || !tp->turn || tp->groups.count() == 0 || tp->turn->tutors.count() == 0) continue;
        // 0 is written when the turn has no course part.
        const int type = tp->turn->coursePart ? tp->turn->coursePart->type : 0;
        for (const auto& [from, to] : lessonRuns(s)) {
            std::string l = num(from) + ";" + num(to) + ";" + num(s.day) + ";" + num(s.start) + ";" +
                            num(s.duration) + ";" + num(s.room_id) + ";" + num(s.course_id) + ";" + num(type) + ";";
            appendIds(l, tp->groups);
            appendIds(l, tp->turn->tutors);
            runs.push_back(std::move(l));
        }
    }
    out.line(num(static_cast<long long>(runs.size())));
    for (const std::string& l : runs) out.line(l);

    out.line(num(p.reservationMap.count()));
    for (const Reservation* r : p.reservationMap) {
        std::string l = num(r->fromWeek) + ";" + num(r->toWeek) + ";" + num(r->fromDay) + ";" + num(r->toDay) + ";" +
                        num(r->start) + ";" + num(r->duration) + ";";
        appendIds(l, r->groups);
        appendIds(l, r->tutors);
        appendIds(l, r->rooms);
        // The id lists already end in a semicolon, so the note follows directly as the last field.
        out.line(l + clean(r->note));
    }
    return out.text;
}

// ---------------------------------------------------------------- answer

bool ParseMobileAnswer(const std::string& answer, bool* success, std::string* apiKey)
{
    *success = false;
    apiKey->clear();
    // Parsing runs without exceptions: bad text gives a discarded value, which the next line
    // tests. The replacement texts for a timeout or a missing result end there as well.
    const nlohmann::json j = nlohmann::json::parse(answer, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    // true, 1 and 1.0 count as success, a text such as "1" does not. Without the member `success`
    // stays false, although the function still returns true for a JSON object.
    if (auto s = j.find("success"); s != j.end())
        *success = (s->is_boolean() && s->get<bool>()) || (s->is_number_integer() && s->get<long long>() == 1) ||
                   (s->is_number_float() && s->get<double>() == 1.0);
    if (auto k = j.find("apiKey"); k != j.end() && k->is_string()) *apiKey = k->get<std::string>();
    return true;
}

// ---------------------------------------------------------------- upload

MobileUploadResult SendMobileData(bool onSave)
{
    MobileUploadResult result;
    auto notSent = [&](const std::string& why) {
        result.status = MobileUploadResult::NotSent;
        result.reason = why;
        return result;
    };
    auto failed = [&](const std::string& why) {
        qmzLog(LOG_WARNING, "Mobile data not sent: %s", why.c_str());
        result.status = MobileUploadResult::Failed;
        result.reason = why;
        return result;
    };
    if (onSave && !(settings().settingsFlags & ALLOW_MOBILE_EXPORT)) return notSent("The upload is switched off.");
    MobileSettings s;
    if (!ReadMobileSettings(s)) return failed("mobile.ini in the data folder cannot be read.");
    if (s.serviceCode.size() < MOBILE_SERVICE_CODE_MIN)
        return notSent("No service code of at least 15 characters is set in mobile.ini.");
    if (onSave) {
        vt::ini::IniFile scheme;
        // Only a readable qmz.scheme with the value 0 stops the upload. Without the file, or
        // without the entry, the upload goes on.
        if (scheme.load(vt::sys::dataPath("qmz.scheme")) == vt::ini::LoadResult::Ok &&
            scheme.getInt("Advanced", "DoNotSendMobileData", 1) == 0)
            return notSent("DoNotSendMobileData is 0 in qmz.scheme.");
    }
    // These checks stand before the export, so no CSV with passwords is written when a setting is
    // unusable.
    if (!plainHost(s.serviceHost)) return failed("mobile.ini names no service host (host or host:port).");
    if (s.uploadKey.empty()) return failed("mobile.ini holds no upload key.");
    if (!plainHeaderValue(s.serviceCode)) return failed("The service code in mobile.ini holds characters a header cannot carry.");

    const std::string csvPath = vt::sys::dataPath(kCsvFile);
    const std::string zipPath = vt::sys::dataPath(kZipFile);
    // The CSV holds passwords: owner-only, and gone when the upload is over.
    struct Cleanup {
        // The destructor runs at each return below, the failures included. It covers the CSV only,
        // not the zip.
        std::string path;
        ~Cleanup() { vt::sys::removeFileIfExists(path); }
    } cleanup{csvPath};
    std::string why;
    if (!vt::sys::writeFileAtomic(csvPath, vt::text::cp1250ToUtf8(MobileDataText(s.serviceCode)), true, &why)) {
        cannotCreate();
        return failed("mobile_data.csv cannot be written: " + why);
    }
    vt::sys::removeFileIfExists(zipPath);
    if (!writeZip(csvPath, zipPath, md5Hex(s.uploadKey), why)) {
        vt::sys::removeFileIfExists(zipPath);
        cannotCreate();
        return failed("mobile_data.zip cannot be written: " + why);
    }
    // The hash has to cover the exact bytes that curl will send, so it is taken from the finished
    // file.
    const auto zipBytes = vt::sys::readFile(zipPath);
    if (!zipBytes) return failed("mobile_data.zip cannot be read back.");
    const std::string securityHash = md5Hex(*zipBytes);

    std::string apiKey;
    // A missing key file is no error: the key stays empty and the signature header is left out.
    // The service can hand out a key in its answer, which is stored further down for the next run.
    if (const auto key = vt::sys::readFile(vt::sys::dataPath(kApiKeyFile))) {
        vt::sys::keepOwnerOnly(vt::sys::dataPath(kApiKeyFile));
        apiKey = firstLine(*key);
    }
    // A stored key that a header cannot carry is treated as absent, so the upload goes on
    // unsigned.
    if (!plainHeaderValue(apiKey)) apiKey.clear();
    std::string headers = "securityHash: " + securityHash + "\r\n";
    // The four parts are joined without separators, so a changed order would give a different
    // signature.
    if (!apiKey.empty())
        headers += "signature: " + md5Hex(s.serviceCode + securityHash + s.signatureText + apiKey) + "\r\n";
    headers += "serviceCode: " + s.serviceCode + "\r\n";

    const Post sent = post(zipPath, kHeaderFile, headers, s, s.uploadTimeout, false);
    bool success = false;
    std::string newKey;
    ParseMobileAnswer(sent.answer, &success, &newKey);
    // The answer may carry a new key in its first line, so the key is masked before the text
    // reaches the log or the result's reason.
    const std::string shown = masked(firstLine(sent.answer), newKey);
    qmzLog(LOG_INFO, "Executing mobile sending command returned code: %s", shown.c_str());
    // The answer alone decides about success; the state of curl is used only further down, to
    // choose the reason of a failure.
    if (success) {
        // A key that cannot be stored does not undo the upload. The next run then signs with the
        // old key, or not at all if there is none.
        if (!newKey.empty() && !vt::sys::writeFileAtomic(vt::sys::dataPath(kApiKeyFile), newKey, true, &why))
            qmzLog(LOG_WARNING, "The API key of the mobile service cannot be stored in apikey.txt: %s", why.c_str());
        result.status = MobileUploadResult::Sent;
        return result;
    }

    // Not a success: the answer goes back to the service.
    const std::string errorPath = vt::sys::dataPath(kErrorFile);
    if (!vt::sys::writeFileAtomic(errorPath, sent.answer, true, &why)) {
        cannotCreate();
    } else {
        // These headers repeat the hash of the zip, not one of error.txt, and carry no signature.
        const std::string errorHeaders = "securityHash: " + securityHash + "\r\nserviceCode: " + s.serviceCode + "\r\n";
        // The outcome of this second post is ignored, so a failing error post cannot set off
        // another one.
        post(errorPath, kErrorHeaderFile, errorHeaders, s, s.errorTimeout, true);
    }
    // The most specific reason comes first, because after a timeout or a curl error the answer may
    // be just a replacement text.
    if (sent.timedOut) return failed("The mobile service did not answer within " + secondsText(s.uploadTimeout) + " s.");
    if (!sent.curlError.empty()) return failed(sent.curlError);
    return failed("The mobile service answered: " + shown);
}
