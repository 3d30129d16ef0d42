// The engine's dialogue without a person at the keyboard: questions are answered from a
// string of keys given in advance, and once those are used up with the answer of "any other
// key" (the one that accepts what the engine offers). Everything the engine tells the user is
// kept in order, so that a command can print it next to the case. Nothing is drawn and
// nothing waits: the pause after a note is skipped.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "difmix/engine/engine_dialogue.h"

namespace difmix::cli {

struct DialogueEvent {
    enum class Kind {
        Note,      // a note shown briefly (a failed check, a value left pending)
        Message,   // a message shown without waiting (including the guarded power's)
        Question,  // a question answered by one key
    };
    Kind kind = Kind::Note;
    std::string text;  // as the user reads it: the highlight marks taken out
    // For a question: the key given with the answers, or nothing for "any other key".
    std::optional<char> key;
    bool operator==(const DialogueEvent&) const = default;
};

std::string_view kindName(DialogueEvent::Kind kind);

// The message-line markup without its marks: "~" is not shown and only highlights the
// character after it, so "~<key~>" reads "<key>".
std::string withoutMarks(std::string_view markup);

class AnswerDialogue final : public EngineDialogue {
  public:
    // The key that stands for "any other key": none of the engine's questions gives it a
    // meaning of its own.
    static constexpr unsigned char kOtherKey = 13;

    explicit AnswerDialogue(std::string answers = {}) : answers_(std::move(answers)) {}

    // The events since the last call, in order.
    std::vector<DialogueEvent> takeEvents();
    // The answer to a question answered by editing a text (the far field's "R" questions): the
    // given keys up to the next "," (which is used up too) replace `defaultText`; an empty
    // answer, or none left, keeps it. Recorded as a question with the text taken.
    std::string answerText(std::string_view prompt, std::string_view defaultText);
    // How many of the given answers have been used.
    std::size_t answersUsed() const { return next_; }

    void note(std::string_view text) override;
    void show(std::string_view text, bool beep) override;
    DialogueKey askKey(std::string_view text, bool beep) override;
    DialogueKey readKey() override;
    void tone(int, int) override {}
    void drawField(std::uint8_t, FieldLook) override {}
    void redrawFields() override {}
    void highlightLabel(std::uint8_t, bool) override {}
    void bell() override {}
    void writeAtCursor(std::string_view text) override;

  private:
    DialogueKey answer(std::optional<char>& given);

    std::string answers_;
    std::size_t next_ = 0;
    std::vector<DialogueEvent> events_;
};

}  // namespace difmix::cli
