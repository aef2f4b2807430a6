// The result of a host operation that can fail: the kind of failure, for code that acts on it (a
// suite turns it into an error code, never by reading the text), and a message for people that
// names the file or the field. It is [[nodiscard]]: a failure is not dropped without the compiler
// saying so.
//
// A function that only does something returns a HostError, empty on success. One that produces
// something returns it (or null, or false) and says why through a HostError out-parameter.
#pragma once
#include <string>

namespace zvhost {

enum class ErrorKind {
    None,
    NotFound,  // what was asked for is not there: a file, a font, a dialog on the screen
    BadInput,  // what was given cannot be used: a document's content, an option, a number
    Io,        // the system did not do it: reading, writing, renaming, memory, starting a program
};

struct [[nodiscard]] HostError {
    ErrorKind kind = ErrorKind::None;
    std::string message;  // empty exactly when kind is None

    explicit operator bool() const { return kind != ErrorKind::None; }
};

// The same failure, its message preceded by `context` ("cannot write card.eps: " + message).
inline HostError InContext(const std::string& context, const HostError& error)
{
    return HostError{error.kind, context + error.message};
}

}  // namespace zvhost
