// The ncursesw terminal backend.
#define NCURSES_WIDECHAR 1
#include "difmix/platform/terminal_backend.h"

#include <curses.h>
#include <langinfo.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <string_view>
#include <thread>

#include "difmix/platform/cp437.h"
#include "difmix/platform/fatal.h"

namespace difmix {

namespace {

// Whether curses owns the terminal. Global because the signal handlers and the
// fatal exit must be able to give the terminal back from anywhere.
std::atomic<bool> gActive{false};

// PC colour numbers (blue = 1, red = 4) to curses ones (red = 1, blue = 4).
constexpr short kPcToCurses[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                  COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

constexpr auto kRingGap = std::chrono::milliseconds(150);  // beeps closer than this merge

// Every signal whose default action ends the process: the terminal must come back from each.
constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
                                  SIGFPE,  SIGSEGV, SIGPIPE,   SIGALRM, SIGTERM, SIGUSR1, SIGUSR2,
                                  SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS};
constexpr std::size_t kEndingCount = std::size(kEndingSignals);

// What a signal handler needs to give the terminal back: the terminal's modes from before
// curses, the control strings that leave the program's screen, and each signal's action from
// before (the default, or a sanitizer's report) to end with. Filled in before the handlers can
// use it and only read by them, because endwin() and most of curses may not be called there.
struct SignalRestore {
    termios modes{};
    bool haveModes = false;
    char bytes[256] = {};
    std::size_t length = 0;
    struct sigaction previous[kEndingCount] = {};
};
SignalRestore gRestore;

void appendControl(const char* capability) {
    const char* s = tigetstr(capability);
    if (s == nullptr || s == reinterpret_cast<char*>(-1)) return;
    const std::size_t n = std::strlen(s);
    if (gRestore.length + n > sizeof gRestore.bytes) return;
    std::memcpy(gRestore.bytes + gRestore.length, s, n);
    gRestore.length += n;
}

// Only async-signal-safe calls: write, tcsetattr, sigaction, raise.
extern "C" void onEndingSignal(int sig) {
    if (gActive.exchange(false)) {
        for (std::size_t done = 0; done < gRestore.length;) {
            const ssize_t n = ::write(STDOUT_FILENO, gRestore.bytes + done, gRestore.length - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        if (gRestore.haveModes) ::tcsetattr(STDOUT_FILENO, TCSANOW, &gRestore.modes);
    }
    // End as the signal would have ended the program: it stays blocked until the handler
    // returns, and is then delivered with the action it had before.
    for (std::size_t i = 0; i < kEndingCount; ++i)
        if (kEndingSignals[i] == sig) ::sigaction(sig, &gRestore.previous[i], nullptr);
    ::raise(sig);
}

// Catches the ending signals, except those the program was started to ignore (nohup).
void catchEndingSignals() {
    for (std::size_t i = 0; i < kEndingCount; ++i) {
        struct sigaction old {};
        if (::sigaction(kEndingSignals[i], nullptr, &old) != 0 || old.sa_handler == SIG_IGN)
            continue;
        gRestore.previous[i] = old;
        struct sigaction act {};
        act.sa_handler = &onEndingSignal;
        sigemptyset(&act.sa_mask);
        ::sigaction(kEndingSignals[i], &act, nullptr);
    }
}

void restoreAtExit() {
    TerminalBackend::restoreTerminal();
}

bool utf8Locale() {
    const char* cs = nl_langinfo(CODESET);
    return cs != nullptr && std::strcmp(cs, "UTF-8") == 0;
}

std::int64_t monotonicMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Starts curses on the terminal; false, with the message in `error`, when it cannot be used.
bool startCurses(std::string& error) {
    if (newterm(nullptr, stdout, stdin) == nullptr) {
        error = "cannot use this terminal (is TERM set?)";
        return false;
    }
    // The sheet is drawn by placing the cursor; a terminal that cannot (TERM=dumb) would show
    // a scrolling stream while the keys still edit the case unseen.
    if (const char* cup = tigetstr("cup"); cup == nullptr || cup == reinterpret_cast<char*>(-1)) {
        endwin();
        error = "cannot use this terminal: it cannot place the cursor (TERM is dumb?)";
        return false;
    }
    return true;
}

void setKeyModes() {
    raw();  // ^C, ^Q, ^S, ^Z as keys
    noecho();
    nonl();  // Enter as 13, ^J as 10
    // Keys arrive as the bytes the terminal sends, for the KeyDecoder: curses' keypad mode
    // knows only the sequences of the terminal TERM names, which is often not the one in use.
    keypad(stdscr, FALSE);
    intrflush(stdscr, FALSE);
    scrollok(stdscr, FALSE);
}

}  // namespace

void TerminalBackend::restoreTerminal() {
    if (gActive.exchange(false)) {
        endwin();
        std::fflush(stdout);
    }
}

std::unique_ptr<TerminalBackend> TerminalBackend::open(std::string& error) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        error = "needs a terminal";
        return nullptr;
    }
    std::setlocale(LC_ALL, "");
    // Box and arrow characters need a UTF-8 terminal; most are, even when the
    // locale does not say so.
    if (!utf8Locale()) std::setlocale(LC_CTYPE, "C.UTF-8");

    gRestore.haveModes = ::tcgetattr(STDOUT_FILENO, &gRestore.modes) == 0;
    // Before curses, so that its own handlers (which call endwin) are not installed over the
    // default actions we end with.
    catchEndingSignals();
    if (!startCurses(error)) return nullptr;
    // What endwin() sends: plain colours, the cursor shown, the keypad and the screen left.
    for (const char* capability : {"sgr0", "cnorm", "rmkx", "rmcup"}) appendControl(capability);
    gActive = true;
    std::unique_ptr<TerminalBackend> t(new TerminalBackend());
    setFatalCleanup(&restoreAtExit);
    std::atexit(&restoreAtExit);

    setKeyModes();

    const char* q = std::getenv("DIFMIX_QUIET");
    t->quiet_ = q != nullptr && std::string_view(q) == "1";

    t->colour_ = has_colors();
    if (t->colour_) {
        start_color();
        t->colours16_ = COLORS >= 16 && COLOR_PAIRS >= 16 * 8 + 1;
        const int fgs = t->colours16_ ? 16 : 8;
        // Pair 0 cannot be changed; use 1.. when there is room, else 0.. (black on
        // black is then drawn invisible, which looks the same).
        t->pairBase_ = COLOR_PAIRS >= fgs * 8 + 1 ? 1 : 0;
        for (int bg = 0; bg < 8; ++bg)
            for (int fg = 0; fg < fgs; ++fg) {
                const int pair = t->pairBase_ + bg * fgs + fg;
                if (pair == 0) continue;
                const short cfg = static_cast<short>(kPcToCurses[fg & 7] + (fg >= 8 ? 8 : 0));
                init_pair(static_cast<short>(pair), cfg, kPcToCurses[bg]);
            }
    }
    return t;
}

TerminalBackend::~TerminalBackend() {
    restoreTerminal();
    setFatalCleanup(nullptr);
}

bool TerminalBackend::tooSmall() const {
    return LINES < kScreenRows || COLS < kScreenCols;
}

void TerminalBackend::drawTooSmallNotice() {
    // Drawn once per size: the program polls the keyboard every millisecond.
    if (noticeCols_ == COLS && noticeRows_ == LINES) return;
    noticeCols_ = COLS;
    noticeRows_ = LINES;
    erase();
    const std::string size = std::to_string(COLS) + " x " + std::to_string(LINES);
    mvaddstr(0, 0, "DIFMIX needs a terminal of at least 80 x 25 characters.");
    mvaddstr(1, 0, ("This one is " + size + ": please make it larger.").c_str());
    curs_set(0);
    wrefresh(stdscr);
    fullRedraw_ = true;
}

void TerminalBackend::render(const TextScreen& screen) {
    if (!gActive) return;
    if (tooSmall()) {
        drawTooSmallNotice();
        return;
    }
    noticeCols_ = noticeRows_ = 0;
    const ScreenImage image = screen.save();
    const bool same = !fullRedraw_ && shown_ && *shown_ == image &&
                      shownCol_ == screen.cursorCol() && shownRow_ == screen.cursorRow() &&
                      shownCursor_ == screen.cursorVisible();
    if (same) return;
    if (fullRedraw_) {
        clearok(stdscr, TRUE);
        erase();
    }
    const int fgs = colours16_ ? 16 : 8;
    for (int r = 1; r <= kScreenRows; ++r)
        for (int c = 1; c <= kScreenCols; ++c) {
            const std::size_t i = static_cast<std::size_t>((r - 1) * kScreenCols + (c - 1));
            const ScreenCell& cell = image.cells[i];
            if (!fullRedraw_ && shown_ && shown_->cells[i] == cell) continue;
            const int fg = attrForeground(cell.attr);
            const int bg = attrBackground(cell.attr);
            attr_t a = attrBlink(cell.attr) ? A_BLINK : A_NORMAL;
            short pair = 0;
            if (colour_) {
                const int f = colours16_ ? fg : (fg & 7);
                if (!colours16_ && fg >= 8) a |= A_BOLD;
                pair = static_cast<short>(pairBase_ + bg * fgs + f);
                if (pair == 0 && fg == 0) a |= A_INVIS;
            } else {
                if (bg != 0) a |= A_REVERSE;
                if (fg >= 8) a |= A_BOLD;
            }
            wchar_t wc[2] = {static_cast<wchar_t>(cp437ToUnicode(cell.ch)), 0};
            cchar_t cc;
            setcchar(&cc, wc, a, pair, nullptr);
            mvadd_wch(r - 1, c - 1, &cc);  // the bottom-right cell reports ERR but is drawn
        }
    shown_ = image;
    shownCol_ = screen.cursorCol();
    shownRow_ = screen.cursorRow();
    shownCursor_ = screen.cursorVisible();
    curs_set(shownCursor_ ? 1 : 0);
    move(shownRow_ - 1, shownCol_ - 1);
    wrefresh(stdscr);
    fullRedraw_ = false;
}

std::optional<Key> TerminalBackend::pollKey(int timeoutMs) {
    // Bytes are read one by one and decoded by the KeyDecoder: curses' own wide-character read
    // swallows every later key after a byte that starts no character.
    for (;;) {
        if (std::optional<Key> key = decoder_.next(monotonicMs())) {
            if (tooSmall()) continue;  // keys typed blind are dropped
            return key;
        }
        // Bytes of an unfinished key: wait no longer than the decoder's patience.
        const std::optional<std::int64_t> pending = decoder_.waitMs(monotonicMs());
        int wait = timeoutMs;
        if (pending && (wait < 0 || *pending < wait)) wait = static_cast<int>(*pending);
        timeout(wait);
        errno = 0;
        const int c = wgetch(stdscr);
        if (c == ERR) {
            if (pending) continue;                    // the unfinished key is decided now
            if (timeoutMs >= 0) return std::nullopt;  // nothing within the time
            if (errno == EINTR) continue;
            // A blocking read that fails: the terminal has gone.
            fatalExit("cannot read the keyboard");
        }
        if (c == KEY_RESIZE) {
            fullRedraw_ = true;
            wrefresh(stdscr);
            Backend::refresh();
            continue;
        }
        if (c >= 0 && c <= 0xFF) decoder_.feed(static_cast<unsigned char>(c), monotonicMs());
    }
}

bool TerminalBackend::keyWaiting() {
    Backend::refresh();
    if (pending_) return true;
    pending_ = pollKey(0);  // a look, no wait: a run asks once per step
    return pending_.has_value();
}

Key TerminalBackend::readKey() {
    Backend::refresh();
    if (pending_) {
        const Key k = *pending_;
        pending_.reset();
        return k;
    }
    std::optional<Key> k;
    while (!k) k = pollKey(-1);
    return *k;
}

TimeOfDay TerminalBackend::timeOfDay() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm tm{};
    localtime_r(&ts.tv_sec, &tm);
    return TimeOfDay{tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ts.tv_nsec / 10'000'000)};
}

Date TerminalBackend::date() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return Date{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_wday};
}

void TerminalBackend::delay(int ms) {
    Backend::refresh();
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// On a terminal a message's pause and the wait at rest are the same blocking read.
bool TerminalBackend::pauseForKey(int ms) {
    return waitForKey(ms);
}

// The terminal read blocks in poll(2) for up to `ms` (less while the bytes of an unfinished key
// such as a lone Esc wait for the rest of their sequence), so an idle sheet sleeps.
bool TerminalBackend::waitForKey(int ms) {
    Backend::refresh();
    if (!pending_) pending_ = pollKey(std::max(ms, 0));
    return pending_.has_value();
}

void TerminalBackend::ring() {
    if (quiet_ || !gActive) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - lastRing_ < kRingGap) return;
    lastRing_ = now;
    ::beep();  // the terminal bell
}

// A terminal has no speaker of its own: every tone becomes the bell.
void TerminalBackend::tone(int, int) {
    ring();
}

void TerminalBackend::bell() {
    ring();
}

}  // namespace difmix
