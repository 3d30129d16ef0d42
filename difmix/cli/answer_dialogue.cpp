// Answers from a key string, and the record of what the engine said.
#include "difmix/cli/answer_dialogue.h"

#include <utility>

namespace difmix::cli {

std::string_view kindName(DialogueEvent::Kind kind) {
    switch (kind) {
        case DialogueEvent::Kind::Note:
            return "note";
        case DialogueEvent::Kind::Message:
            return "message";
        case DialogueEvent::Kind::Question:
            return "question";
    }
    // Reached only by a value that is none of the enumerators.
    return "note";
}

std::string withoutMarks(std::string_view markup) {
    std::string plain;
    plain.reserve(markup.size());
    for (std::size_t i = 0; i < markup.size(); ++i) {
        // The character after a mark is added without being looked at, so "~~" gives one "~" and
        // does not start a second mark.
        if (markup[i] == '~') {
            if (++i == markup.size()) break;  // a mark with nothing after it shows nothing
        }
        plain += markup[i];
    }
    return plain;
}

std::vector<DialogueEvent> AnswerDialogue::takeEvents() {
    // The exchange leaves an empty list behind, so no event is handed out twice.
    return std::exchange(events_, {});
}

void AnswerDialogue::note(std::string_view text) {
    events_.push_back({DialogueEvent::Kind::Note, withoutMarks(text), std::nullopt});
}

void AnswerDialogue::show(std::string_view text, bool) {
    events_.push_back({DialogueEvent::Kind::Message, withoutMarks(text), std::nullopt});
}

void AnswerDialogue::writeAtCursor(std::string_view text) {
    // Unlike the other texts this one is kept as it comes, so a "~" in it stays.
    events_.push_back({DialogueEvent::Kind::Message, std::string(text), std::nullopt});
}

DialogueKey AnswerDialogue::askKey(std::string_view text, bool) {
    DialogueEvent event{DialogueEvent::Kind::Question, withoutMarks(text), std::nullopt};
    // The key has to be filled in before the event is moved into the list.
    const DialogueKey key = answer(event.key);
    events_.push_back(std::move(event));
    return key;
}

DialogueKey AnswerDialogue::readKey() {
    // A key read without a new question answers the one on the message line.
    std::optional<char> given;
    // The key is used up but no event is added, and the question recorded earlier keeps the key it
    // had.
    return answer(given);
}

// With the answers "12,,C" a first call gives "12", a second finds nothing before its comma and
// gives the default, and a following askKey gets 'C'. Single keys and texts share one position, so
// answers must be given in the order the questions come.
std::string AnswerDialogue::answerText(std::string_view prompt, std::string_view defaultText) {
    std::string text;
    if (next_ < answers_.size()) {
        const std::size_t comma = answers_.find(',', next_);
        const std::size_t end = comma == std::string::npos ? answers_.size() : comma;
        text = answers_.substr(next_, end - next_);
        next_ = comma == std::string::npos ? answers_.size() : comma + 1;
    }
    if (text.empty()) text = std::string(defaultText);
    events_.push_back({DialogueEvent::Kind::Question, withoutMarks(prompt) + text, std::nullopt});
    return text;
}

DialogueKey AnswerDialogue::answer(std::optional<char>& given) {
    if (next_ < answers_.size()) {
        const char c = answers_[next_++];
        given = c;
        // The cast keeps bytes above 127 positive where char is signed.
        return {static_cast<unsigned char>(c), 0};
    }
    // Nothing is counted as used here. The empty `given` is what tells a default answer from a
    // given character 13.
    given.reset();
    return {kOtherKey, 0};
}

}  // namespace difmix::cli
