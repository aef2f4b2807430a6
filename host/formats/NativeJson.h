// JSON text for the native document format.
//
// JsonPull reads a JSON text one value at a time, as the caller asks for it, and always knows the
// line it is on and the JSON path of the value it is reading (layers[0].art[3].style.fill), so
// every error, syntax or meaning, names the file, the line and the field. It reads in one pass,
// never builds a tree for the whole text, and refuses duplicate keys.
//
// The writing side appends JSON strings and numbers to a std::string: numbers in the shortest
// form that reads back to the same double.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/JsonLimits.h"

namespace zvhost::native {

// Thrown by the reader and the writer; `message` is complete ("card.json:12: layers[0].title: ...").
struct FormatError {
    std::string message;
};

// A chain of object keys and array indices. Steps are reused, so pushing a short key costs no
// allocation once the depth has been reached before.
class JsonPath {
public:
    void PushKey(std::string_view key);
    void PushIndex(size_t index);
    void Pop() { --fSize; }
    size_t Size() const { return fSize; }
    void Truncate(size_t size) { fSize = size; }
    // "layers[0].art[3].style"; keys that are not plain names are quoted: tags["two words"].
    std::string ToString() const;

private:
    struct Step {
        std::string key;
        size_t index = 0;
        bool isIndex = false;
    };
    std::vector<Step> fSteps;
    size_t fSize = 0;
};

class JsonPull {
public:
    enum class Kind { Object, Array, String, Number, Bool, Null, End, Bad };

    // `file` names the text in messages.
    JsonPull(std::string_view text, std::string file);

    JsonPath& Path() { return fPath; }
    const std::string& File() const { return fFile; }
    // The line of the value being read (after Peek or any read), 1-based.
    int ValueLine() const { return fValueLine; }

    // "file:line: field "path": message". FailAt names another line; FailAtPath another path too.
    [[noreturn]] void Fail(const std::string& message) const;
    // The text is not JSON at all: "...: not a JSON document: message".
    [[noreturn]] void FailSyntax(const std::string& message) const;
    [[noreturn]] void FailAt(int line, const std::string& message) const;
    [[noreturn]] void FailAtPath(int line, const std::string& path, const std::string& message) const;

    // Skips white space and tells what the next value is.
    Kind Peek();

    // Objects: BeginObject, then `while (NextMember(key)) { read the value }`. NextMember puts the
    // key on the path (and takes the previous one off); the key stays valid until the next read.
    // BeginObject returns the line of the '{'.
    int BeginObject(const char* expected);
    bool NextMember(std::string_view& key);
    // Arrays: BeginArray, then `while (NextElement()) { read the value }`; the index is on the path.
    int BeginArray(const char* expected);
    bool NextElement();
    size_t ElementIndex() const;  // of the element being read

    // Scalars; `expected` completes "expected ..." when the value is of another kind.
    double Number(const char* expected);
    bool Bool(const char* expected);
    std::string_view StringView(const char* expected);  // valid until the next read
    std::string String(const char* expected) { return std::string(StringView(expected)); }
    // Consumes a null and answers true, or answers false and leaves the value.
    bool Null();
    // Any value, kept as read (integers stay integers, reals stay reals).
    nlohmann::json Any();
    void Skip();
    // Only white space may follow the document.
    void ExpectEnd();

    // A position to come back to (reading a value twice: once to find a field, once to use it).
    struct Mark {
        size_t pos;
        int line;
        size_t containers;
        size_t pathSize;
        bool isObject;
        bool first;
        size_t index;
    };
    Mark Here() const;
    void Seek(const Mark& mark);

private:
    struct Container {
        bool isObject;
        bool first;
        size_t index;
    };
    void SkipSpace();
    void Open(bool isObject);
    void ParseString(std::string_view& out);
    void ParseNumber(std::string_view& out, bool& integral);
    void ParseLiteral(const char* word);
    nlohmann::json AnyAt(int depth);
    void SkipAt(int depth);
    [[noreturn]] void FailKind(const char* expected);

    std::string_view fText;
    std::string fFile;
    size_t fPos = 0;
    int fLine = 1;
    int fValueLine = 1;
    JsonPath fPath;
    std::vector<Container> fContainers;
    std::string fScratch;  // decoded strings that had escapes
};

// Deepest nesting of arrays and objects the reader accepts: the host's one limit.
using zvhost::kMaxJsonDepth;

// ---- writing
void AppendString(std::string& out, std::string_view s);  // quoted and escaped
// Shortest text that reads back to `v` (which must be finite); integral values have no ".0".
void AppendNumber(std::string& out, double v);
// A value kept as read: reals keep a '.' or an exponent so that they read back as reals.
// Objects and arrays are written on one line. Throws nlohmann::json::type_error on bad UTF-8.
void AppendJson(std::string& out, const nlohmann::json& value);

}  // namespace zvhost::native
