// What the small test plug-ins share: acquiring a host suite for the length of one message.
#pragma once
#include "SPBasic.h"

namespace testplugin {

template <class Suite>
Suite* Acquire(SPBasicSuite* basic, const char* name, int version)
{
    const void* s = nullptr;
    return basic->AcquireSuite(name, version, &s) == kNoErr ? (Suite*)s : nullptr;
}

}  // namespace testplugin
