// A figure's temporary file as the figure library writes it: a stdio stream whose every write
// and whose close are checked, keeping the first system error and the last bytes written, so
// that a file cut short (a full disk, a file size limit) is never renamed into place.
#pragma once

#include <sys/types.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>
#include <variant>

#include "difmix/plot/figure_drawer.h"

namespace difmix::plot {

class CheckedFile {
  public:
    // The system's write(2), or a stand-in that fails as a full disk would.
    using Writer = ssize_t (*)(int fd, const void* data, std::size_t size);

    // Opens the (existing, empty) file for writing; the errno when it cannot be opened.
    static std::variant<std::unique_ptr<CheckedFile>, int> open(const std::filesystem::path& file,
                                                                Writer writer = nullptr);
    ~CheckedFile();
    CheckedFile(const CheckedFile&) = delete;
    CheckedFile& operator=(const CheckedFile&) = delete;

    // The stream to hand to the library. It may close it itself; `finish` closes it otherwise.
    std::FILE* stream() const { return stream_; }
    // Flushes and closes the stream unless the library did; the errno of the first failed
    // write, flush or close, or 0.
    int finish();
    // The last bytes written (up to 16), for the check of the file's end.
    std::string_view tail() const;

  private:
    CheckedFile(int fd, Writer writer);
    static ssize_t write(void* self, const char* data, std::size_t size);
    static int close(void* self);

    int fd_;
    Writer writer_;
    std::FILE* stream_ = nullptr;
    bool closed_ = false;
    int error_ = 0;
    std::array<char, 16> tail_{};
    std::size_t tailSize_ = 0;
};

// Whether the bytes a file ends with close a whole file of its format: "%%EOF" for a PDF,
// "</svg>" for an SVG (each before any line ends), the IEND chunk for a PNG.
bool endsWhole(FigureFormat format, std::string_view tail);

}  // namespace difmix::plot
