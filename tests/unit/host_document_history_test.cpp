// The document window's history of whole commands: undo and redo move between the kept states,
// a new change forgets what could be redone, the selection is amended into the current state,
// and the bounds drop the oldest states, never the current one.
#include <gtest/gtest.h>

#include "ui/DocumentHistory.h"

using zvhost::DocumentHistory;

TEST(DocumentHistory, UndoRedoAndANewChangeAfterAnUndo)
{
    DocumentHistory h;
    h.Reset("A");
    EXPECT_FALSE(h.CanUndo());
    EXPECT_TRUE(h.Push("B", "one"));
    EXPECT_TRUE(h.Push("C", "two"));
    EXPECT_FALSE(h.Push("C", "nothing"));  // no change, no step
    EXPECT_EQ(h.UndoName(), "two");
    EXPECT_EQ(*h.Undo(), "B");
    EXPECT_EQ(*h.Undo(), "A");
    EXPECT_EQ(h.Undo(), nullptr);
    EXPECT_EQ(h.RedoName(), "one");
    EXPECT_EQ(*h.Redo(), "B");
    // A change made after an undo: "C" can no longer be redone.
    h.Amend("B selected");
    EXPECT_TRUE(h.Push("D", "three"));
    EXPECT_FALSE(h.CanRedo());
    EXPECT_EQ(*h.Undo(), "B selected");
    EXPECT_EQ(*h.Undo(), "A");
    EXPECT_EQ(h.Steps(), 3u);
}

TEST(DocumentHistory, BoundsDropTheOldestStatesAndKeepTheCurrentOne)
{
    struct Case {
        size_t maxSteps, maxBytes;
        size_t steps;  // states kept after A, BB, CCC, DDDD
        const char* oldest;
    } cases[] = {
        {30, 1000, 4, "A"},
        {2, 1000, 3, "BB"},  // two undos need three states
        {30, 7, 2, "CCC"},   // CCC + DDDD = 7 bytes
        {30, 3, 1, "DDDD"},  // over the budget alone: the current state stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.maxSteps) + " steps, " + std::to_string(c.maxBytes) + " bytes");
        DocumentHistory h(c.maxSteps, c.maxBytes);
        h.Reset("A");
        h.Push("BB", "b");
        h.Push("CCC", "c");
        h.Push("DDDD", "d");
        EXPECT_EQ(h.Steps(), c.steps);
        EXPECT_EQ(*h.Current(), "DDDD");
        const std::string* state = h.Current();
        while (h.CanUndo()) state = h.Undo();
        EXPECT_EQ(*state, c.oldest);
        size_t bytes = 0;
        while (true) {
            bytes += h.Current()->size();
            if (!h.Redo()) break;
        }
        EXPECT_EQ(h.Bytes(), bytes);
    }
}
