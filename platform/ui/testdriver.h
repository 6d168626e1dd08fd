#pragma once
// Drives panels the way a user does, for offscreen tests: clicks and keys
// are real Qt input events sent to the named control's widget, so they take
// the user's path (event filter, widget handling, signals, callbacks).
// While a driver lives, popups, file choices and popup menus are answered
// from its script; one that finds no scripted answer is recorded as
// unexpected and answered with its Esc button (nothing, dismissed).
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/ui.h"

class QImage;
class QPoint;
class QWidget;

namespace vt::ui {

class TestDriver {
public:
    TestDriver();
    ~TestDriver();
    TestDriver(const TestDriver&) = delete;
    TestDriver& operator=(const TestDriver&) = delete;

    // ---- scripted answers, used in order
    void answerPopup(int button, const std::string& typed = "");
    void answerFile(int status, const std::string& path);
    void answerMenu(const std::string& itemName);  // "" dismisses the menu
    // Runs `action` once the next nested loop of `panel` has started.
    void onLoop(int panel, std::function<void()> action);
    // Runs `action` with the panel once the next nested loop of any panel
    // has started (a screen that loads its panel when it opens).
    void onNextLoop(std::function<void(int panel)> action);

    const std::vector<MessageRequest>& popupsShown() const { return popups_; }
    const std::vector<FileRequest>& filesAsked() const { return files_; }
    const std::vector<PopupMenuRequest>& menusShown() const { return menus_; }
    const std::vector<std::string>& urlsOpened() const { return urls_; }
    // Panels printed (a job's pieces included), and the jobs that ended.
    int printed() const { return printed_; }
    struct PrintedJob {
        int pieces = 0;
        int sheets = 0;
        bool preview = false;
        bool dialog = false;  // the printer dialog was asked for
    };
    const std::vector<PrintedJob>& printJobs() const { return jobs_; }
    // Popups, files and menus that found no scripted answer.
    int unexpected() const { return unexpected_; }
    bool scriptUsedUp() const;

    // ---- input; false when the control is absent, dimmed, hidden or
    // blocked by a modal popup above its panel
    bool click(int panel, const Ref& ctrl);  // press and release in the middle
    bool clickAt(int panel, const Ref& ctrl, int x, int y);  // x, y relative to the control
    bool doubleClick(int panel, const Ref& ctrl);
    bool rightClick(int panel, const Ref& ctrl);
    bool clickCell(int panel, const Ref& table, int row, int column);
    bool doubleClickCell(int panel, const Ref& table, int row, int column);
    bool rightClickCell(int panel, const Ref& table, int row, int column);
    // A key to the control (ctrl 0: to the panel itself).
    bool key(int panel, const Ref& ctrl, int code);
    bool typeText(int panel, const Ref& ctrl, const std::string& text);  // CP1250
    // Ctrl+A in the field (string or numeric), then the text typed over it.
    bool replaceText(int panel, const Ref& ctrl, const std::string& text);
    // A ring or list item chosen by the user.
    bool chooseItem(int panel, const Ref& ctrl, int index);
    bool toggleItemCheck(int panel, const Ref& ctrl, int index);
    // A slider dragged to `value` (value changed) and, with release, let go (commit).
    bool dragSlider(int panel, const Ref& ctrl, int value, bool release = true);
    bool chooseTab(int panel, const Ref& ctrl, int index);
    bool editCell(int panel, const Ref& table, int row, int column, const std::string& text);
    bool chooseMenuItem(int menuBar, const Ref& item);
    bool closeBox(int panel);
    // The window system activates the panel's window (the pointer enters it,
    // a popup above it closes).
    bool activateWindow(int panel);
    bool resizeByUser(int panel, int width, int height);
    int tick(int panel, const Ref& timer);  // tickTimer

    // ---- reading
    static bool isBlank(const QImage& image);

private:
    bool reachable(int panel, QWidget* w) const;
    bool mouse(int panel, QWidget* target, QPoint at, int button, bool dbl);

    PopupService previous_;
    std::deque<MessageAnswer> popupAnswers_;
    std::deque<FileAnswer> fileAnswers_;
    std::deque<std::string> menuAnswers_;
    std::vector<std::pair<int, std::function<void(int)>>> loopActions_;  // panel 0: any
    std::vector<MessageRequest> popups_;
    std::vector<FileRequest> files_;
    std::vector<PopupMenuRequest> menus_;
    std::vector<std::string> urls_;
    int printed_ = 0;
    std::vector<PrintedJob> jobs_;
    int unexpected_ = 0;
};

}  // namespace vt::ui
