// In test programs that link the plug-in's code, a code raised with no error frame open fails
// the running test instead of being lost.
#include <gtest/gtest.h>

#include "core/ExceptionFrame.h"

namespace {

class StrictErrorFrames : public ::testing::Environment {
public:
    void SetUp() override
    {
        SetUnframedRaiseHandler([](ASErr code) { ADD_FAILURE() << "error " << code << " raised with no error frame open"; });
    }
};

const auto* const sStrict = ::testing::AddGlobalTestEnvironment(new StrictErrorFrames);

}  // namespace
