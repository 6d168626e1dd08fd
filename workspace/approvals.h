#pragma once
// Reservation requests of the web side in the main window: the database
// timer (CHECK_DB_TIMER, every 15 s), the blinking approval icon with the
// number of waiting requests (TIMER_APPROVAL, every 0.5 s), and the
// approvals panel (approvals.ui) that a click on the icon opens, where the
// ticked requests are approved in the database.
//
// Both timers, like every timer that changes the model, do nothing while
// IsBusy(): a modal editor's working copy or a long operation is never
// written over by reservations taken in meanwhile.
#include <string>
#include <vector>

struct Reservation;

// One tick of the database timer: CheckDBForUpdates(0) with the timer off
// meanwhile; nothing while busy. 1 when the check ran.
int CheckDBTimerTick();
// One tick of the approval icon (hidden without USE_APPROVAL; nothing while
// the database is switched off).
void ApprovalIconTick();
// The text of a request's item in the approvals list.
std::string ApprovalItemText(const Reservation& request);
// The click on the icon: the waiting requests of the project (with a room,
// tutor or group) listed on the approvals panel, modal. A request whose
// owner is no tutor of the project is logged and the user is asked whether
// to delete it in the database. 1 when the panel was shown, 0 when no
// request was listed.
int ListApprovalRequests();

// Registers the timers, the icon's and the panel's callbacks.
void RegisterApprovalCallbacks();
