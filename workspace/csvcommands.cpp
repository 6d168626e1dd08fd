#include "workspace/csvcommands.h"

#include "exchange/csvcourses.h"
#include "model/messages.h"
#include "model/services.h"
#include "model/settings.h"
#include "model/textformat.h"
#include "platform/ui/ui.h"
#include "workspace/datepicker.h"
#include "workspace/shell.h"

namespace ui = vt::ui;

namespace {

// The file a menu export writes; empty when none was chosen.
std::string askCsvFile()
{
    ui::FileRequest r;
    r.save = true;
    r.title = "Enter file name to save";
    r.filter = "*.csv";
    const ui::FileAnswer a = ui::fileSelectPopup(r);
    if (a.status == ui::FILE_NONE) return {};
    return a.path;
}

// The end of a menu export: success, or the file that could not be written.
int reportExport(int result, const std::string& path)
{
    if (result == 0) xlcMessagePopup(MESSAGE_TITLE, CSV_SUCCESS);
    else xlcMessagePopup(ERROR_TITLE, fmtMsg(MAIN_CANNOT_SAVE, path));
    return result == 0 ? 0 : -1;
}

}  // namespace

int CSVExportCourses()
{
    const bool byPeriod = (settings().advancedFlags & ADV_EXPORT_COURSES_FROM_PERIOD) != 0;
    int fromWeek = 1, fromDay = 0, toWeek = 1, toDay = 6;
    if (byPeriod) {
        const int week = GetSelectedWeek();
        if (PickDateRange(week, 0, week, 6, &fromWeek, &fromDay, &toWeek, &toDay) != 0) return 1;
    }
    const std::string path = askCsvFile();
    if (path.empty()) return 1;
    ui::setWaitCursor(true);
    const int r = byPeriod ? ExportCoursesFromPeriodToCSV(path, fromWeek, fromDay, toWeek, toDay)
                           : ExportCoursesToCSV(path);
    ui::setWaitCursor(false);
    return reportExport(r, path);
}

void RegisterCsvCallbacks()
{
    RegisterDatePickerCallbacks();
    ui::registerMenuCallback("CSVExportCoursesCallback", [](int, int, void*, int) { CSVExportCourses(); });
}
