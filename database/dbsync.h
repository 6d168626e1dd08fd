#pragma once
// Reservations shared with the web side: the largest id the database holds,
// the change test of the database timer, the two-way synchronisation of the
// open project's reservations, touch and untouch, and the approval and
// delete statements of the approvals panel.
#include <string>
#include <vector>

#include "platform/db.h"

// The largest Reservation_Id of the database (0 for none): 0, or -1 when the
// query failed (logged only; nobody is asked to retry).
int DBLargestReservationId(vt::db::Connection& db, int* largest);
