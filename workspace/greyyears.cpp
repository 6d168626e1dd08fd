#include "workspace/greyyears.h"

#include "model/blocked_years.h"
#include "forms/listutil.h"

namespace ui = vt::ui;

int GreyBlockedYears(int panel, const ui::Ref& ctrl)
{
    if (EnableGreyListBox(panel, ctrl) == -1) return -1;
    int count = ui::itemCount(panel, ctrl);
    for (int i = 0; i < count; ++i) {
        bool blocked = IsYearBlocked(ui::itemValue(panel, ctrl, i)) != 0;
        if (SetGreyVal(panel, ctrl, i, blocked) < 0) return -1;
    }
    return 0;
}
