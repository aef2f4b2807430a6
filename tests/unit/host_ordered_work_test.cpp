// Pieces made on several threads are used in order, at most `window` of them wait, and the first
// failure in piece order is the one returned, whichever thread met a failure first.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "base/OrderedWork.h"
#include "unit/HostErrorCompare.h"

using namespace zvhost;

TEST(OrderedWork, UsesPiecesInOrderWithinTheWindow)
{
    for (unsigned threads : {1u, 2u, 8u}) {
        const size_t window = 3;
        std::atomic<size_t> made{0};
        std::string used;
        size_t usedCount = 0;
        bool overran = false;
        HostError error = MakeInOrder(
            40, threads, window,
            [&](size_t piece, std::string& text) {
                // Later pieces are quicker, so that they would finish first if nothing held them.
                std::this_thread::sleep_for(std::chrono::microseconds(40 - piece));
                text = std::to_string(piece) + ",";
                ++made;
                return HostError{};
            },
            [&](size_t piece, std::string& text) {
                if (made.load() > usedCount + window) overran = true;
                EXPECT_EQ(piece, usedCount);
                ++usedCount;
                used += text;
                return HostError{};
            });
        EXPECT_EQ(error, "");
        std::string expected;
        for (int i = 0; i < 40; ++i) expected += std::to_string(i) + ",";
        EXPECT_EQ(used, expected) << threads << " threads";
        EXPECT_FALSE(overran) << "more than " << window << " pieces waited";
    }
}

TEST(OrderedWork, ReturnsTheFirstFailureInPieceOrder)
{
    for (unsigned threads : {1u, 4u}) {
        size_t usedCount = 0;
        HostError error = MakeInOrder(
            30, threads, 8,
            [&](size_t piece, std::string&) {
                // Piece 12 fails late, piece 15 at once: 12's failure is the one reported.
                if (piece == 12) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    return HostError{ErrorKind::BadInput, "piece 12"};
                }
                if (piece == 15) return HostError{ErrorKind::Io, "piece 15"};
                return HostError{};
            },
            [&](size_t, std::string&) {
                ++usedCount;
                return HostError{};
            });
        EXPECT_EQ(error, "piece 12") << threads;
        EXPECT_EQ(usedCount, 12u) << "nothing after the failure is used";
    }
    // A failure of the output stops the work.
    size_t made = 0;
    HostError error = MakeInOrder(
        100, 1, 4, [&](size_t, std::string&) { return ++made, HostError{}; },
        [&](size_t piece, std::string&) { return piece == 3 ? HostError{ErrorKind::Io, "disk full"} : HostError{}; });
    EXPECT_EQ(error, "disk full");
    EXPECT_EQ(made, 4u);
}
