// Byte strings in the host's JSON files (preferences.json, the transcript).
//
// JSON text is UTF-8, but file names and the values a plug-in stores are bytes. A string that is
// valid UTF-8 is written as a plain JSON string, as always. Any other string is written as an
// object with the one member "bytes":
//
//     {"bytes": "o/bad\xff\xfename.eps"}
//
// whose text keeps the string's valid UTF-8 as it is, writes each backslash as "\\" and each byte
// that is not part of valid UTF-8 as "\x" and two hexadecimal digits. Reading it back gives exactly
// the bytes that were written. Object keys are names the host chooses and stay UTF-8.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "base/HostError.h"

namespace zvhost {

// `value` with every string that is not valid UTF-8 replaced by its {"bytes": …} object.
nlohmann::json EncodeByteStrings(const nlohmann::json& value);
// The reverse, in place: every {"bytes": …} object becomes the string it stands for. A damaged
// one fails with a message naming `file`.
HostError DecodeByteStrings(nlohmann::json& value, const std::string& file);
// The JSON text of `value` (indented by `indent`, with a final line break), byte strings encoded.
std::string JsonTextWithBytes(const nlohmann::json& value, int indent);

}  // namespace zvhost
