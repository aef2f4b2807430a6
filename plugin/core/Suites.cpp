#include "core/Suites.h"

#include "core/Globals.h"

// One pointer per host suite, in import-table order.
#define ZV_DEFINE_SUITE_POINTER(p, T, n, v) \
    extern "C" {                            \
    T* p = nullptr;                         \
    }
ZV_ALL_HOST_SUITES(ZV_DEFINE_SUITE_POINTER)
#undef ZV_DEFINE_SUITE_POINTER

Globals* g = nullptr;
