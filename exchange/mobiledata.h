#pragma once
// Upload of the whole timetable to the mobile timetable service.
//
// The data goes as mobile_data.csv (UTF-8, ';'-separated) packed into
// mobile_data.zip with the legacy PKWARE password (the MD5 hex of the upload
// key text), and is posted with curl to https://<host>/rest/data-receiver.
// The zip is made in process, so the password never appears on a command
// line; curl gets its secret headers from an owner-only file. The CSV holds
// tutor and group passwords: it is created owner-only and deleted after the
// upload. The service's answer is JSON.
//
// The service settings live in mobile.ini in the data folder (owner-only,
// never compiled in):
//   [mobile]
//   service_code=    the organisation's account (at least 15 characters)
//   service_host=    host or host:port of the HTTPS endpoint
//   upload_key=      the upload key text agreed with the service
//   signature_text=  the signature text agreed with the service
//   upload_timeout=5 seconds for the upload
//   error_timeout=1  seconds for posting an error answer back
#include <string>

struct MobileSettings {
    std::string serviceCode;
    std::string serviceHost;
    std::string uploadKey;      // secret
    std::string signatureText;  // secret
    double uploadTimeout = 5;   // seconds
    double errorTimeout = 1;
};

constexpr size_t MOBILE_SERVICE_CODE_MIN = 15;
constexpr const char* MOBILE_SETTINGS_FILE = "mobile.ini";
constexpr const char* MOBILE_SERVICE_PATH = "/rest/data-receiver";

// Reads mobile.ini of the data folder (kept owner-only); a missing file
// gives the defaults (no service). False when the file exists but cannot be
// read.
bool ReadMobileSettings(MobileSettings& out);

// The text of mobile_data.csv in the model's CP1250.
std::string MobileDataText(const std::string& serviceCode);

// Reads the service's answer: `success` is true for "success": 1 (or true);
// `apiKey` receives a non-empty text value of "apiKey". False when the text
// is no JSON object.
bool ParseMobileAnswer(const std::string& answer, bool* success, std::string* apiKey);

struct MobileUploadResult {
    enum Status { NotSent, Sent, Failed };
    Status status = NotSent;
    std::string reason;  // why it was not sent or failed; never holds a secret
};

// The upload. `onSave` is the run of a project save: it happens only with
// the settings flag ALLOW_MOBILE_EXPORT and unless qmz.scheme [Advanced]
// DoNotSendMobileData is 0. Either way nothing is done without a service code
// of at least 15 characters. Every outcome is logged in the event log.
MobileUploadResult SendMobileData(bool onSave = true);
