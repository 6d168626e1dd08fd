/*
 * Mails timetables and saves them as PDF files from the main window. The commands for the shown
 * view first pass shownEntities, which stops on a view without timetables or an empty selection
 * before any dialog opens; the exchange layer then does the work and the result is turned into a
 * message. The send-all screen instead collects its recipients and texts in a session and mails
 * from there. Paths stay in the system's bytes until they are shown, and UTF-8 texts of the
 * exchange layer are converted to cp1250 for the popups.
 */
#include "workspace/sendcommands.h"

#include <algorithm>
#include <memory>

#include "editors/screenkit.h"
#include "exchange/pdfreport.h"
#include "exchange/sendtimetable.h"
#include "model/collation.h"
#include "model/course.h"
#include "model/log.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/room.h"
#include "model/services.h"
#include "model/settings.h"
#include "model/textformat.h"
#include "model/tutor.h"
#include "platform/text.h"
#include "platform/ui/ui.h"
#include "project/configini.h"
#include "workspace/datepicker.h"
#include "workspace/grid.h"
#include "workspace/shell.h"

namespace ui = vt::ui;

namespace {

constexpr const char* kSendPanelFile = "send.ui";
constexpr size_t kSubjectLimit = 255;
constexpr size_t kBodyLimit = 8192;

// debugFlag is read at each call, so a change of it applies from the next mailing on.
MailOptions mailOptions(bool autosend = false) { return MailOptions{autosend, debugFlag != 0}; }

std::string cp1250(const std::string& utf8Text) { return vt::text::utf8ToCp1250(utf8Text).text; }

// The closing message of a mailing: how many went, and why the others did not.
int reportMails(const SendReport& r)
{
    // Success is judged by the list of failures alone: a run that sent 0 mails with no failure
    // still returns 0.
    if (r.failed.empty()) {
        xlcMessagePopup(MESSAGE_TITLE, fmtMsg(EML_SENT, r.sent));
        return 0;
    }
    std::string list;
    // At most ten failures are listed to keep the popup small. With 12 of them the first ten
    // appear, then "...", while the count in the message remains 12.
    for (size_t i = 0; i < r.failed.size() && i < 10; ++i) list += (i ? "\n" : "") + cp1250(r.failed[i]);
    if (r.failed.size() > 10) list += "\n...";
    xlcMessagePopup(ERROR_TITLE, fmtMsg(EML_NOT_SENT, int(r.failed.size()), list) + "\n" + fmtMsg(EML_SENT, r.sent));
    return -1;
}

// `path` is the system's bytes, `reason` the writer's (UTF-8) text.
void reportSaveFailure(const std::string& path, const std::string& reason)
{
    qmzLog(LOG_MAJOR, "Pdf export failed. %s", reason.c_str());
    xlcMessagePopup(ERROR_TITLE, fmtMsg(MAIN_CANNOT_SAVE, vt::text::pathToText(path)) +
                                     (reason.empty() ? "" : "\n" + cp1250(reason)));
}

// The weeks of the saved PDF files: PdfExportPeriod, else a picked range
// (config.ini keeps the last one). False when the user stopped.
bool pdfWeeks(int* from, int* to)
{
    if (PdfExportPeriodWeeks(from, to)) return true;
    ConfigValues& c = Config();
    // The remembered weeks come from a file and are forced into 1 .. 52 before the picker gets
    // them: 0 becomes 1, 60 becomes 52. A non-zero answer leaves the remembered range as it was.
    if (PickWeekRange(std::clamp(c.last_pdf_from_week, 1, 52), std::clamp(c.last_pdf_to_week, 1, 52), from, to) != 0)
        return false;
    c.last_pdf_from_week = *from;
    c.last_pdf_to_week = *to;
    return true;
}

// The PDF file to write (the system's bytes, as the popup gives it); "" when none was chosen.
std::string askPdfFile(const std::string& title)
{
    ui::FileRequest r;
    r.save = true;
    r.title = title;
    r.filter = "*.pdf";
    r.defaultFile = Config().last_pdf.value_or("");
    const ui::FileAnswer a = ui::fileSelectPopup(r);
    return a.status == ui::FILE_NONE ? std::string() : a.path;
}

// Gives the view back when it has timetables to send, else -1. The test relies on the room to
// course views having consecutive numbers.
int sendView(int view) { return view >= VIEW_ROOM && view <= VIEW_COURSE ? view : -1; }

// ---- the send-all screen

class SendAllSession : public EditorSession {
public:
    explicit SendAllSession(int panel)
    {
        attach(panel, EDITOR_EDIT);
        // Pointers are sorted instead of the tutors, so the project's own order is untouched. They
        // are used only in this constructor; the list items keep the ids.
        std::vector<const Tutor*> tutors;
        for (const Tutor& t : P().tutorArray) tutors.push_back(&t);
        // Stable, so tutors with equal names stay in project order.
        std::stable_sort(tutors.begin(), tutors.end(), [](const Tutor* a, const Tutor* b) {
            return CustStrCmp(a->surname + " " + a->name, b->surname + " " + b->name) < 0;
        });
        ui::clearItems(panel, "TUTORS");
        for (const Tutor* t : tutors) {
            // The count before the insertion is the index the appended item will have.
            const int index = ui::itemCount(panel, "TUTORS");
            ui::insertItem(panel, "TUTORS", -1, t->surname + " " + t->name, t->id);
            // Bit 0 of the flags decides the first check: flags of 5 start checked, 4 unchecked.
            ui::setItemChecked(panel, "TUTORS", index, (t->flags & 1) != 0);
        }
        std::string subject, body;
        ReadSendAllDefaults(&subject, &body);
        ui::setMaxLength(panel, "SUBJECT", int(kSubjectLimit));
        ui::setText(panel, "SUBJECT", subject);
        ui::setText(panel, "BODY", body);
        ui::setInt(panel, "ATTACH_FILES", 1);
    }

    void checkAll(bool on)
    {
        for (int i = 0; i < ui::itemCount(panel(), "TUTORS"); ++i) ui::setItemChecked(panel(), "TUTORS", i, on);
    }

    void readBack() override
    {
        subject_ = CutText(ui::text(panel(), "SUBJECT"), kSubjectLimit);
        // The constructor sets a length limit on SUBJECT only, so the body gets its limit here.
        body_ = CutText(ui::text(panel(), "BODY"), kBodyLimit);
        attach_ = ui::intValue(panel(), "ATTACH_FILES") != 0;
        tutors_.clear();
        for (int i = 0; i < ui::itemCount(panel(), "TUTORS"); ++i)
            if (ui::isItemChecked(panel(), "TUTORS", i)) tutors_.push_back(ui::itemValue(panel(), "TUTORS", i));
    }
    std::optional<EditorFailure> validate() override
    {
        if (tutors_.empty()) return EditorFailure{ERROR_TITLE, EML_NO_TUTORS, "TUTORS"};
        return std::nullopt;
    }
    bool apply() override
    {
        // Saved before the mailing, so the texts are kept even when sending fails or is stopped.
        SaveSendAllDefaults(subject_, body_);
        SendReport r;
        {
            // The busy state ends with this block, before reportMails opens its popup.
            BusyScope busy;
            ui::setWaitCursor(true);
            // Clears a request left from an earlier run, which would otherwise stop this one at
            // the first progress call.
            RequestAbort(false);
            r = SendAll(tutors_, subject_, body_, attach_, mailOptions(true), [](int, int) {
                // Handling events during the run is what lets an abort request get in; the false
                // returned after one tells SendAll to stop.
                if (services().processEvents) services().processEvents();
                return !AbortRequested();
            });
            ui::setWaitCursor(false);
        }
        reportMails(r);
        return true;
    }
    // Sending changes nothing of the project: no changed mark, no redraw.
    void confirm()
    {
        // The members must be filled before validate looks at them. A failed check returns with
        // the screen still open, so the input can be corrected.
        readBack();
        if (auto failure = validate()) {
            showFailure(*failure);
            return;
        }
        apply();
        // Closes with 1 even when some mails failed, as reportMails has told the user;
        // SendAllCommand turns this 1 into its 0 for done.
        ModalRunner::close(*this, 1);
    }

private:
    std::string subject_, body_;
    bool attach_ = true;
    std::vector<int> tutors_;
};

}  // namespace

bool GetSelectedData(int* view, std::vector<int>* ids)
{
    const GridRequest r = CurrentGridRequest();
    *view = r.view;
    // Emptied first, so true with an empty list means a known view with nothing valid chosen. A
    // room, tutor or course id that finds no entity is left out; group ids are copied without such
    // a check.
    ids->clear();
    switch (r.view) {
    case VIEW_ROOM:
        if (getRoomById(r.roomId)) ids->push_back(r.roomId);
        return true;
    case VIEW_TUTOR:
        if (getTutorById(r.tutorId)) ids->push_back(r.tutorId);
        return true;
    case VIEW_GROUPS:
        ids->assign(r.groups.begin(), r.groups.end());
        return true;
    case VIEW_COURSE:
        if (getCourseById(r.courseId)) ids->push_back(r.courseId);
        return true;
    }
    qmzLog(LOG_CRITICAL, "Wrong view [%d]", r.view);
    return false;
}

namespace {

// The shown entities of a view with timetables; false (with its message) when none.
bool shownEntities(int* view, std::vector<int>* ids)
{
    // An unsuitable view ends without a popup; only an empty selection is explained to the user.
    if (!GetSelectedData(view, ids) || sendView(*view) < 0) return false;
    if (!ids->empty()) return true;
    xlcMessagePopup(ERROR_TITLE, *view == VIEW_GROUPS ? MAIN_NO_GROUP_SELECTED : EML_NOTHING_CHOSEN);
    return false;
}

}  // namespace

int SendToCommand()
{
    int view = 0;
    std::vector<int> ids;
    if (!shownEntities(&view, &ids)) return -1;
    SendReport r;
    {
        BusyScope busy;
        ui::setWaitCursor(true);
        r = SendTimetableOfView(view, ids, mailOptions());
        ui::setWaitCursor(false);
    }
    return reportMails(r);
}

int SendAllCommand()
{
    const int p = loadScreenPanel(kSendPanelFile);
    if (p < 0) return -1;
    SendAllSession s(p);
    // Only a result of 1 means that the mailing was run; the rest counts as stopped by the user.
    return runScreen(s) == 1 ? 0 : 1;
}

int SavePdfCommand()
{
    int view = 0;
    std::vector<int> ids;
    if (!shownEntities(&view, &ids)) return -1;
    int from = 1, to = 52;
    // Weeks are asked for before the file name, and giving up at either question ends with 1
    // before anything is written.
    if (!pdfWeeks(&from, &to)) return 1;
    const std::string path = askPdfFile(MAIN_SAVE_FILE_TITLE);
    if (path.empty()) return 1;
    qmzLog(LOG_INFO, "Pdf export started...");
    ui::setWaitCursor(true);
    // A sendFormat of 1 is passed on as 1, every other value as 2, so an odd setting still gives a
    // known format.
    const PdfResult r = PreparePdfForFormat(settings().sendFormat == 1 ? 1 : 2, view, ids, from, to, path);
    ui::setWaitCursor(false);
    if (!r.ok()) {
        reportSaveFailure(path, r.reason);
        return -1;
    }
    // Remembered only after a successful write, so a failed one does not change the name suggested
    // next time.
    Config().last_pdf = path;
    qmzLog(LOG_INFO, "Pdf export finished successfully...");
    xlcMessagePopup(MESSAGE_TITLE, CSV_SUCCESS);
    return 0;
}

int SavePdfAllCommand()
{
    // Only the kind of view counts here, so no entity needs to be chosen and shownEntities is not
    // used.
    const int view = CurrentView();
    if (sendView(view) < 0) {
        qmzLog(LOG_CRITICAL, "Wrong view [%d]", view);
        return -1;
    }
    int from = 1, to = 52;
    if (!pdfWeeks(&from, &to)) return 1;
    const std::string path = askPdfFile(MAIN_SAVE_FILE_TITLE);
    if (path.empty()) return 1;
    qmzLog(LOG_INFO, "Pdf export started...");
    PdfSaveAllReport r;
    {
        BusyScope busy;
        ui::setWaitCursor(true);
        r = SavePdfAll(view, path, from, to);
        ui::setWaitCursor(false);
    }
    if (!r.ok()) {
        // Names the file that failed, which can differ from the chosen path because several are
        // written.
        reportSaveFailure(r.failedFile, r.reason);
        return -1;
    }
    Config().last_pdf = path;
    xlcMessagePopup(MESSAGE_TITLE, fmtMsg(PDF_FILES_WRITTEN, r.written));
    return 0;
}

int SavePdfGridCommand()
{
    int view = 0;
    std::vector<int> ids;
    if (!shownEntities(&view, &ids)) return -1;
    ui::FileRequest req;
    req.save = true;
    req.title = "Please enter file name to save";
    req.filter = "*.pdf";
    const ui::FileAnswer a = ui::fileSelectPopup(req);
    if (a.status == ui::FILE_NONE || a.path.empty()) return 1;
    ui::setWaitCursor(true);
    // front() is valid because shownEntities has refused an empty list.
    const PdfResult r = SavePdfWeekGrid(a.path, view, ids.front(), GetSelectedWeek());
    ui::setWaitCursor(false);
    if (!r.ok()) {
        reportSaveFailure(a.path, r.reason);
        return -1;
    }
    xlcMessagePopup(MESSAGE_TITLE, CSV_SUCCESS);
    return 0;
}

void RegisterSendCallbacks()
{
    using S = SendAllSession;
    registerScreenCallbacks({
        {"ConfirmSendAllCallback", onCommit<S>([](S& s, int) { s.confirm(); })},
        {"CancelSendAllCallback", cancelButton()},
        {"AllRecipientsCallback",
         onCommit<S>([](S& s, int control) { s.checkAll(ui::ctrlName(s.panel(), control) == "SEL_ALL"); })},
        {"CloseSendAllScreen", panelKeys()},
    });
    ui::registerMenuCallback("SendToCallback", [](int, int, void*, int) { SendToCommand(); });
    ui::registerMenuCallback("SendAllCallback", [](int, int, void*, int) { SendAllCommand(); });
    ui::registerMenuCallback("SavePdfCallback", [](int, int, void*, int) { SavePdfCommand(); });
    ui::registerMenuCallback("SavePdfAllCallback", [](int, int, void*, int) { SavePdfAllCommand(); });
    ui::registerMenuCallback("savePDFGroupGrid", [](int, int, void*, int) { SavePdfGridCommand(); });
}
