// Numbers as the page-description writers (EPS and PDF content) put them: at most four decimals,
// trailing zeros dropped, never an exponent. A large file holds millions of them, so they are
// formatted without the C library's printf machinery into a caller's buffer.
#pragma once
#include <cstddef>

namespace zvhost {

// The most FormatNumber writes.
constexpr size_t kNumberRoom = 64;

// Writes `v` at `p`, which has room for kNumberRoom bytes, and returns the end (no terminating
// zero). `v` is rounded to a multiple of 0.0001, halves away from zero ("12.5", "-0.0625", "3";
// what rounds to zero is "0", never "-0"); a number that is not finite is written as 0. A number
// of 9e11 or more in size is written with printf's "%.4f" (cut at kNumberRoom - 1 bytes).
char* FormatNumber(char* p, double v);

}  // namespace zvhost
