// Undo of the changes a plug-in message made to the document.
#pragma once
#include "SPBasic.h"

#define kAIUndoSuite "AI Undo Suite"
#define kAIUndoSuiteVersion 1007
struct AIUndoSuite {
    // Reverts every change made to the document since the current message began. May be called
    // several times; changes after a revert are journaled again. Layer visibility, preview,
    // editability, printing and template flags are not covered.
    ASErr (*UndoChanges)();
    // Marks the current transaction as one the user should not see as an undo step.
    ASErr (*SetSilent)(AIBoolean silent);
};
