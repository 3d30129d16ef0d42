// Any bytes as what a user types into DIFMIX (a 0 byte makes the next byte the scan code of an
// extended key), run in a fresh folder from start-up to the end of the keys: no crash, no hang,
// and the VAR files left behind hold whole records. The same bytes are also read as a case list
// and as a typed case number, which must name only cases that exist (or the one after the last).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "difmix/cases/case_record.h"
#include "difmix/platform/headless_backend.h"
#include "difmix/ui/case_navigation.h"
#include "difmix/ui/fill_new_file.h"
#include "difmix/ui/session.h"
#include "difmix/ui/startup.h"

using namespace difmix;

namespace {

// Ends the session as soon as the keys are used up, instead of after the long wait with which
// the headless backend catches a test that forgot a key.
class ScriptBackend : public HeadlessBackend {
  public:
    bool keyWaiting() override {
        if (keysLeft() == 0) throw OutOfKeys();
        return HeadlessBackend::keyWaiting();
    }
};

void checkCaseNumbers(std::string_view text, int count) {
    for (int n : parseCaseList(text, count))
        if (n < 1 || n > count) std::abort();
    const int typed = typedCaseNumber(text, count);
    if (typed < 1 || typed > count + 1) std::abort();
}

// The files that hold cases: the backup and every *.var file. Other files in the folder are text
// the session wrote on purpose (run destinations, udf.in, dumps), whose sizes mean nothing here.
bool holdsCases(const std::string& name) {
    return name == "oldexn.va" || (name.size() > 4 && name.ends_with(".var"));
}

void checkVarFiles(const std::filesystem::path& dir) {
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (!holdsCases(name) || !e.is_regular_file()) continue;
        if (e.file_size() % kRecordSize != 0) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkCaseNumbers(text, size > 0 ? data[0] % 40 : 0);

    char tmpl[] = "/tmp/difmix-fuzz-XXXXXX";
    if (::mkdtemp(tmpl) == nullptr) return 0;
    const std::filesystem::path dir(tmpl);
    {
        ScriptBackend backend;
        backend.pushChar('x');  // past the welcome screen
        for (std::size_t i = 0; i < size; ++i) {
            if (data[i] == 0 && i + 1 < size)
                backend.pushExtended(data[++i]);
            else
                backend.pushKey(charKey(data[i]));
        }
        Session session(backend, dir);
        try {
            runDifmix(session);
        } catch (const HeadlessBackend::OutOfKeys&) {
            // The keys ended in the middle of the session.
        }
    }
    checkVarFiles(dir);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return 0;
}
