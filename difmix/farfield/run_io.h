// Where a model run writes and whom it asks: the output destination, the message line, the
// screen besides the destination and the keyboard check. TD, NKG and the far field that ends
// both take the same four; the sheet fills them from its console, a headless run from a string
// and scripted answers.
#pragma once

#include "difmix/base/output_sink.h"
#include "difmix/base/run_control.h"
#include "difmix/base/run_screen.h"
#include "difmix/engine/engine_dialogue.h"

namespace difmix {

struct RunIo {
    OutputSink& out;
    MessageSide& messages;
    RunScreen& screen;
    RunControl& control;  // polled once per step by a model that has steps
};

}  // namespace difmix
