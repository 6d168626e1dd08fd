// The group details screen (skupina_zas.ui): a group's timetable options,
// web password and notification, city, daily hours limit and availability
// blocks. Opened from the main window it works on the project; opened from
// the groups screen it works on that screen's working group and blocks, so
// the groups screen's OK (or Cancel) decides for them too.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "editors/availability.h"
#include "editors/screenkit.h"
#include "editors/studyscreens.h"
#include "forms/fillers.h"
#include "forms/listutil.h"
#include "model/blocked_years.h"
#include "model/group.h"
#include "model/messages.h"
#include "model/program.h"
#include "model/project.h"
#include "model/settings.h"
#include "model/textformat.h"
#include "platform/ui/ui.h"

namespace ui = vt::ui;

namespace {

constexpr size_t kPasswordLen = 20;
constexpr size_t kNoteLen = 259;
constexpr unsigned kOwnFlags = GROUP_FLAG_SECOND_SHIFT | GROUP_FLAG_MANDATORY_BREAK | GROUP_FLAG_HOURS_WARNING1 |
                               GROUP_FLAG_HOURS_WARNING2;

// The groups whose notification a copy box reaches.
bool copyReaches(const Group& to, const Group& from, bool all, bool branch, bool program, bool year)
{
    if (all) return true;
    if (branch && to.branch_id == from.branch_id) return true;
    const Branch* a = getBranchById(to.branch_id);
    const Branch* b = getBranchById(from.branch_id);
    if (!a || !b) return false;
    return (program && a->program_id == b->program_id) || (year && a->year == b->year);
}

class GroupDetailsSession : public EditorSession, public AvailabilityHost {
public:
    GroupDetailsSession(int panel, const GroupDetailsTarget& target) : target_(target), working_(*target.group)
    {
        attach(panel, EDITOR_EDIT);
        BlockWeekTable::Options o = AvailabilityOptions(BLOCK_GROUP, working_.id);
        o.source = target.blocks;
        o.sourceDeleted = target.deletedBlocks;
        table_ = std::make_unique<BlockWeekTable>(panel, o, EditorSelectedWeek());
        ui::setVisible(panel, "SECOND_SHIFT", false);
        ui::setMaxLength(panel, "PASSWORD", static_cast<int>(kPasswordLen));
        AppendWindowTitle(panel, " - " + working_.name);
        PrepareCityCombo(panel, "CITY", SRO_NO_ROOM);
        fields_.flag("SECOND_SHIFT", &working_.flags, GROUP_FLAG_SECOND_SHIFT)
            .flag("MANDATORY_BREAK", &working_.flags, GROUP_FLAG_MANDATORY_BREAK)
            .flag("HRS_WEEK_WARN_1", &working_.flags, GROUP_FLAG_HOURS_WARNING1)
            .flag("HRS_WEEK_WARN_2", &working_.flags, GROUP_FLAG_HOURS_WARNING2)
            .pick("CITY", &working_.city_id, 0)
            .text("PASSWORD", &working_.password, kPasswordLen)
            .text("WEB_NOTE", &working_.pushnote, kNoteLen)
            .number("CUSTOM_HOURS", &hours_);
        const int own = numberOfText(working_.misc_flags, 0);
        hours_ = own >= 1 ? own : settings().maxGrpHrs;
        fields_.show(panel);
        for (const char* c : {"COPY_TO_ALL", "COPY_TO_YEAR", "COPY_TO_PROGRAM", "COPY_TO_BRANCH"}) ui::setInt(panel, c, 0);
    }

    BlockWeekTable* blockTable() override { return table_.get(); }

    void readBack() override { fields_.read(panel()); }

    // Asked before anything is written: No leaves blocks and fields alone.
    std::vector<EditorQuestion> questions() override
    {
        if (!anyCopy()) return {};
        return {{WARNING_TITLE, MAIN_NOTIFICATION_WARN, "WEB_NOTE"}};
    }

    bool apply() override
    {
        table_->writeBack();
        Group& g = *target_.group;
        g.flags = (g.flags & ~kOwnFlags) | (working_.flags & kOwnFlags);
        g.city_id = working_.city_id;
        g.password = working_.password;
        g.pushnote = working_.pushnote;
        char hours[16];
        std::snprintf(hours, sizeof hours, "%02d", std::clamp(hours_, 0, 99));
        g.misc_flags = hours;
        if (anyCopy()) {
            const bool all = on("COPY_TO_ALL"), branch = on("COPY_TO_BRANCH"), program = on("COPY_TO_PROGRAM"),
                       year = on("COPY_TO_YEAR");
            for (Group* other : *target_.groups)
                if (copyReaches(*other, g, all, branch, program, year)) other->pushnote = g.pushnote;
        }
        return true;
    }

    void discard() override { table_.reset(); }
    bool marksProjectChanged() const override { return target_.blocks == nullptr; }
    std::string helpKey() const override { return "SkupinaZas"; }

private:
    bool on(const char* ctrl) const { return ui::intValue(panel(), ctrl, 0) != 0; }
    bool anyCopy() const
    {
        return on("COPY_TO_ALL") || on("COPY_TO_YEAR") || on("COPY_TO_PROGRAM") || on("COPY_TO_BRANCH");
    }

    GroupDetailsTarget target_;
    Group working_;
    int hours_ = 0;
    FieldBinder fields_;
    std::unique_ptr<BlockWeekTable> table_;
};

}  // namespace

int EditGroupDetails(const GroupDetailsTarget& target)
{
    if (!target.group || !target.groups) return -1;
    ScreenPanel panel("skupina_zas.ui");
    if (panel.handle() <= 0) return -1;
    GroupDetailsSession session(panel.handle(), target);
    return runScreenOn(session) == 1 ? 1 : 0;
}

int EditGroupDetails(int groupId)
{
    Group* g = GetGroupById(groupId);
    if (!g) return -1;
    if (!IsGroupEditable(g)) {
        editorPopups().message(MESSAGE_TITLE, MAIN_INSUFFICIENT_RIGHTS);
        return -1;
    }
    return EditGroupDetails(GroupDetailsTarget{g, &P().groupMap, nullptr, nullptr});
}

void RegisterGroupDetailsCallbacks()
{
    RegisterAvailabilityCallbacks();
    registerScreenCallbacks({
        {"ConfirmGroupBlockCallback", confirmButton()},
        {"GroupBlockCancelCallback", cancelButton()},
    });
}
