#pragma once
// The reservation list (edit_reservations.ui, panel EDIT_RES): deletes the
// project's reservations in bulk, all of them, by note text (with or
// without it) or by their first week against a date. Each command asks
// before it deletes and acts at once: the deleted ids join the list the
// database synchronisation deletes, the project is marked changed and
// redrawn. Reservations of blocked years stay.
#include <string>

// Views > Reservation list: the screen, modal, until Close, Esc or the
// close box. -1 when the panel cannot be loaded.
int EditReservationsList();

// A date typed as "d.m" (or "d.m."): day 1-31 before the point, month
// 1-12 after it, a date of the school year's calendar (checkDate). False
// when it is not, with the message that says why in `why`.
bool ReadListDate(const std::string& text, int* day, int* month, std::string* why);

// Registers the screen's callbacks and the menu command editReservationsCallback.
void RegisterReservationListCallbacks();
