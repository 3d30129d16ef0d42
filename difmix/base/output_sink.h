// The output destination as the models see it: a line-oriented text output. The screen
// writer, the append-to-file destination, the printer spooler and a string in tests all
// implement it; a model never knows which one it writes to.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace difmix {

class OutputSink {
  public:
    virtual ~OutputSink() = default;
    // Text without a line end (a form feed for the printer, say).
    virtual void write(std::string_view text) = 0;
    // One line of text followed by a line end.
    virtual void line(std::string_view text) {
        write(text);
        write("\n");
    }
    // Whether this is the screen: a few model texts differ (the scroll step, screen-only lines).
    virtual bool isScreen() const { return false; }
    // Whether everything written is thrown away: a model may then skip formatting its tables
    // (it still computes and reports everything else).
    virtual bool discards() const { return false; }
};

// Collects everything written, for tests and for headless runs that print at the end.
class StringSink final : public OutputSink {
  public:
    void write(std::string_view text) override { text_.append(text); }
    const std::string& text() const { return text_; }
    std::string take() { return std::exchange(text_, {}); }

  private:
    std::string text_;
};

// Keeps nothing: for runs whose results are wanted as numbers, not as text.
class DiscardSink final : public OutputSink {
  public:
    void write(std::string_view) override {}
    void line(std::string_view) override {}
    bool discards() const override { return true; }
};

}  // namespace difmix
