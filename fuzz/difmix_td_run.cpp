// Any bytes as a stored case, derived as the sheet shows it and run through TD with the far
// field: the run must end (the step limit, the row limit), print no number that is not one,
// and never crash.
#include <cstdint>
#include <cstring>
#include <string>

#include "difmix/base/recording_run_screen_test_support.h"
#include "difmix/cli/answer_dialogue.h"
#include "difmix/cli/case_view.h"
#include "difmix/td/td_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace difmix;
    RecordBytes record{};
    std::memcpy(record.data(), data, std::min(size, record.size()));
    CellTable table;
    table.build();
    cli::AnswerDialogue dialogue;
    Engine engine(table, dialogue);
    Config config;
    if (cli::loadAndDerive(record, table, config, engine, kPdep) != RecordStatus::Ok) return 0;
    if (!tdCellsComplete(table)) return 0;
    StringSink out;
    RecordingRunScreen screen;
    NoInterruptions control;
    RunIo io{out, dialogue, screen, control};
    runTd(table, config, io);
    const std::string& text = out.text();
    if (text.find("nan") != std::string::npos || text.find("inf") != std::string::npos)
        __builtin_trap();
    return 0;
}
