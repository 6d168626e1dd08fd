#pragma once
// What the tutor and room screens share: the chooser's record list (RING)
// with its commands, and the editor's "OK and next".
#include <string>

#include "editors/editorframe.h"
#include "platform/ui/ui.h"

// A chooser: the records in its list RING, commands on the chosen one.
// Its commands change the model at once; it has no OK of its own.
class RecordChooserSession : public EditorSession {
public:
    bool apply() override { return true; }
    // Refills RING; `keep` chosen when listed, else the one chosen before,
    // else the first.
    virtual void refresh(int keep) = 0;
    // Opens the chosen record's editor.
    virtual void edit() = 0;

protected:
    // The id of the chosen record, 0 none.
    int chosen() const;
    // The record listed after the chosen one, else the one before; 0 none.
    int neighbourOfChosen() const;
    // After a command changed the model: the project marked changed, the
    // main window redrawn and told (listsChanged), the list refilled.
    void changed(int keep);
    virtual void listsChanged() = 0;
};

// True, after the store-full message (`message` filled with the limit),
// when a store of `count` records holds its `limit` already.
bool RefusedAsFull(size_t count, int limit, const std::string& message);

// RING's commit (Enter or a double click) opens the chosen record.
vt::ui::CtrlCallback chooserListOpens();

// An editor with "OK and next": the stay-open confirm.
class RecordEditorSession : public EditorSession {
public:
    bool closeAfterApply() const override { return !addNext_; }

protected:
    // The confirm path that keeps the screen open after storing; true when stored.
    bool confirmAndStay()
    {
        addNext_ = true;
        const bool stored = confirmAction();
        addNext_ = false;
        return stored;
    }

private:
    bool addNext_ = false;
};
