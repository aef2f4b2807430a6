// Every command that changes the document or writes files, run with each of its host calls
// failing in turn (an even sample of 500 when it makes more): each run must end soundly.
// ZV_FAULT_SAMPLE sets another sample size (the sanitizer stage runs a smaller one, since every
// run there costs several times as much).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "faults/FaultHarness.h"

namespace {

size_t SampleSize()
{
    const char* text = std::getenv("ZV_FAULT_SAMPLE");
    if (!text || !*text) return 500;
    char* end = nullptr;
    long n = std::strtol(text, &end, 10);
    return *end == '\0' && n > 0 ? static_cast<size_t>(n) : 500;
}

class FaultInjection : public ::testing::TestWithParam<faults::FaultCommand> {};

TEST_P(FaultInjection, EveryFailingCallEndsSoundly)
{
    const faults::FaultCommand& command = GetParam();
    if (command.needsDisplay && !std::getenv("DISPLAY")) GTEST_SKIP() << command.name << " needs an X display";
    faults::FaultHarness harness(ZVHOST, ZV_PLUGINS_DIR, command);
    std::string error;
    ASSERT_TRUE(harness.Prepare(&error)) << error;
    ASSERT_GT(harness.CallCount(), 0);
    std::vector<long> calls = faults::EvenSample(harness.CallCount(), SampleSize());
    int failed = 0, felt = 0;
    for (const faults::FaultOutcome& o : harness.RunAll(calls, 2)) {
        felt += o.status != 0;
        if (o.problem.empty()) continue;
        if (++failed <= 10) ADD_FAILURE() << "call " << o.call << " (" << harness.Reproduce(o.call) << "): " << o.problem;
    }
    // Many calls are harmless to fail (asking for a suite the plug-in can do without), but if no
    // run at all ended differently, nothing was injected.
    EXPECT_GT(felt, 0) << "the failing calls were not felt";
    EXPECT_EQ(failed, 0) << failed << " of " << calls.size() << " runs did not end soundly (of "
                         << harness.CallCount() << " calls)";
}

INSTANTIATE_TEST_SUITE_P(Commands, FaultInjection, ::testing::ValuesIn(faults::FaultCommands()),
                         [](const ::testing::TestParamInfo<faults::FaultCommand>& info) {
                             std::string name;
                             for (char c : info.param.name) name += std::isalnum((unsigned char)c) ? c : '_';
                             return name;
                         });

}  // namespace

TEST(FaultSample, SpreadsEvenlyAndKeepsBothEnds)
{
    EXPECT_EQ(faults::EvenSample(3, 500), (std::vector<long>{1, 2, 3}));
    std::vector<long> s = faults::EvenSample(14600, 500);
    ASSERT_EQ(s.size(), 500u);
    EXPECT_EQ(s.front(), 1);
    EXPECT_EQ(s.back(), 14600);
    EXPECT_TRUE(std::is_sorted(s.begin(), s.end()));
}
