// The two files of a batch plume run: the UDF read and the report written. Both are opened
// so that nothing can hang or be lost: a name that is a FIFO, a device or a folder is refused
// before anything waits on it, the report is never the UDF itself (compared as files, not
// names), and a failed read or write keeps its reason (errno) for the message.
#pragma once

#include <sys/types.h>

#include <array>
#include <istream>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace batch {

// Why a file cannot be used, or none.
struct FileProblem {
    enum class Kind { None, NotRegular, SameAsUdf, SameAsReport, System };
    Kind kind = Kind::None;
    int error = 0;  // errno, for System

    explicit operator bool() const { return kind != Kind::None; }
    // "not a regular file", "is the UDF itself", "is the report itself" or the system's text
    // of the error.
    std::string reason() const;
};

// The UDF, read through its file descriptor.
class UdfFile {
  public:
    UdfFile() : stream_(&buf_) {}
    UdfFile(const UdfFile&) = delete;
    UdfFile& operator=(const UdfFile&) = delete;
    ~UdfFile();

    // Opens a regular file for reading; a FIFO, device or folder is refused without waiting.
    FileProblem open(const std::string& name);

    std::istream& stream() { return stream_; }
    // The errno of a read that failed, or 0; the stream then just ends.
    int readError() const { return buf_.error; }
    // Whether the open UDF is the file of this device and inode.
    bool isFile(dev_t device, ino_t inode) const {
        return buf_.fd >= 0 && device == device_ && inode == inode_;
    }

  private:
    // Reads in blocks and can go back to a position it handed out (tellg, seekg), which a
    // reader uses to look ahead over blank lines without keeping them.
    struct Buffer : std::streambuf {
        int fd = -1;
        int error = 0;
        off_t start = 0;  // file offset of data[0]
        std::array<char, 1 << 16> data{};
        void reset(int newFd) {
            fd = newFd;
            error = 0;
            start = 0;
            setg(data.data(), data.data(), data.data());
        }
        int_type underflow() override;
        pos_type seekoff(off_type off, std::ios_base::seekdir dir,
                         std::ios_base::openmode which) override;
        pos_type seekpos(pos_type pos, std::ios_base::openmode which) override;
    };

    Buffer buf_;
    std::istream stream_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};

// The report, written through its file descriptor.
class ReportFile {
  public:
    ReportFile() : stream_(&buf_) {}
    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;
    ~ReportFile();

    // Creates the report, or empties a regular file of that name; refuses anything else and
    // the UDF itself, leaving it untouched.
    FileProblem create(const std::string& name, const UdfFile& udf);

    std::ostream& stream() { return stream_; }
    // Writes what is buffered; the errno of the first write that failed, or 0.
    int finish();
    // The errno of the first write that failed so far, or 0.
    int writeError() const { return buf_.error; }

  private:
    struct Buffer : std::streambuf {
        Buffer() { setp(data.data(), data.data() + data.size()); }
        int fd = -1;
        int error = 0;
        std::array<char, 1 << 16> data{};
        bool drain();
        int_type overflow(int_type c) override;
        int sync() override { return drain() ? 0 : -1; }
    };

    Buffer buf_;
    std::ostream stream_;
};

// "<program>: cannot write <name>: <reason>", the one line of a failed report.
std::string cannotWrite(std::string_view program, std::string_view name, int error);

}  // namespace batch
