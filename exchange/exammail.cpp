/*
 * Mails the recipients one after another through a single attachment path: each turn reads a
 * result file, overwrites the shared copy and sends it. A failure at any of these steps only sets
 * a reason, which is logged and recorded before the loop goes on.
 */
#include "exchange/exammail.h"

#include "exchange/mail.h"
#include "model/log.h"
#include "platform/sys.h"

ExamMailResult SendExamMails(const std::vector<ExamRecipient>& recipients, const std::string& folder,
                             const std::string& subject, const std::string& body)
{
    ExamMailResult result;
    // SendTo must be done with this file when it returns, since the next turn overwrites it.
    const std::string copy = ExamMailAttachmentPath(folder);
    for (const ExamRecipient& r : recipients) {
        std::string reason;
        const auto text = vt::sys::readFile(r.path);
        if (!text) {
            reason = "its file cannot be read";
        } else if (std::string error; !vt::sys::writeFileAtomic(copy, *text, false, &error)) {
            reason = "the attachment cannot be written (" + error + ")";
        } else {
            const MailResult sent = SendTo(MailMessage{r.address, subject, body, {{copy}}}, MailOptions{});
            if (sent.ok()) {
                ++result.sent;
                continue;
            }
            reason = sent.reason;
        }
        qmzLog(LOG_WARNING, "Error occured while sending message! (%s: %s)", r.address.c_str(), reason.c_str());
        result.failed.push_back(r.address + ": " + reason);
    }
    vt::sys::removeFileIfExists(copy);
    return result;
}
