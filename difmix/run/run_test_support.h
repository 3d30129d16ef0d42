// The realistic cases of the run tests as the sheet shows them: typed, then derived by the
// engine as show case derives a case it loads.
#pragma once

#include "difmix/engine/engine.h"
#include "difmix/engine/recording_dialogue_test_support.h"
#include "difmix/engine/show_case.h"
#include "difmix/run/realistic_cases_test_support.h"

namespace difmix {

inline void derive(TypedCase& c) {
    RecordingDialogue dialogue;
    Engine engine(c.cells, dialogue);
    deriveShownCase(engine, kPdep, 0);
}

inline std::vector<TypedCase> derivedRealisticCases() {
    std::vector<TypedCase> cases = realisticCases();
    for (TypedCase& c : cases) derive(c);
    return cases;
}

}  // namespace difmix
