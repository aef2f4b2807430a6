// Undo and redo of whole commands in the document window.
//
// The document's own journal lives for one transaction (one plug-in message) and is forgotten at
// its end, so it cannot take back a command once the command has finished. The window keeps the
// document's states between commands instead: each state is the document's native text, which
// reads back to the same document (a document written, read and written again gives the same
// text). Undo and redo hand back a state for the window to put in place.
//
// The history is bounded by a number of steps and by the bytes the states take; the oldest
// states go first, the current one always stays.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace zvhost {

class DocumentHistory {
public:
    explicit DocumentHistory(size_t maxSteps = 30, size_t maxBytes = 256u << 20);

    // Forgets everything: `state` is the document as opened.
    void Reset(std::string state);
    // The document after a change named `what` ("Convert to Cut Line"): becomes current; what could
    // be redone is forgotten. A state equal to the current one is no change and is not kept.
    // False when nothing was kept.
    bool Push(std::string state, std::string what);

    // The current state replaced by `state`, no step made (a change that is not undone on its
    // own, the selection, is kept in the state an undo comes back to).
    void Amend(std::string state);

    bool CanUndo() const { return fCurrent > 0; }
    bool CanRedo() const { return fCurrent + 1 < fStates.size(); }
    // The change Undo takes back and the one Redo makes again ("" when none).
    std::string UndoName() const { return CanUndo() ? fStates[fCurrent].what : std::string(); }
    std::string RedoName() const { return CanRedo() ? fStates[fCurrent + 1].what : std::string(); }
    // Moves back or forward one step and gives the state to put in place (null when it cannot).
    const std::string* Undo();
    const std::string* Redo();
    // The current state (null before Reset).
    const std::string* Current() const { return fStates.empty() ? nullptr : &fStates[fCurrent].text; }

    size_t Steps() const { return fStates.size(); }
    size_t Bytes() const { return fBytes; }

private:
    struct State {
        std::string text, what;
    };
    void Trim();

    size_t fMaxSteps, fMaxBytes;
    std::vector<State> fStates;  // oldest first
    size_t fCurrent = 0;
    size_t fBytes = 0;
};

}  // namespace zvhost
