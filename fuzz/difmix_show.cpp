// Any bytes as a VAR file, listed by `difmix show`. The first byte picks the form and the
// answers to the equations' questions; the rest is the file. Every outcome must be status 0
// or 2, the text and CSV forms plain ASCII, the JSON well-formed UTF-8 without control
// characters but the line ends.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "difmix/cli/command_line.h"

namespace {

const std::filesystem::path& folder() {
    static const std::filesystem::path dir = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "difmix_show_XXXXXX").string();
        if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
        return std::filesystem::path(tmpl);
    }();
    return dir;
}

void mustBeAscii(const std::string& s) {
    for (char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (u != '\n' && (u < 0x20 || u >= 0x7F)) std::abort();
    }
}

// Well-formed UTF-8 (no overlong forms, no surrogates) with no control character but '\n'.
void mustBeUtf8Text(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            if (c != '\n' && (c < 0x20 || c == 0x7F)) std::abort();
            ++i;
            continue;
        }
        const std::size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
        if (n == 0 || c > 0xF4 || i + n > s.size()) std::abort();
        char32_t cp = c & (0x7F >> n);
        for (std::size_t k = 1; k < n; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            if ((b & 0xC0) != 0x80) std::abort();
            cp = (cp << 6) | (b & 0x3F);
        }
        const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) std::abort();
        i += n;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t choice = data[0];
    {
        std::ofstream f(folder() / "kqzstuff.var", std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    static constexpr std::string_view kFormats[] = {"text", "json", "csv"};
    static constexpr std::string_view kAnswers[] = {"", "AC", "ca", "x"};
    const std::vector<std::string_view> args{"show", "--format", kFormats[choice % 3], "--answers",
                                             kAnswers[(choice / 3) % 4]};
    std::ostringstream out, err;
    difmix::cli::CommandIo io{folder(), out, err};
    const int status = difmix::cli::runCommandLine(args, io);
    if (status != 0 && status != 2) std::abort();
    if (status == 2 && err.str().empty()) std::abort();
    if (kFormats[choice % 3] == "json")
        mustBeUtf8Text(out.str());
    else
        mustBeAscii(out.str());
    return 0;
}
