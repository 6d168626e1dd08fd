#include "database/dbsync.h"

#include <cstdlib>

#include "database/dbsettings.h"
#include "model/log.h"

int DBLargestReservationId(vt::db::Connection& db, int* largest)
{
    const char* sql = "select max(Reservation_Id) from TBReservation";
    dbSqlLog("%s", sql);
    std::optional<std::string> value;
    if (db.queryValue(sql, {}, value) != 0) {
        dbSqlLog("Error:%s", db.errorMessage().c_str());
        return -1;
    }
    *largest = value ? std::atoi(value->c_str()) : 0;
    return 0;
}

int lastDbReservationId = 0;

namespace {

std::vector<int> gTakenIn;    // web reservations taken in by the last synchronisation
std::vector<int> gWebDeleted; // reservations the web side deleted, removed by it

}  // namespace

int TouchReservations(vt::db::Connection& db)
{
    if (executeSQL(db, "update TBReservation set Status = 2 where Status != 5") != 0) {
        qmzLog(LOG_WARNING, "The database's reservations could not be marked as taken: %s", db.errorMessage().c_str());
        return -1;
    }
    return 0;
}

void ClearSyncLists()
{
    gTakenIn.clear();
    gWebDeleted.clear();
}
