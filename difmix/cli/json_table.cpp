// The JSON reader of the table files.
#include "difmix/cli/json_table.h"

#include "difmix/cli/csv_table.h"
#include "difmix/platform/cp437.h"

namespace difmix::cli {

namespace {

// Deeper than any table file needs; a limit keeps hostile nesting from the stack.
constexpr int kMaxDepth = 32;

// A recursive-descent reader over a view of the text. i_ is the next unread character, and the
// reading methods return false after recording a message in error_, so a failure passes straight
// up to document().
class Parser {
  public:
    explicit Parser(std::string_view t) : t_(t) {}

    std::variant<JsonValue, std::string> document() {
        JsonValue v;
        // An empty or blank text fails in value(), so it is an error and not a null.
        if (!value(v, 0)) return error_;
        blanks();
        if (i_ != t_.size()) return fail("text after the end of the JSON value"), error_;
        return v;
    }

  private:
    // The first message is kept, so an outer method that also fails can't replace the more exact
    // one. The result is always false, which lets callers write "return fail(...)".
    bool fail(std::string_view what) {
        if (error_.empty()) error_ = "line " + std::to_string(line_) + ": " + std::string(what);
        return false;
    }
    void blanks() {
        while (i_ < t_.size()) {
            const char c = t_[i_];
            // Line feeds are counted here alone. That is enough, because a raw one inside a string
            // is refused and no other token can contain one.
            if (c == '\n')
                ++line_;
            else if (c != ' ' && c != '\t' && c != '\r')
                return;
            ++i_;
        }
    }
    // Leading blanks are consumed even when c does not follow, so a later message carries the line
    // of the next token.
    bool eat(char c) {
        blanks();
        if (i_ < t_.size() && t_[i_] == c) return ++i_, true;
        return false;
    }
    bool word(std::string_view w, JsonValue& v, JsonValue::Kind kind) {
        // What follows the word is not looked at here: in "truex" the "x" is left over and the
        // enclosing reader refuses it.
        if (t_.substr(i_, w.size()) != w) return fail("not a JSON value");
        i_ += w.size();
        v.kind = kind;
        // A Bool is told apart by its text, "true" or "false"; a Null has empty text.
        v.text = std::string(kind == JsonValue::Kind::Null ? "" : w);
        return true;
    }
    static bool digit(char c) { return c >= '0' && c <= '9'; }
    bool digits() {
        const std::size_t start = i_;
        while (i_ < t_.size() && digit(t_[i_])) ++i_;
        return i_ > start;
    }
    bool number(JsonValue& v) {
        const std::size_t start = i_;
        if (t_[i_] == '-') ++i_;
        // A leading zero stands alone. In "012" the reader stops after the 0, and the remaining
        // "12" then fails as text where a ',' or an end was due.
        if (i_ < t_.size() && t_[i_] == '0') {
            ++i_;
        } else if (!digits()) {
            return fail("not a JSON value");
        }
        if (i_ < t_.size() && t_[i_] == '.') {
            ++i_;
            if (!digits()) return fail("a number without digits after its point");
        }
        if (i_ < t_.size() && (t_[i_] == 'e' || t_[i_] == 'E')) {
            ++i_;
            if (i_ < t_.size() && (t_[i_] == '+' || t_[i_] == '-')) ++i_;
            if (!digits()) return fail("a number without digits in its exponent");
        }
        v.kind = JsonValue::Kind::Number;
        // The number is kept as written and not converted, so "1.50" keeps its last zero and no
        // range is checked here.
        v.text = std::string(t_.substr(start, i_ - start));
        return true;
    }
    // Each digit shifts the earlier ones up by four bits: "00e9" gives 0xE9.
    bool hex4(char32_t& cp) {
        if (i_ + 4 > t_.size()) return fail("a \\u escape without four hex digits");
        cp = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = t_[i_++];
            cp <<= 4;
            if (digit(c))
                cp |= static_cast<char32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                cp |= static_cast<char32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                cp |= static_cast<char32_t>(c - 'A' + 10);
            else
                return fail("a \\u escape without four hex digits");
        }
        return true;
    }
    // Appends the decoded string to `out`, which the callers pass empty. The opening quote may
    // have blanks before it, as a key can.
    bool string(std::string& out) {
        if (!eat('"')) return fail("a string was expected");
        for (;;) {
            if (i_ >= t_.size()) return fail("a string has no closing quote");
            const char c = t_[i_++];
            if (c == '"') return true;
            // The cast matters where char is signed: bytes of UTF-8 sequences from 0x80 up would
            // be negative and taken for control characters.
            if (static_cast<unsigned char>(c) < 0x20)
                return fail("a control character inside a string");
            if (c != '\\') {
                out += c;
                continue;
            }
            if (i_ >= t_.size()) return fail("a string has no closing quote");
            const char e = t_[i_++];
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    char32_t cp = 0;
                    if (!hex4(cp)) return false;
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        char32_t low = 0;
                        // A high surrogate has to be followed at once by a second escape holding
                        // the low one.
                        if (t_.substr(i_, 2) != "\\u")
                            return fail("a lone surrogate in a \\u escape");
                        i_ += 2;
                        if (!hex4(low)) return false;
                        if (low < 0xDC00 || low > 0xDFFF)
                            return fail("a lone surrogate in a \\u escape");
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                        return fail("a lone surrogate in a \\u escape");
                    }
                    appendUtf8(out, cp);
                    break;
                }
                default:
                    return fail("an unknown escape in a string");
            }
        }
    }
    // Dispatches on the first character and fills v in place. The outermost value has depth 0, so
    // one at depth 32 is still read and one at 33 is refused.
    bool value(JsonValue& v, int depth) {
        if (depth > kMaxDepth) return fail("nested too deeply");
        blanks();
        if (i_ >= t_.size()) return fail("the JSON text ends early");
        const char c = t_[i_];
        if (c == '"') {
            v.kind = JsonValue::Kind::String;
            return string(v.text);
        }
        if (c == '[') {
            ++i_;
            v.kind = JsonValue::Kind::Array;
            // The empty array is handled before the loop, which requires a value after each comma;
            // so "[1,]" fails at the "]".
            if (eat(']')) return true;
            do {
                v.items.emplace_back();
                // The new element is filled where it stands. The recursion adds to that element's
                // own items, so the reference to it stays valid.
                if (!value(v.items.back(), depth + 1)) return false;
            } while (eat(','));
            return eat(']') || fail("a ',' or ']' was expected");
        }
        if (c == '{') {
            ++i_;
            v.kind = JsonValue::Kind::Object;
            if (eat('}')) return true;
            do {
                std::string key;
                if (!string(key)) return false;
                if (!eat(':')) return fail("a ':' was expected after a key");
                // Members keep the order of the text, and a repeated key is appended as another
                // member, not merged or refused.
                v.members.push_back(JsonMember{std::move(key), JsonValue{}});
                if (!value(v.members.back().second, depth + 1)) return false;
            } while (eat(','));
            return eat('}') || fail("a ',' or '}' was expected");
        }
        if (c == 't') return word("true", v, JsonValue::Kind::Bool);
        if (c == 'f') return word("false", v, JsonValue::Kind::Bool);
        if (c == 'n') return word("null", v, JsonValue::Kind::Null);
        if (c == '-' || digit(c)) return number(v);
        return fail("not a JSON value");
    }

    std::string_view t_;
    std::size_t i_ = 0;
    int line_ = 1;
    std::string error_;
};

}  // namespace

// The names carry their article where one is needed, to fit into a sentence.
std::string_view kindName(JsonValue::Kind kind) {
    switch (kind) {
        case JsonValue::Kind::Null:
            return "null";
        case JsonValue::Kind::Bool:
            return "a true or false";
        case JsonValue::Kind::Number:
            return "a number";
        case JsonValue::Kind::String:
            return "a string";
        case JsonValue::Kind::Array:
            return "an array";
        case JsonValue::Kind::Object:
            return "an object";
    }
    return "a value";
}

std::variant<JsonValue, std::string> readJson(std::string_view bytes) {
    bytes = withoutByteOrderMark(bytes);
    // A problem with the text as a whole is returned as it stands, before any parsing and without
    // the line prefix that Parser adds.
    if (auto problem = textProblem(bytes)) return *problem;
    return Parser(bytes).document();
}

}  // namespace difmix::cli
