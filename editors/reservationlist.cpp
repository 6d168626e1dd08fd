// The reservation list: bulk deletions of the project's reservations. The
// commands change the model while the screen is open (there is no working
// copy to confirm), so each marks the project changed and redraws itself.
#include "editors/reservationlist.h"

#include <cctype>
#include <functional>

#include "editors/screenkit.h"
#include "model/blocked_years.h"
#include "model/calendar.h"
#include "model/collation.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/reservations.h"
#include "model/services.h"
#include "model/textformat.h"
#include "platform/ui/ui.h"

namespace ui = vt::ui;

namespace {

constexpr const char* kPanelFile = "edit_reservations.ui";

class ReservationListSession : public EditorSession {
public:
    explicit ReservationListSession(int panel) { attach(panel, EDITOR_EDIT); }
    bool apply() override { return true; }
    std::string helpKey() const override { return "EditReservations"; }

    void deleteAll()
    {
        deleteMatching([](const Reservation&) { return true; });
    }
    // With `holding`, those whose note holds the text; else those whose note
    // does not (also those without a note). An empty text does nothing.
    void byText(bool holding)
    {
        std::string text = ui::text(panel(), "STRING");
        if (text.empty()) return;
        CustToUpper(text);
        deleteMatching([&](const Reservation& r) { return ReservationNoteHolds(r, text) == holding; });
    }
    // With `after`, those whose first week is later than the date's week;
    // else those whose first week is earlier.
    void byDate(bool after)
    {
        int day = 0, month = 0;
        std::string why;
        if (!ReadListDate(ui::text(panel(), "DATE"), &day, &month, &why)) {
            editorPopups().message(WARNING_TITLE, why);
            ui::setFocus(panel(), "DATE");
            return;
        }
        const int week = weekOfSchoolYear(day, month);
        const bool keepWithoutNote = ui::intValue(panel(), "LEAVE_EMPTY", 0) != 0;
        deleteMatching([&](const Reservation& r) {
            if (keepWithoutNote && r.note.empty()) return false;
            return after ? r.fromWeek > week : r.fromWeek < week;
        });
    }

private:
    void deleteMatching(const std::function<bool(const Reservation&)>& match)
    {
        int deletable = 0, readOnly = 0;
        for (const Reservation* r : P().reservationMap) {
            if (!match(*r)) continue;
            if (IsReservationEditable(r)) ++deletable;
            else ++readOnly;
        }
        if (deletable == 0) {
            editorPopups().message(MESSAGE_TITLE,
                                   readOnly > 0 ? fmtMsg(RES_LIST_READ_ONLY, readOnly) : std::string(RES_LIST_NONE_FOUND));
            return;
        }
        if (!editorPopups().confirm(DELETE_TITLE, fmtMsg(RES_LIST_DELETE_CONFIRM, deletable))) return;
        const ReservationDeletion done = DeleteReservationsWhere(match);
        if (done.deleted > 0) {
            // The model changed now, not at an OK: the screen has none.
            NeedToBeSaved(1);
            RefreshWorkspace();
        }
        if (done.readOnly > 0) editorPopups().message(MESSAGE_TITLE, fmtMsg(RES_LIST_READ_ONLY, done.readOnly));
    }
};

// Digits of `text` from `at`: the number, or -1 when there are none (or too many).
int digitsAt(const std::string& text, size_t& at)
{
    const size_t start = at;
    int value = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && at - start < 3)
        value = value * 10 + (text[at++] - '0');
    return at == start ? -1 : value;
}

}  // namespace

bool ReadListDate(const std::string& typed, int* day, int* month, std::string* why)
{
    auto refuse = [&](const std::string& message) {
        if (why) *why = message;
        return false;
    };
    size_t a = 0, b = typed.size();
    while (a < b && std::isspace(static_cast<unsigned char>(typed[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(typed[b - 1]))) --b;
    const std::string text = typed.substr(a, b - a);
    size_t at = 0;
    const int d = digitsAt(text, at);
    if (d < 0 || at >= text.size() || text[at] != '.') return refuse(RES_LIST_DATE_FORMAT);
    ++at;
    const int m = digitsAt(text, at);
    if (m < 0) return refuse(RES_LIST_DATE_FORMAT);
    if (at < text.size() && text[at] == '.') ++at;
    if (at != text.size()) return refuse(RES_LIST_DATE_FORMAT);
    if (checkDate(d, m) != 0) return refuse(checkDateMessage(d, m));
    *day = d;
    *month = m;
    return true;
}

int EditReservationsList()
{
    RegisterReservationListCallbacks();
    const int panel = loadScreenPanel(kPanelFile);
    if (panel < 0) return -1;
    ReservationListSession session(panel);
    return runScreen(session);
}

void RegisterReservationListCallbacks()
{
    using S = ReservationListSession;
    registerScreenCallbacks({
        {"editReservationsPanelCallback", panelKeys()},
        {"editReservationsFieldCallback", ignoreEvents()},
        {"closeEditReservations", closeButton()},
        {"deleteAllEditReservationsCallback", onCommit<S>([](S& s, int) { s.deleteAll(); })},
        {"withTextEditReservationsCallback", onCommit<S>([](S& s, int) { s.byText(true); })},
        {"withoutTextEditReservationsCallback", onCommit<S>([](S& s, int) { s.byText(false); })},
        {"afterEditReservationsCallback", onCommit<S>([](S& s, int) { s.byDate(true); })},
        {"beforeEditReservationsCallback", onCommit<S>([](S& s, int) { s.byDate(false); })},
    });
    ui::registerMenuCallback("editReservationsCallback", [](int, int, void*, int) { EditReservationsList(); });
}
