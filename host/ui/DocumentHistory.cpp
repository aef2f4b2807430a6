/*
 * Keeps whole document texts in one list with an index to the current one. Undo and Redo only move
 * the index, while Push, Amend and Reset change the list and keep fBytes equal to the summed text
 * sizes.
 */
#include "ui/DocumentHistory.h"

#include <utility>

namespace zvhost {

DocumentHistory::DocumentHistory(size_t maxSteps, size_t maxBytes) : fMaxSteps(maxSteps), fMaxBytes(maxBytes) {}

void DocumentHistory::Reset(std::string state)
{
    fStates.clear();
    fBytes = state.size();
    fStates.push_back({std::move(state), std::string()});
    fCurrent = 0;
}

bool DocumentHistory::Push(std::string state, std::string what)
{
    // Compared before the redo tail is cut, so pushing unchanged text leaves redo available.
    if (!fStates.empty() && fStates[fCurrent].text == state) return false;
    while (fStates.size() > fCurrent + 1) {
        fBytes -= fStates.back().text.size();
        fStates.pop_back();
    }
    // The size must be read before the move below empties `state`.
    fBytes += state.size();
    fStates.push_back({std::move(state), std::move(what)});
    fCurrent = fStates.size() - 1;
    Trim();
    return true;
}

void DocumentHistory::Amend(std::string state)
{
    if (fStates.empty()) return Reset(std::move(state));
    fBytes = fBytes - fStates[fCurrent].text.size() + state.size();
    fStates[fCurrent].text = std::move(state);
    Trim();
}

void DocumentHistory::Trim()
{
    // Steps are the changes between states: maxSteps undos need maxSteps + 1 states. The
    // current state is never dropped.
    size_t drop = 0;
    size_t bytes = fBytes;
    // Stopping at fCurrent also spares the redo states, even over the byte limit. With fMaxSteps
    // 2, four small states and fCurrent 3, one state goes and fCurrent becomes 2.
    while (drop < fCurrent && (fStates.size() - drop > fMaxSteps + 1 || bytes > fMaxBytes))
        bytes -= fStates[drop++].text.size();
    if (drop == 0) return;
    fStates.erase(fStates.begin(), fStates.begin() + (long)drop);
    fBytes = bytes;
    fCurrent -= drop;
}

const std::string* DocumentHistory::Undo()
{
    if (!CanUndo()) return nullptr;
    // The pointer leads into fStates, so use or copy the text before the next Push, Amend or
    // Reset.
    return &fStates[--fCurrent].text;
}

const std::string* DocumentHistory::Redo()
{
    if (!CanRedo()) return nullptr;
    return &fStates[++fCurrent].text;
}

}  // namespace zvhost
