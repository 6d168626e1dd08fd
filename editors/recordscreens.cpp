/*
 * Shared steps of the record choosers: reading the chosen record and its neighbour from RING,
 * redrawing after a command, refusing when a store is full, and opening the editor on commit.
 */
#include "editors/recordscreens.h"

#include "editors/screenkit.h"
#include "model/messages.h"
#include "model/services.h"
#include "model/textformat.h"

namespace ui = vt::ui;

int RecordChooserSession::chosen() const
{
    const int p = panel();
    return ui::getIndex(p, "RING") >= 0 ? ui::intValue(p, "RING", 0) : 0;
}

// Works only while the record is still listed, as its place comes from RING's current choice: of
// three records, the second gives the third and the third gives the second.
int RecordChooserSession::neighbourOfChosen() const
{
    const int p = panel();
    const int index = ui::getIndex(p, "RING");
    if (index < 0) return 0;
    return ui::itemValue(p, "RING", index + 1 < ui::itemCount(p, "RING") ? index + 1 : index - 1, 0);
}

void RecordChooserSession::changed(int keep)
{
    NeedToBeSaved(1);
    RefreshWorkspace();
    listsChanged();
    refresh(keep);
}

bool RefusedAsFull(size_t count, int limit, const std::string& message)
{
    if (count < static_cast<size_t>(limit)) return false;
    editorPopups().message(ERROR_TITLE, fmtMsg(message, limit));
    return true;
}

ui::CtrlCallback chooserListOpens()
{
    return [](int panel, int, int event, void*, int data1, int) {
        auto* s = screenSession<RecordChooserSession>(panel);
        if (!s) return 0;
        const bool enter =
            event == ui::EV_KEY && !ui::keyIsCharacter(data1) && ui::keyWithoutModifiers(data1) == ui::KEY_ENTER;
        if (event != ui::EV_LEFT_DOUBLE_CLICK && !enter) return 0;
        s->edit();
        return 1;
    };
}
