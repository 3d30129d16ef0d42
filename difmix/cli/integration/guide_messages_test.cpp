// The guide's troubleshooting section lists every message of the programs' message tables, so
// that a message added to a table without a word for the user fails here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "difmix/cases/case_record.h"
#include "difmix/cases/workspace.h"
#include "difmix/engine/guarded_power.h"
#include "difmix/nkg/nkg_model.h"
#include "difmix/nkg/run_nkg.h"
#include "difmix/ui/configuration_menu.h"
#include "difmix/ui/miscellany.h"
#include "difmix/ui/run_dispatch.h"
#include "difmix/ui/surface_discharge.h"
#include "difmix/ui/variable_help.h"
#include "difmix/vexlor/flow_category.h"

namespace difmix {
namespace {

using namespace difmix::nkg;

// The message as the user reads it, without the highlight marks, the "<key>" prompt and the
// blanks around it.
std::string asRead(std::string_view message) {
    // Marks go first, so one inside the prompt cannot hide it from the search below. "  ~Bad~
    // value <key>" becomes "  Bad value <key>", then "  Bad value ", then "Bad value".
    std::string s;
    for (char c : message)
        if (c != '~') s += c;
    // With one argument, erase drops everything from the prompt to the end, not just its five
    // characters.
    if (const auto key = s.find("<key>"); key != std::string::npos) s.erase(key);
    const auto first = s.find_first_not_of(' ');
    // An empty or all-blank message has no first character to keep, and substr would throw on
    // npos.
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Returns the guide from the heading to the end of the file. An unset variable, an unreadable file
// and a missing heading all give an empty string, which the test rejects before it searches.
std::string troubleshootingSection() {
    const char* source = std::getenv("SUITE_SOURCE_DIR");
    if (source == nullptr) return "";
    std::ifstream in(std::string(source) + "/docs/guide.md");
    std::stringstream text;
    text << in.rdbuf();
    const std::string guide = text.str();
    const auto from = guide.find("## 9. Troubleshooting");
    return from == std::string::npos ? "" : guide.substr(from);
}

TEST(GuideMessages, TroubleshootingListsEveryMessage) {
    const std::string section = troubleshootingSection();
    ASSERT_FALSE(section.empty()) << "docs/guide.md has no troubleshooting section";
    // Written out by hand: a message constant is checked only if it is named here.
    std::vector<std::string> messages = {
        std::string(kRangeInvalid),         std::string(kAccessDenied),
        std::string(kIncompleteBlocks),     std::string(kNkgPorts),
        std::string(kNkgDecayNote),         std::string(kIncompatiblePrefix),
        std::string(kExtrapolatedText),     std::string(kNoFarVelocity),
        std::string(kFarFieldMissing),      std::string(kNoReducedSpacing),
        std::string(kNotVarFileMessage),    std::string(kInvalidFileNameMessage),
        std::string(kCorruptedMessage),     std::string(kTerminateMessage),
        std::string(kInvalidLogMessage),    std::string(kOverflowMessage),
        std::string(kVexlorThreeLinesText), std::string(kVexlorScalesText),
        std::string(kOnePortOnly),          std::string(kInterpolateRefused),
        std::string(kCaseRangeError),       std::string(kNoEqnsMessage),
        std::string(kNoDestinationMessage),
    };
    for (Incompatibility r :
         {Incompatibility::NoStratification, Incompatibility::NoDensityOrCurrent,
          Incompatibility::NoProfile, Incompatibility::NegativeBuoyancy,
          Incompatibility::UnstableAmbient, Incompatibility::NoFiniteResult})
        messages.emplace_back(reasonText(r));
    // Messages with a number in them: the text up to the number.
    const std::string caution = cautionText(kMaxIterations);
    // The 5 is the length of "after", so the word itself stays. The caution must contain it: npos
    // + 5 wraps to 4, and only four characters would be compared.
    messages.push_back(caution.substr(0, caution.find("after") + 5));
    const std::string inUse = folderInUseMessage(1);
    // The cut falls before the process number, so the 1 passed above does not matter.
    messages.push_back(inUse.substr(0, inUse.find(" (process")));
    for (const std::string& m : messages) {
        const std::string read = asRead(m);
        // An empty string is found in every text, so it would pass the search unnoticed.
        ASSERT_FALSE(read.empty()) << m;
        // The match is exact, so a message broken over two lines in the guide is not found. EXPECT
        // lets the loop go on and report every absent message in one run.
        EXPECT_NE(section.find(read), std::string::npos) << "not in the guide: \"" << read << '"';
    }
}

}  // namespace
}  // namespace difmix
