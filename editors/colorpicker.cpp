// The colour picker (picker.ui): red, green and blue from 0 to 255 with a
// sample of the colour they make; OK hands the colour back.
#include <algorithm>

#include "editors/screenkit.h"
#include "editors/studyscreens.h"
#include "platform/ui/ui.h"

namespace ui = vt::ui;

namespace {

class PickerSession : public EditorSession {
public:
    // Three bytes are kept, red highest: 0xFF8000 shows as 255, 128 and 0.
    PickerSession(int panel, unsigned initial) : color_(initial & 0xFFFFFFu)
    {
        attach(panel, EDITOR_EDIT);
        ui::setInt(panel, "RED", static_cast<int>((color_ >> 16) & 0xFF));
        ui::setInt(panel, "GREEN", static_cast<int>((color_ >> 8) & 0xFF));
        ui::setInt(panel, "BLUE", static_cast<int>(color_ & 0xFF));
        showSample();
    }

    unsigned color() const { return color_; }

    void readBack() override
    {
        auto part = [&](const char* ctrl) {
            // Out-of-range entries are pulled to the nearest end, so 300 becomes 255 and -5
            // becomes 0. Without this a part above 255 would spill into the byte of the next
            // colour when the parts are joined.
            return static_cast<unsigned>(std::clamp(ui::intValue(panel(), ctrl, 0), 0, 255));
        };
        color_ = part("RED") << 16 | part("GREEN") << 8 | part("BLUE");
    }

    void showSample()
    {
        // The numbers go into color_ before it is painted, so the sample shows what color() would
        // return.
        readBack();
        ui::setBackColor(panel(), "SAMPLE", color_);
    }

    // Nothing is left to store here: readBack puts the choice into color_, and PickColor collects
    // it after the run.
    bool apply() override { return true; }
    bool marksProjectChanged() const override { return false; }

private:
    unsigned color_;
};

}  // namespace

std::optional<unsigned> PickColor(unsigned initial)
{
    const int panel = loadScreenPanel("picker.ui");
    if (panel < 0) return std::nullopt;
    PickerSession session(panel, initial);
    // A result other than 1 drops the session's colour, so the caller can tell a cancelled dialog
    // from one confirmed with an unchanged colour.
    if (runScreen(session) != 1) return std::nullopt;
    return session.color();
}

void RegisterColorPickerCallbacks()
{
    using S = PickerSession;
    registerScreenCallbacks({
        {"PickerCallback", panelKeys()},
        {"PickerValueCallback", onCommit<S>([](S& s, int) { s.showSample(); })},
        {"SelectColorCallback", confirmButton()},
        {"QuitColorPickerCallback", cancelButton()},
    });
}
