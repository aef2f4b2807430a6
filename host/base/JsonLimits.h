// Limits that every reader of JSON in the host keeps to.
#pragma once
#include <cstddef>

namespace zvhost {

// Deepest nesting of arrays and objects a JSON reader accepts (protects the stack, and the disk
// from files that grow each time they are written back).
constexpr size_t kMaxJsonDepth = 400;

}  // namespace zvhost
