// A dialogue for tests: records everything the engine tells the user and answers questions
// from a script of keys. Nothing sleeps; note pauses are only counted.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "difmix/engine/engine_dialogue.h"

namespace difmix {

class RecordingDialogue : public EngineDialogue {
  public:
    struct Draw {
        std::uint8_t cell;
        FieldLook look;
        bool operator==(const Draw&) const = default;
    };

    std::vector<std::string> notes;       // note texts in order
    std::vector<std::string> shown;       // show() texts
    std::vector<std::string> questions;   // askKey() texts
    std::vector<std::string> cursorText;  // guarded power output ("\a" for the bell)
    std::vector<std::pair<int, int>> tones;
    std::vector<Draw> draws;
    std::vector<std::pair<std::uint8_t, bool>> labels;
    int pausedMs = 0;
    int fieldRedraws = 0;
    int keysRead = 0;
    std::deque<DialogueKey> keys;  // scripted answers; an empty script answers with Esc

    void pressKeys(std::string_view text) {
        for (char c : text) keys.push_back({static_cast<unsigned char>(c), 0});
    }
    void pressExtended(unsigned char scan) { keys.push_back({0, scan}); }

    void note(std::string_view text) override {
        notes.emplace_back(text);
        pausedMs += kNotePauseMs;
    }
    void show(std::string_view text, bool) override { shown.emplace_back(text); }
    DialogueKey askKey(std::string_view text, bool) override {
        questions.emplace_back(text);
        return nextKey();
    }
    DialogueKey readKey() override { return nextKey(); }
    void tone(int hz, int ms) override { tones.emplace_back(hz, ms); }
    void drawField(std::uint8_t cell, FieldLook look) override { draws.push_back({cell, look}); }
    void redrawFields() override { ++fieldRedraws; }
    void highlightLabel(std::uint8_t cell, bool on) override { labels.emplace_back(cell, on); }
    void bell() override { cursorText.emplace_back("\a"); }
    void writeAtCursor(std::string_view text) override { cursorText.emplace_back(text); }

  private:
    DialogueKey nextKey() {
        ++keysRead;
        if (keys.empty()) return charKey(keych::kEsc);
        const DialogueKey k = keys.front();
        keys.pop_front();
        return k;
    }
};

}  // namespace difmix
