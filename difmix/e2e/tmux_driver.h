// Runs the real difmix inside a private tmux server, so that end-to-end tests
// can type keys into a real terminal and read what it shows. The program works
// in a folder of the test's choosing; its exit status and process id are kept
// in a second, private folder so that the working folder holds only what
// difmix itself writes.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "testing/temp_dir.h"

namespace difmix::e2e {

namespace fs = std::filesystem;

using suite::readFileBytes;
inline std::string readFile(const fs::path& p) {
    return readFileBytes(p);
}

inline std::string shellQuote(std::string_view s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

// A fresh folder under the system's temporary folder, removed afterwards.
class ScratchDir : public suite::TempDir {
  public:
    explicit ScratchDir(std::string_view tag) : TempDir("difmix-e2e-" + std::string(tag)) {}
};

class TmuxDifmix {
  public:
    static constexpr auto kTimeout = std::chrono::seconds(15);

    struct Options {
        int cols = 80;
        int rows = 25;
        bool quiet = true;      // DIFMIX_QUIET=1
        std::string term = "";  // TERM for difmix; empty: tmux's own
    };

    explicit TmuxDifmix(const fs::path& workDir) : TmuxDifmix(workDir, Options{}) {}
    TmuxDifmix(const fs::path& workDir, const Options& options) : control_("ctl") {
        std::string quiet = options.quiet ? "DIFMIX_QUIET=1" : "DIFMIX_QUIET=";
        if (!options.term.empty()) quiet += " TERM=" + options.term;
        std::random_device rd;
        socket_ = "difmix-e2e-" + std::to_string(rd());
        const fs::path script = control_.path() / "run.sh";
        std::ofstream(script) << "cd " << shellQuote(workDir.string()) << " || exit 1\n"
                              << "sh -c 'echo $$ > \"$0/pid\"; exec env LANG=C.UTF-8 "
                                 "LC_ALL=C.UTF-8 "
                              << quiet << " \"$1\"' " << shellQuote(control_.path().string()) << " "
                              << shellQuote(DIFMIX_EXE) << "\n"
                              << "echo $? > " << shellQuote((control_.path() / "st").string())
                              << " && mv " << shellQuote((control_.path() / "st").string()) << " "
                              << shellQuote((control_.path() / "status").string()) << "\n"
                              << "sleep 600\n";
        run("-f /dev/null new-session -d -s t -x " + std::to_string(options.cols) + " -y " +
            std::to_string(options.rows) + " " + shellQuote("sh " + shellQuote(script.string())));
    }
    ~TmuxDifmix() { run("kill-server"); }
    TmuxDifmix(const TmuxDifmix&) = delete;
    TmuxDifmix& operator=(const TmuxDifmix&) = delete;

    // What the terminal shows, one line per row.
    std::string screen() const { return output("capture-pane -p -t t"); }
    // Row n (1-based) of what the terminal shows; empty when there is no such row.
    std::string row(int n) const {
        const std::string all = screen();
        std::size_t start = 0;
        for (int r = 1; r < n; ++r) {
            start = all.find('\n', start);
            if (start == std::string::npos) return "";
            ++start;
        }
        return all.substr(start, all.find('\n', start) - start);
    }
    // The same with the colour and attribute escape sequences.
    std::string screenWithColours() const { return output("capture-pane -p -e -t t"); }
    // Waits until the screen shows `text`.
    bool waitFor(std::string_view text) const {
        return poll([&] { return screen().find(text) != std::string::npos; });
    }
    // tmux key names ("Escape", "C-c") or, with literal, plain text.
    void send(std::string_view keys, bool literal = false) const {
        run(std::string("send-keys -t t ") + (literal ? "-l " : "") + shellQuote(keys));
    }
    // Several keys by their tmux names in one go ("5", "Enter", "C-x", "BSpace").
    void sendKeys(const std::vector<std::string>& names) const {
        std::string args = "send-keys -t t";
        for (const std::string& n : names) args += " " + shellQuote(n);
        run(args);
    }
    // Raw bytes as the terminal would send them, written in hex ("e2 41").
    void sendBytes(std::string_view hexBytes) const {
        run("send-keys -t t -H " + std::string(hexBytes));
    }
    void resize(int cols, int rows) const {
        run("resize-window -t t -x " + std::to_string(cols) + " -y " + std::to_string(rows));
    }
    bool alternateScreenOn() const { return flag("alternate_on"); }
    // The settings of the window's terminal as `stty -a` words ("echo", "-icanon", ...).
    std::vector<std::string> terminalModes() const {
        std::string tty = output("display-message -p -t t '#{pane_tty}'");
        while (!tty.empty() && (tty.back() == '\n' || tty.back() == ' ')) tty.pop_back();
        std::string out;
        if (FILE* p = ::popen(("stty -a -F " + shellQuote(tty) + " 2>/dev/null").c_str(), "r")) {
            std::array<char, 4096> buf{};
            std::size_t n = 0;
            while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
            ::pclose(p);
        }
        std::vector<std::string> words;
        std::istringstream in(out);
        for (std::string w; in >> w;) words.push_back(w);
        return words;
    }
    // Whether the terminal bell rang in the window.
    bool bellRang() const { return flag("window_bell_flag"); }
    std::optional<pid_t> pid() const {
        std::optional<pid_t> found;
        poll([&] {
            const std::string s = readFile(control_.path() / "pid");
            if (s.empty()) return false;
            found = static_cast<pid_t>(std::stol(s));
            return true;
        });
        return found;
    }
    // The exit status of difmix once it has ended.
    std::optional<int> waitExit() const {
        std::optional<int> status;
        poll([&] {
            const std::string s = readFile(control_.path() / "status");
            if (s.empty()) return false;
            status = std::stoi(s);
            return true;
        });
        return status;
    }

  private:
    bool flag(std::string_view name) const {
        return output("display-message -p -t t '#{" + std::string(name) + "}'").starts_with("1");
    }
    template <class Pred>
    static bool poll(Pred pred) {
        const auto end = std::chrono::steady_clock::now() + kTimeout;
        while (std::chrono::steady_clock::now() < end) {
            if (pred()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return pred();
    }
    std::string command(const std::string& args) const { return "tmux -L " + socket_ + " " + args; }
    void run(const std::string& args) const {
        const std::string cmd = command(args) + " >/dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0 && args != "kill-server")
            ADD_FAILURE() << "failed: " << cmd;
    }
    std::string output(const std::string& args) const {
        std::string out;
        FILE* p = ::popen((command(args) + " 2>/dev/null").c_str(), "r");
        if (p == nullptr) return out;
        std::array<char, 4096> buf{};
        std::size_t n = 0;
        while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
        ::pclose(p);
        return out;
    }

    ScratchDir control_;
    std::string socket_;
};

}  // namespace difmix::e2e
