// The study report in a real browser: headless Chromium prints it to PDF (a page for the title
// block and at least one per case, since each case starts a page) and draws it as a PNG that
// is not blank. Skipped, with the reason, where Chromium is not installed or cannot start.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "difmix/cli/cli_test_support.h"
#include "difmix/run/realistic_cases_test_support.h"

namespace difmix::cli {
namespace {

namespace fs = std::filesystem;

std::string quotedArg(const std::string& s) {
    return "'" + s + "'";
}

// Runs a shell command line with a time limit; its exit status (124 when it timed out).
int shell(const std::string& command) {
    const int status = std::system(("timeout 120 " + command).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string chromium() {
    for (const char* name : {"chromium", "chromium-browser"}) {
        for (const char* dir : {"/usr/bin", "/usr/local/bin"}) {
            const fs::path p = fs::path(dir) / name;
            if (::access(p.c_str(), X_OK) == 0) return p.string();
        }
    }
    return {};
}

// Chromium as a test starts it: no network, no first-run work, a profile of its own; without
// the sandbox only as root, where Chromium refuses to start with it.
std::string browserCommand(const std::string& exe, const fs::path& profile) {
    std::string c = exe +
                    " --headless --disable-gpu --disable-quic --no-first-run"
                    " --disable-background-networking --disable-component-update --disable-sync"
                    " --user-data-dir=" +
                    quotedArg(profile.string());
    if (::geteuid() == 0) c += " --no-sandbox";
    return c;
}

TEST(ReportBrowser, PrintsAPagePerCaseAndDrawsAPicture) {
    const std::string exe = chromium();
    if (exe.empty()) GTEST_SKIP() << "Chromium is not installed (scripts/install-deps --tests)";
    testing::ScratchDir dir;
    std::string bytes;
    for (difmix::TypedCase& c : realisticCases()) {
        const RecordBytes r = encodeCase(c.cells, c.config, PreviousValues{});
        bytes.append(r.begin(), r.end());
    }
    testing::writeBytes(dir.path() / "kqzstuff.var", bytes);
    const auto made = testing::runCli(dir.path(), {"report", "--model", "td,nkg", "-o", "r.html"});
    ASSERT_EQ(made.status, kSuccessExit) << made.err;

    const fs::path html = dir.path() / "r.html", pdf = dir.path() / "r.pdf",
                   png = dir.path() / "r.png";
    const std::string browser = browserCommand(exe, dir.path() / "profile");
    const std::string url = quotedArg("file://" + html.string());
    const std::string quiet = " >" + quotedArg((dir.path() / "browser.log").string()) + " 2>&1";
    if (shell(browser + " --version" + quiet) != 0)
        GTEST_SKIP() << "Chromium cannot start here: "
                     << testing::readBytes(dir.path() / "browser.log");
    ASSERT_EQ(shell(browser + " --no-pdf-header-footer --print-to-pdf=" + quotedArg(pdf.string()) +
                    " " + url + quiet),
              0)
        << testing::readBytes(dir.path() / "browser.log");
    ASSERT_EQ(shell(browser + " --window-size=1100,1600 --screenshot=" + quotedArg(png.string()) +
                    " " + url + quiet),
              0)
        << testing::readBytes(dir.path() / "browser.log");

    const char* source = std::getenv("SUITE_SOURCE_DIR");
    const std::string check = std::string(source ? source : ".") + "/scripts/check-report render " +
                              quotedArg(pdf.string()) + " " + quotedArg(png.string()) + " 3";
    EXPECT_EQ(shell(check), 0);
}

}  // namespace
}  // namespace difmix::cli
