// The summary's JSON: written by hand, since its shape is small and fixed. Numbers are the
// programs' single-precision values in their shortest form that reads back as the same
// float; a value that is not finite becomes null, as JSON has no other way to say it.
#include "batchcommon/summary.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace batch {
namespace {

// Unicode of the code page 437 bytes 128..255.
constexpr std::array<char16_t, 128> kHigh437 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

// Two or three bytes are enough, because the code points come from kHigh437, whose entries have 16
// bits. For example U+00FC becomes C3 BC and U+2592 becomes E2 96 92.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Builds indented JSON text in one string. fresh_ is the state that places the commas: true means
// that the next item is the first of its block or the value behind a key, false that a finished
// item stands before it. Whoever writes a value must leave fresh_ false, which member(), block()
// and done() do.
class Json {
  public:
    void string(std::string_view text) {
        out_ += '"';
        for (const char ch : text) {
            // Plain char may be signed, and a byte from 0x80 up would then be negative and fail
            // the comparisons below as well as the table index.
            const auto c = static_cast<unsigned char>(ch);
            if (c == '"' || c == '\\') {
                out_ += '\\';
                out_ += ch;
            } else if (c < 0x20 || c == 0x7F) {
                char esc[8];
                std::snprintf(esc, sizeof esc, "\\u%04x", c);
                out_ += esc;
            } else if (c < 0x80) {
                out_ += ch;
            } else {
                // The index runs from 0 to 127: byte 0x81 takes entry 1, U+00FC.
                appendUtf8(out_, kHigh437[c - 0x80]);
            }
        }
        out_ += '"';
    }

    void number(std::optional<float> v) {
        if (!v || !std::isfinite(*v)) {
            out_ += "null";
            return;
        }
        char buf[32];
        const auto r = std::to_chars(buf, buf + sizeof buf, *v);
        // to_chars writes no terminating zero, so the end of the number is r.ptr. The shortest
        // form of 0.1f is 0.1, without the further digits it would have as a double.
        out_.append(buf, r.ptr);
    }

    // Exactly one value must follow a key. member() takes care of that; a direct call is followed
    // by block().
    void key(std::string_view name) {
        separate();
        string(name);
        out_ += ": ";
        fresh_ = true;  // the value follows without a comma
    }

    template <typename Write>
    void member(std::string_view name, Write&& write) {
        key(name);
        write();
        fresh_ = false;
    }
    void field(std::string_view name, std::string_view text) {
        member(name, [&] { string(text); });
    }
    // Without this overload a literal could turn into a string_view or, as a pointer, into an
    // optional<bool>, and the call would be ambiguous.
    void field(std::string_view name, const char* text) { field(name, std::string_view(text)); }
    void field(std::string_view name, std::optional<float> v) {
        member(name, [&] { number(v); });
    }
    void field(std::string_view name, int v) {
        member(name, [&] { out_ += std::to_string(v); });
    }
    void field(std::string_view name, std::optional<bool> v) {
        member(name, [&] { out_ += !v ? "null" : *v ? "true" : "false"; });
    }
    // Presence is passed apart from the text, so that a text which is present but empty is written
    // as "" and not as null.
    void nullableText(std::string_view name, bool present, std::string_view text) {
        member(name, [&] {
            if (present) {
                string(text);
            } else {
                out_ += "null";
            }
        });
    }

    // An object or array whose members `body` writes, one a line at the given depth.
    template <typename Body>
    void block(char open, char close, Body&& body) {
        out_ += open;
        ++depth_;
        fresh_ = true;
        body();
        --depth_;
        // If body wrote nothing, fresh_ is still true and the brackets close on the same line, as
        // in []. Otherwise the closing bracket gets its own line, at the outer depth since depth_
        // is already lowered.
        if (!fresh_) newline();
        out_ += close;
        // The whole block now counts as one finished item, so the next member or element around it
        // starts with a comma.
        fresh_ = false;
    }

    // Starts an array element.
    void element() {
        separate();
        fresh_ = true;
    }
    // Needed after an element written with string(), which leaves fresh_ alone; without it the
    // next element would get no comma.
    void done() { fresh_ = false; }

    std::string& text() { return out_; }

  private:
    void separate() {
        // The comma is written in front of the next item and not behind the last one, so no block
        // ends with a stray comma.
        if (!fresh_) out_ += ',';
        newline();
    }
    void newline() {
        out_ += '\n';
        out_.append(static_cast<std::size_t>(depth_) * 2, ' ');
    }

    std::string out_;
    int depth_ = 0;
    bool fresh_ = true;
};

const char* statusName(CaseStatus status) {
    switch (status) {
        case CaseStatus::Ran:
            return "ran";
        case CaseStatus::Refused:
            return "refused";
        case CaseStatus::Unreadable:
            break;
    }
    return "unreadable";
}

void writeCase(Json& j, const CaseSummary& c) {
    j.block('{', '}', [&] {
        j.field("case", c.number);
        j.field("title", c.title);
        j.nullableText("runTitle", c.runTitle.has_value(), c.runTitle.value_or(""));
        j.field("status", statusName(c.status));
        // The status alone decides: a case that ran has null here even if a reason was stored, and
        // any other case has its text even if that is empty.
        j.nullableText("reason", c.status != CaseStatus::Ran, c.reason);
        j.field("computations", c.computations);
        j.field("trapDepth", c.trapDepth);
        j.field("riseHeight", c.riseHeight);
        j.field("riseHeightPercent", c.riseHeightPercent);
        j.field("dilutionCentreline", c.dilutionCentreline);
        j.field("dilutionAverage", c.dilutionAverage);
        j.nullableText("dilutionLevel", !c.dilutionLevel.empty(), c.dilutionLevel);
        j.field("mergingDepth", c.mergingDepth);
        j.field("froudeDensimetric", c.froudeDensimetric);
        j.field("froudeTovanek", c.froudeTovanek);
        j.field("surfaces", c.surfaces);
        j.key("messages");
        j.block('[', ']', [&] {
            for (const auto& m : c.messages) {
                j.element();
                j.string(m);
                j.done();
            }
        });
    });
}

// The folder a file name lies in ("." for a bare name), without the last slash.
std::string folderOf(const std::string& name) {
    // "out/s.json" gives "out" and "s.json" gives ".". "/s.json" needs its own case, because
    // cutting before the slash would leave an empty name instead of the root.
    const auto slash = name.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return name.substr(0, slash);
}

}  // namespace

// The keys and status words in this text are those that summaryJson, writeCase and statusName
// write, so a change in one place needs the same change in the other.
const char* summaryHelp() {
    return "The summary (--summary FILE.json) is written whole when the run ends. It is\n"
           "an object: program, summaryVersion (1), udf, report, finished (false when the\n"
           "run stopped before the end of the UDF), stopReason, units (the unit of each\n"
           "value) and cases, one object per case of the UDF in order: case (its number),\n"
           "title, runTitle, status (\"ran\"; \"refused\": its inputs fail a check that was\n"
           "not corrected, or the model cannot compute it; \"unreadable\"), reason (null\n"
           "when it ran), computations, trapDepth, riseHeight, riseHeightPercent,\n"
           "dilutionCentreline, dilutionAverage, dilutionLevel (\"trap\", \"surface\" or\n"
           "\"end\": where the dilutions were taken), mergingDepth, froudeDensimetric,\n"
           "froudeTovanek, surfaces and messages (the report's notes on the case, in\n"
           "order). A value the model does not have, or the case did not reach, is null.\n"
           "trapDepth and mergingDepth are metres below the water surface, riseHeight\n"
           "metres above the port, riseHeightPercent percent of the port depth; the\n"
           "dilutions and Froude numbers have no unit. docs/batch-summary.md has the rest.\n"
           "\n";
}

std::string summaryJson(const RunSummary& s) {
    Json j;
    j.block('{', '}', [&] {
        j.field("program", s.program);
        j.field("summaryVersion", kSummaryVersion);
        j.field("udf", s.udfName);
        j.field("report", s.reportName);
        // A bare bool would choose the int overload and print 1 or 0; the optional<bool> gives
        // true or false.
        j.field("finished", std::optional<bool>(s.finished));
        j.nullableText("stopReason", !s.finished, s.stopReason);
        j.key("units");
        // The keys of this object repeat the names of the members in writeCase, so that a reader
        // can look up the unit of a value by its own key.
        j.block('{', '}', [&] {
            j.field("trapDepth", "m below the water surface");
            j.field("riseHeight", "m above the port");
            j.field("riseHeightPercent", "% of the port depth");
            j.field("mergingDepth", "m below the water surface");
            j.field("dilutionCentreline", "1");
            j.field("dilutionAverage", "1");
            j.field("froudeDensimetric", "1");
            j.field("froudeTovanek", "1");
        });
        j.key("cases");
        j.block('[', ']', [&] {
            for (const CaseSummary& c : s.cases) {
                j.element();
                // No done() is needed after it, since the block that writeCase writes leaves
                // fresh_ false.
                writeCase(j, c);
            }
        });
    });
    j.text() += '\n';
    // text() returns a reference, so without the move the whole document would be copied; j is not
    // used again.
    return std::move(j.text());
}

std::string messageText(std::string_view line) {
    const auto first = line.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const auto last = line.find_last_not_of(' ');
    // Only spaces at the ends go, inner ones stay. For "  A B " first is 2 and last is 4, so three
    // characters are taken.
    return std::string(line.substr(first, last - first + 1));
}

std::string joinedReason(const std::vector<std::string>& lines) {
    std::string reason;
    for (const auto& line : lines) {
        const std::string text = messageText(line);
        // Blank lines are skipped before the separator is added, so the parts are joined by single
        // spaces with none at either end.
        if (text.empty()) continue;
        if (!reason.empty()) reason += ' ';
        reason += text;
    }
    return reason;
}

FileProblem SummaryFile::check(const std::string& name, const UdfFile& udf,
                               const std::string& reportName) {
    // write() uses this stored name, so check() has to be called before it.
    name_ = name;
    struct stat st {};
    if (::stat(name.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return {FileProblem::Kind::System, EISDIR};
        if (!S_ISREG(st.st_mode)) return {FileProblem::Kind::NotRegular, 0};
        // The UDF must be open by now, as isFile answers false for a closed one.
        if (udf.isFile(st.st_dev, st.st_ino)) return {FileProblem::Kind::SameAsUdf, 0};
        struct stat rep {};
        // A report that cannot be examined, for instance because it does not exist, cannot be the
        // existing file found under the summary's name, so a failure here is no problem.
        if (::stat(reportName.c_str(), &rep) == 0 && rep.st_dev == st.st_dev &&
            rep.st_ino == st.st_ino) {
            return {FileProblem::Kind::SameAsReport, 0};
        }
    } else if (errno != ENOENT) {
        return {FileProblem::Kind::System, errno};
    } else {
        // Neither exists yet: two spellings of one path would still be one file.
        std::error_code ignored;
        const auto a = std::filesystem::weakly_canonical(name, ignored);
        const auto b = std::filesystem::weakly_canonical(reportName, ignored);
        // If a path cannot be resolved the result is empty; without the test for that, two
        // failures would compare equal and pass for the same file.
        if (!a.empty() && a == b) return {FileProblem::Kind::SameAsReport, 0};
    }
    // The temporary file goes into the same folder, which must let us create it.
    if (::access(folderOf(name).c_str(), W_OK | X_OK) != 0) {
        return {FileProblem::Kind::System, errno};
    }
    return {};
}

// The text goes to a temporary file that takes the summary's name only when it is complete, so a
// failed write leaves an older summary as it was. The result is 0 or the errno of the first
// failure.
int SummaryFile::write(const std::string& text) const {
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // A short name of its own: the summary's name plus a suffix could pass the longest
        // name a folder holds.
        temp = folderOf(name_) + "/.summary-" + std::to_string(::getpid()) + "-" +
               std::to_string(attempt) + ".tmp";
        // O_EXCL refuses a name that exists, so no other file is overwritten. A taken name moves
        // on to the next attempt, from "-0.tmp" to "-1.tmp", while any other error would not be
        // cured by a new name and is returned.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return errno;
    }
    // Reached without a descriptor only when all 100 names were taken.
    if (fd < 0) return EEXIST;
    int error = 0;
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = errno;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // Some file systems report a failed write only at close, so its result counts too, unless an
    // earlier error is already held.
    if (::close(fd) != 0 && error == 0) error = errno;
    // The rename replaces an existing summary in one step, which works because both names lie in
    // the same folder. It is tried only when every byte was written and the file closed without
    // error.
    if (error == 0 && ::rename(temp.c_str(), name_.c_str()) != 0) error = errno;
    // The errno is already saved in error, so the removal of the temporary file cannot change what
    // is returned.
    if (error != 0) ::unlink(temp.c_str());
    return error;
}

}  // namespace batch
