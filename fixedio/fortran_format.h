// Fixed-column records as the batch plume programs read and print them: fields
// read with the rules of Fortran formatted input (F, E, I, A, X) and numbers
// written with the rules of Fortran formatted output, plus a print file whose
// lines start with a carriage-control character.
#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace fixedio {

// Converts the text of one real field (F w.d, E w.d, D w.d input): blanks ignored, all blank is 0,
// an explicit point wins over d, otherwise the digits are scaled by 10^-d; nullopt if it does not
// read.
std::optional<float> parseReal(std::string_view field, int d);

// The same conversion rounded to double precision instead of single.
// Used where a caller keeps DOUBLE PRECISION values.
std::optional<double> parseDouble(std::string_view field, int d);

// Converts the text of one integer field (I w input): optional sign, digits, blanks ignored,
// all blank is 0; nullopt for anything else or a value outside the range of a 32-bit INTEGER.
std::optional<int> parseInteger(std::string_view field);

// Reads one line of a text file into `line` without its line end (LF or CR LF).
// Returns false at the end of the file when nothing was read.
bool readRecord(std::istream& in, std::string& line);

// Hands out the fields of one record in order, as a Fortran READ with a format does.
// Columns past the end of the line read as blanks (a short record is blank-padded).
class RecordReader {
  public:
    // Reads the given record (without its line end) from column 1.
    // The reader keeps a view: the text must outlive it.
    explicit RecordReader(std::string_view record) : record_(record) {}

    // F w.d (also E w.d and D w.d, which read the same): the next w columns as a real.
    // nullopt when the field does not convert; the position advances by w either way.
    std::optional<float> readF(int w, int d = 0);
    std::optional<float> readE(int w, int d) { return readF(w, d); }

    // F w.d read into a double precision value.
    // Same rules as readF.
    std::optional<double> readDouble(int w, int d = 0);

    // I w: the next w columns as an integer.
    // nullopt when the field does not convert; the position advances by w either way.
    std::optional<int> readI(int w);

    // A w: the next w columns as text, blank-padded past the end of the record.
    // Any bytes are kept as they are.
    std::string readA(int w);

    // nX: skips n columns.
    // Skipping past the end of the record is allowed.
    void skip(int n);

    // Tc: moves to column c (1-based), forwards or backwards.
    // Columns below 1 are taken as 1.
    void tab(int column);

    // The 1-based column where the next field starts.
    // Useful for naming a field in a message.
    std::size_t column() const { return pos_ + 1; }

    // The raw w columns at the current position, blank-padded, without moving.
    // Lets a caller quote a field that did not convert.
    std::string peek(int w) const;

  private:
    std::string take(int w);
    std::string_view takeView(int w);

    std::string_view record_;
    std::size_t pos_ = 0;
};

// F w.d output: the value rounded to d decimals (nearest, ties to even on the exact binary
// value), right-aligned in w columns; w asterisks when it does not fit.
std::string formatF(double value, int w, int d);

// The same appended to `out`, which a caller reuses to build a whole record in one buffer.
void appendF(std::string& out, double value, int w, int d);

// E w.d output: [-]0.ddddE+ee with d significant digits (three-digit exponents drop the E);
// right-aligned in w columns, w asterisks when it does not fit. d below 1 is taken as 1.
std::string formatE(double value, int w, int d);
void appendE(std::string& out, double value, int w, int d);

// I w output: the integer right-aligned in w columns.
// w asterisks when it does not fit.
std::string formatI(long value, int w);
void appendI(std::string& out, long value, int w);

// A w output: text shorter than w is right-aligned after blanks,
// longer text keeps its first w characters.
std::string formatA(std::string_view text, int w);

// The text without the characters of `blanks` at either end: a typed answer, say.
std::string_view trim(std::string_view text, std::string_view blanks = " ");

// The text without its trailing blanks: an A field's padding, which a report does not print.
std::string_view trimRight(std::string_view text);

// Carriage-control characters: the first character of every print-file line.
enum class Control : char {
    NextLine = ' ',     // single spacing
    DoubleSpace = '0',  // one blank line before
    NewPage = '1',      // start of a new page
    Overprint = '+',    // over the previous line
};

// A print file: every line gets its carriage-control character in front of its text
// and ends with LF. Write errors are left in the stream's state for the caller to check.
class PrintFile {
  public:
    // Writes to the given stream, which must outlive the print file.
    // Nothing is buffered here.
    explicit PrintFile(std::ostream& out) : out_(out) {}

    // Writes the text as one line after the given control character.
    // The text must not contain a line end.
    void write(Control control, std::string_view text);

    // An ordinary line (control " ").
    void line(std::string_view text) { write(Control::NextLine, text); }

    // A line that starts a new page (control "1").
    void newPage(std::string_view text) { write(Control::NewPage, text); }

    // A line after one blank line (control "0").
    void doubleSpace(std::string_view text) { write(Control::DoubleSpace, text); }

    // Whether every write so far succeeded.
    bool good() const { return out_.good(); }

  private:
    std::ostream& out_;
};

}  // namespace fixedio
