// A run screen for tests: records what a run writes to the screen and answers the edit
// questions from a script (an empty script accepts the default text).
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "difmix/base/run_screen.h"

namespace difmix {

class RecordingRunScreen : public RunScreen {
  public:
    std::string written;                // everything screenWrite received
    std::vector<std::string> prompts;   // editAnswer prompts in order
    std::vector<std::string> defaults;  // and the default texts offered
    std::deque<std::string> answers;    // scripted edited texts
    int row = 1;
    int clears = 0;
    int preparations = 0;

    void screenWrite(std::string_view text) override { written.append(text); }
    void clearToLineEnd() override { ++clears; }
    int cursorRow() const override { return row; }
    void prepareForRun(bool) override { ++preparations; }
    std::string editAnswer(std::string_view prompt, bool, std::string_view defaultText) override {
        prompts.emplace_back(prompt);
        defaults.emplace_back(defaultText);
        if (answers.empty()) return std::string(defaultText);
        std::string a = answers.front();
        answers.pop_front();
        return a;
    }
};

}  // namespace difmix
