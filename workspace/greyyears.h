#pragma once
// Year lists whose blocked years the user can see but not choose.
#include "platform/ui/ui.h"

// Makes the list (item values are year numbers) a grey list box and greys
// every item whose year is blocked; the others are made normal again.
// 0 on success, -1 when the control is not a list of this panel.
int GreyBlockedYears(int panel, const vt::ui::Ref& ctrl);
