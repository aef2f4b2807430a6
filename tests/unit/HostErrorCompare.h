// For tests: a HostError compared with the text a person reads ("" for success) and shown by that
// text when an expectation fails. Host code acts on the kind; only tests look at the words.
#pragma once
#include <ostream>
#include <string>

#include "base/HostError.h"

namespace zvhost {

inline bool operator==(const HostError& error, const std::string& message) { return error.message == message; }
inline bool operator!=(const HostError& error, const std::string& message) { return !(error == message); }
inline std::ostream& operator<<(std::ostream& out, const HostError& error) { return out << error.message; }

}  // namespace zvhost
