#pragma once
// A small project for the editor tests, the English messages, scripted
// answers to the editors' confirmations and a clean window layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "editors/editorframe.h"
#include "support/modelbuilder.h"
#include "support/testsupport.h"

namespace vt::ui {
class TestDriver;
}

namespace vt::test {

// Answers confirmations from a script (an empty script answers yes) and
// records every popup as "title|text".
class ScriptedPopups : public PopupResponder {
public:
    std::deque<bool> answers;
    std::deque<std::string> typed;  // prompt answers; none left: the prompt is cancelled
    std::deque<int> choices;  // buttons chosen, from 1; none left: the last button
    std::vector<std::string> shown;
    void message(const std::string& title, const std::string& text) override { shown.push_back(title + "|" + text); }
    bool confirm(const std::string& title, const std::string& question) override
    {
        shown.push_back(title + "|" + question);
        if (answers.empty()) return true;
        bool a = answers.front();
        answers.pop_front();
        return a;
    }
    bool prompt(const std::string& title, const std::string& message, std::string& answer, int maxLength) override
    {
        shown.push_back(title + "|" + message);
        if (typed.empty()) return false;
        answer = typed.front().substr(0, static_cast<size_t>(std::max(maxLength, 0)));
        typed.pop_front();
        return true;
    }
    int choose(const std::string& title, const std::string& message, const std::vector<std::string>& buttons) override
    {
        shown.push_back(title + "|" + message);
        if (choices.empty()) return static_cast<int>(buttons.size());
        int c = choices.front();
        choices.pop_front();
        return c;
    }
    bool sawText(const std::string& text) const
    {
        for (const auto& s : shown)
            if (s.size() >= text.size() && s.compare(s.size() - text.size(), text.size(), text) == 0) return true;
        return false;
    }
};

// While it lives, screens load their forms as built (no panel folder, no
// localiser) and the panel texts are the English ones.
class FormsAsBuilt {
public:
    FormsAsBuilt();
    ~FormsAsBuilt();
    FormsAsBuilt(const FormsAsBuilt&) = delete;
    FormsAsBuilt& operator=(const FormsAsBuilt&) = delete;

private:
    int savedLanguage_ = 0;
};

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    ScopedDataFolder data;
    ScriptedPopups popups;
    PopupResponder* previous = nullptr;
};

// Runs `action` once the next panel loaded from `panelFile` runs its modal
// loop (the editors load their panels through editorPanelLoader, which this
// replaces until the test ends).
void whenLoaded(vt::ui::TestDriver& drive, const std::string& panelFile, std::function<void(int panel)> action);

// Rooms R1, R2; tutors T1, T2; groups A, B (B a child of A), C; course C1
// with one lecture turn of T1 (weeks 1-52, 2 hours a week) and its turn part
// for group A, course C2 with a turn of T2 for group C.
struct Faculty {
    int prog = 0, br = 0;
    int r1 = 0, r2 = 0;
    int t1 = 0, t2 = 0;
    int gA = 0, gB = 0, gC = 0;
    int c1 = 0, c1Part = 0, c1Turn = 0, c1tp = 0;
    int c2 = 0, c2Part = 0, c2Turn = 0, c2tp = 0;
};
Faculty buildFaculty();

}  // namespace vt::test
