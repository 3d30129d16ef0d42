// The figure files when the system fails them: a full disk or a file size limit while the
// figure library writes (every write is checked and nothing is renamed into place), a fatal
// signal while a figure is drawn (its temporary file is removed first), and a figure module
// that is not there; and a PNG figure as a PNG reader sees it.
#include "difmix/plot/figure_book.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "difmix/plot/figure_module.h"
#include "difmix/plot/temporary_cleanup.h"
#include "testing/temp_dir.h"

namespace difmix::plot {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// A small case: a rising path with an event, a profile and a far field.
CaseSeries smallCase(int number) {
    CaseSeries s;
    s.number = number;
    s.title = "small case";
    s.portDepth = 20;
    s.bottomDepth = 21;
    for (int i = 0; i <= 20; ++i)
        s.path.push_back({i, 0.5 * i, 20 - 0.4 * i, 0.1 + 0.05 * i, 1 + 2.0 * i});
    s.events.push_back({EventKind::Trap, 15});
    s.trapDepth = 14;
    s.profile = {{0, 24}, {10, 25}, {30, 26}};
    s.farField = {{100, 50, 48}, {200, 80, 70}};
    s.farFieldStart = 10;
    return s;
}

std::set<std::string> filesIn(const fs::path& dir) {
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}

// Writes accepted before the disk is full, shared by the stand-in writers below.
constexpr std::size_t kRoom = 3000;

ssize_t fullAfterRoom(int fd, const void* data, std::size_t size) {
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    if (at >= static_cast<off_t>(kRoom)) {
        errno = ENOSPC;
        return -1;
    }
    return ::write(fd, data, std::min(size, kRoom - static_cast<std::size_t>(at)));
}

ssize_t terminatedWhileWriting(int fd, const void* data, std::size_t size) {
    const ssize_t n = ::write(fd, data, size);
    ::raise(SIGTERM);
    return n;
}

std::unique_ptr<FigureBook> openBook(const fs::path& file, CheckedFile::Writer writer = nullptr,
                                     bool numbered = true) {
    FigureRequest request;
    request.file = file;
    request.shown = file.filename();
    request.numbered = numbered;
    request.writer = writer;
    auto opened = FigureBook::open(request);
    if (auto* message = std::get_if<std::string>(&opened)) ADD_FAILURE() << *message;
    return std::get<std::unique_ptr<FigureBook>>(std::move(opened));
}

TEST(FigureBook, AFullDiskIsReportedWithItsReasonAndLeavesNoFile) {
    // The per-case files fail on a write; the PDF on a write of a later page or on its end.
    struct Case {
        const char* file;
        const char* shown;
    };
    for (const Case& c :
         {Case{"fig.svg", "fig-1.svg"}, Case{"fig.png", "fig-1.png"}, Case{"fig.pdf", "fig.pdf"}}) {
        suite::TempDir dir("difmix_figures");
        std::unique_ptr<FigureBook> book = openBook(dir / c.file, fullAfterRoom);
        // The message is the program's one line: no library prints its own.
        ::testing::internal::CaptureStderr();
        std::optional<std::string> error = book->add(smallCase(1));
        if (!error) error = book->add(smallCase(2));
        if (!error) error = book->close();
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << c.file;
        ASSERT_TRUE(error.has_value()) << c.file;
        EXPECT_EQ(*error, std::string("cannot write ") + c.shown + ": No space left on device");
        book.reset();
        EXPECT_EQ(filesIn(dir.path()), std::set<std::string>{}) << c.file;
    }
}

TEST(FigureBook, OneCaseGoesToTheNamedFileAndAFolderInTheWayGivesItsReason) {
    suite::TempDir dir("difmix_figures");
    std::unique_ptr<FigureBook> book = openBook(dir / "%s%n.svg", nullptr, false);
    EXPECT_EQ(book->add(smallCase(4)), std::nullopt);
    EXPECT_EQ(filesIn(dir.path()), std::set<std::string>{"%s%n.svg"});
    EXPECT_THAT(suite::readFileBytes(dir / "%s%n.svg"), HasSubstr("</svg>"));

    fs::create_directory(dir / "d-2.png");
    book = openBook(dir / "d.png");
    EXPECT_EQ(book->add(smallCase(2)), "cannot write d-2.png: Is a directory");
    EXPECT_EQ(filesIn(dir.path()), (std::set<std::string>{"%s%n.svg", "d-2.png"}));
}

// A folder where the one file of a run (a PDF, or the figure of a single case) would go is
// found when the book opens, before any case runs, not after the last.
TEST(FigureBook, AFolderInTheWayOfTheOneFileIsFoundBeforeAnyCase) {
    for (const char* name : {"run.pdf", "one.svg"}) {
        suite::TempDir dir("difmix_figures");
        fs::create_directory(dir / name);
        FigureRequest request;
        request.file = dir / name;
        request.shown = name;
        request.numbered = false;
        auto opened = FigureBook::open(request);
        ASSERT_TRUE(std::holds_alternative<std::string>(opened)) << name;
        EXPECT_EQ(std::get<std::string>(opened),
                  std::string("cannot write ") + name + ": Is a directory");
        EXPECT_EQ(filesIn(dir.path()), std::set<std::string>{name});
    }
}

// Runs `draw` in a child process and gives its wait status; the folder is the parent's to see.
int inChild(const std::function<void()>& draw) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        draw();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

TEST(FigureBook, ASignalThatEndsTheProgramRemovesTheTemporaryFile) {
    suite::TempDir dir("difmix_figures");
    const int terminated = inChild([&] {
        std::unique_ptr<FigureBook> book = openBook(dir / "t.pdf", terminatedWhileWriting);
        book->add(smallCase(1));
        book->close();
    });
    EXPECT_TRUE(WIFSIGNALED(terminated) && WTERMSIG(terminated) == SIGTERM) << terminated;

    // A write past the file size limit: SIGXFSZ, whose default action ends the program.
    const int limited = inChild([&] {
        const rlimit small{2000, 2000};
        ::setrlimit(RLIMIT_FSIZE, &small);
        std::unique_ptr<FigureBook> book = openBook(dir / "x.svg");
        book->add(smallCase(1));
    });
    EXPECT_TRUE(WIFSIGNALED(limited) && WTERMSIG(limited) == SIGXFSZ) << limited;
    EXPECT_EQ(filesIn(dir.path()), std::set<std::string>{});

    // The same limit with SIGXFSZ ignored: the write fails with its reason.
    const int reported = inChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{2000, 2000};
        ::setrlimit(RLIMIT_FSIZE, &small);
        std::unique_ptr<FigureBook> book = openBook(dir / "x.svg");
        const std::optional<std::string> error = book->add(smallCase(1));
        ::_exit(error == "cannot write x-1.svg: File too large" ? 3 : 4);
    });
    EXPECT_TRUE(WIFEXITED(reported) && WEXITSTATUS(reported) == 3) << reported;
    EXPECT_EQ(filesIn(dir.path()), std::set<std::string>{});
}

// A signal can come as soon as the temporary file is made, before a byte is written (a PNG is
// written in one piece at the end of its drawing): from the moment the file exists, a fatal
// signal removes it. And a name already taken (a file left by an earlier process of the same
// number) is passed over and left as it is.
TEST(FigureBook, ATemporaryFileIsRemovedByASignalFromTheMomentItExists) {
    suite::TempDir dir("difmix_figures");
    const int terminated = inChild([&] {
        // The first name of this process, taken beforehand.
        suite::writeFileBytes(dir / (".difmix-figure-" + std::to_string(::getpid()) + "-0.tmp"),
                              "left");
        TemporaryCleanup cleanup;
        auto temp = createTemporaryBeside(dir / "t.png", "t.png", cleanup);
        if (!std::holds_alternative<fs::path>(temp)) ::_exit(4);
        ::raise(SIGTERM);
        ::_exit(3);
    });
    EXPECT_TRUE(WIFSIGNALED(terminated) && WTERMSIG(terminated) == SIGTERM) << terminated;
    const std::set<std::string> left = filesIn(dir.path());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(suite::readFileBytes(dir / *left.begin()), "left");
    fs::remove(dir / *left.begin());

    // SIGTERM at any moment of files made and removed one after another, as figures are: the
    // system delivers it as the call that made the file returns, so a file watched only from
    // then on is left now and then.
    for (int round = 0; round < 40; ++round) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            for (;;) {
                TemporaryCleanup cleanup;
                auto temp = createTemporaryBeside(dir / "t.png", "t.png", cleanup);
                if (!std::holds_alternative<fs::path>(temp)) ::_exit(4);
                ::unlink(std::get<fs::path>(temp).c_str());
            }
        }
        ::usleep(static_cast<useconds_t>(2000 + 300 * round));
        ::kill(pid, SIGTERM);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
        ASSERT_EQ(filesIn(dir.path()), std::set<std::string>{}) << "round " << round;
    }
}

std::uint32_t bigEndian32(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(s[at + i]);
    return v;
}

// CRC-32 as PNG defines it (polynomial 0xEDB88320, reflected), a bit at a time.
std::uint32_t crc32Of(std::string_view bytes) {
    std::uint32_t c = 0xFFFFFFFF;
    for (char b : bytes) {
        c ^= static_cast<unsigned char>(b);
        for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFF;
}

TEST(FigureBook, APngFigureIsAWholePngOfThePage) {
    suite::TempDir dir("difmix_figures");
    std::unique_ptr<FigureBook> book = openBook(dir / "p.png", nullptr, false);
    ASSERT_EQ(book->add(smallCase(1)), std::nullopt);
    const std::string png = suite::readFileBytes(dir / "p.png");

    // The signature, then chunks (length, type, data, CRC of type and data): IHDR first, the
    // image data, IEND last and nothing after it.
    ASSERT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    std::vector<std::string> types;
    std::size_t at = 8;
    while (at + 12 <= png.size() && (types.empty() || types.back() != "IEND")) {
        const std::uint32_t length = bigEndian32(png, at);
        ASSERT_LE(at + 12 + length, png.size());
        types.push_back(png.substr(at + 4, 4));
        EXPECT_EQ(crc32Of(std::string_view(png).substr(at + 4, 4 + length)),
                  bigEndian32(png, at + 8 + length))
            << types.back();
        at += 12 + length;
    }
    EXPECT_EQ(at, png.size());
    ASSERT_GE(types.size(), 3u);
    EXPECT_EQ(types.front(), "IHDR");
    EXPECT_EQ(types.back(), "IEND");
    EXPECT_TRUE(std::all_of(types.begin() + 1, types.end() - 1,
                            [](const std::string& t) { return t == "IDAT"; }));
    // 1200 x 850, 8 bits, RGB (colour type 2), deflate, no interlace.
    EXPECT_EQ(bigEndian32(png, 16), 1200u);
    EXPECT_EQ(bigEndian32(png, 20), 850u);
    EXPECT_EQ(png.substr(24, 5), std::string("\x08\x02\x00\x00\x00", 5));

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size())) << image.message;
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) << image.message;
    auto pixel = [&](int x, int y) {
        const std::size_t i =
            3 * (static_cast<std::size_t>(y) * 1200 + static_cast<std::size_t>(x));
        return std::uint32_t{rgb[i]} << 16 | std::uint32_t{rgb[i + 1]} << 8 | rgb[i + 2];
    };
    EXPECT_EQ(pixel(0, 0), 0xFFFFFFu);
    EXPECT_EQ(pixel(1199, 849), 0xFFFFFFu);
    // The plume's band (170, 200, 240) fills part of the upper left panel, which spans 0.08 to
    // 0.68 of the width and 0.13 to 0.46 of the height from the top; a page upside down or
    // with red and blue swapped has none of it there.
    int band = 0;
    for (int y = 111; y < 391; ++y)
        for (int x = 96; x < 816; ++x) band += pixel(x, y) == 0xAAC8F0;
    EXPECT_GT(band, 100);
}

TEST(FigureModule, AMissingModuleIsOneLineNamingIt) {
    suite::TempDir dir("difmix_figures");
    const fs::path missing = dir / "difmix-figures.so";
    auto loaded = loadFigureDrawer(missing);
    ASSERT_TRUE(std::holds_alternative<std::string>(loaded));
    EXPECT_EQ(std::get<std::string>(loaded),
              "cannot plot: the figure module " + missing.string() +
                  " cannot be loaded (cannot open shared object file: No such file or directory)");

    FigureRequest request;
    request.file = dir / "fig.svg";
    request.shown = "fig.svg";
    request.module = missing;
    auto opened = FigureBook::open(request);
    ASSERT_TRUE(std::holds_alternative<std::string>(opened));
    EXPECT_THAT(std::get<std::string>(opened), HasSubstr("cannot plot: the figure module"));
    EXPECT_EQ(filesIn(dir.path()), std::set<std::string>{});

    // The module beside the test program is the one the build put there.
    EXPECT_TRUE(
        std::holds_alternative<const FigureDrawer*>(loadFigureDrawer(figureModuleBesideProgram())));
}

}  // namespace
}  // namespace difmix::plot
