// A JSON text read into a small tree (RFC 8259): objects keep their members in order, numbers
// keep the text they were written with (a typed cell takes that text, as the sheet would), and
// strings are UTF-8. Any bytes are survived: what is not JSON is one message naming the line,
// and nesting deeper than a table needs is refused rather than followed.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace difmix::cli {

struct JsonMember;

struct JsonValue {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    std::string text;              // a number as written, a string's characters, "true" or "false"
    std::vector<JsonValue> items;  // an array's
    std::vector<JsonMember> members;  // an object's, in order
};

struct JsonMember {
    std::string first;  // the key
    JsonValue second;
};

// The kind as the messages name it ("a number", "an object", ...).
std::string_view kindName(JsonValue::Kind kind);

// Reads a whole JSON text; the error message ("line 2: ...") when it is none.
std::variant<JsonValue, std::string> readJson(std::string_view bytes);

}  // namespace difmix::cli
