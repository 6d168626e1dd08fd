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
