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

// The largest Reservation_Id of the database at the last load, publish or
// synchronisation; ids above it are new since then. Every load and publish
// sets it, so the first synchronisation after a load never takes the
// project's own reservations for new ones.
extern int lastDbReservationId;

// "update TBReservation set Status = 2 where Status != 5" on the open
// connection: the rows are taken into this project. 0 or -1 (logged).
int TouchReservations(vt::db::Connection& db);

// Forgets the reservations the last synchronisation took in or removed (a
// new project was loaded after the old one was handed back).
void ClearSyncLists();
