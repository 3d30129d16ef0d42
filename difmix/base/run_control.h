// Whether the person at the keyboard wants a running model to stop. A model asks once per
// step; it never reads keys itself. The sheet answers from the keyboard, a headless run from
// its script (or never), a test from a counter.
#pragma once

namespace difmix {

class RunControl {
  public:
    virtual ~RunControl() = default;
    // True once for every key pressed since the last call; the key is consumed. The model then
    // asks its quit question through its message side.
    virtual bool keyPressed() = 0;
};

// A run nobody interrupts.
class NoInterruptions final : public RunControl {
  public:
    bool keyPressed() override { return false; }
};

}  // namespace difmix
