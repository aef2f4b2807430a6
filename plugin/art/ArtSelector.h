// Collecting the selection into art sets, walking a group's contents in pre-order, and selecting
// or deselecting art. Every function opens its own error frame and returns the host's error code;
// a function that returns a set hands it to the caller, who frees it with DisposeArtSet.
#pragma once
#include <cstddef>
#include <vector>

#include "AIArtSet.h"
#include "AILayer.h"

// A new set holding the document's current selection (every selected object at any depth).
ASErr GetSelectedArt(AIArtSet* set, size_t* count);
// A new set of every selected path (type 2, selected).
ASErr GetSelectedPath(AIArtSet* set, size_t* count);
// The number of selected paths. A failure is raised again in the caller's frame (0 is returned
// when no frame is open).
size_t GetSelectedPathCount();
// Clears `paths` and appends every selected path that has a parent, in set order.
ASErr GetSelectedPathVector(std::vector<AIArtHandle>& paths);
// A new set of the compound paths whose first member is selected.
ASErr GetSelectedCompound(AIArtSet* set, size_t* count);
// Frees *set when it is not null and sets it to null.
ASErr DisposeArtSet(AIArtSet* set);
// Clears the selected attribute of every selected object; a failure is returned (an object left
// selected would be worked on as if chosen).
ASErr DeselectAll();
// Selects every object of the set that is still in the document.
ASErr ReselectArt(AIArtSet set);
// Brings the document up to date after the plug-in changed the selection.
ASErr RenewalSelectState();
// Sets `attribute` (kArtSelected, kArtLocked, kArtHidden ...) on `art` and on everything inside
// it; `value` non-zero sets the attribute, zero clears it. The selected attribute is changed only
// on objects that are neither locked nor hidden. A null art does nothing.
ASErr SetDeepAttr(AIArtHandle art, ai::int32 attribute, ai::int32 value);
// The object after `art` in a pre-order walk of `root` (the walk starts with `root` itself), or
// null at the end of the walk.
ASErr NextArtInGroup(AIArtHandle root, AIArtHandle art, AIArtHandle* next);
// The object after `art` and everything inside it in that walk: its next sibling, or the next
// sibling of the nearest object around it that has one, below `root`; null at the end.
ASErr GetNextArtInSibling(AIArtHandle root, AIArtHandle art, AIArtHandle* next);
// Selects the objects at index 0 and 1 of the layer's art set (the layer's group and its
// frontmost object). Fails with the host's index error when the set holds fewer than two.
ASErr SelectArtInLayer(AILayerHandle layer);
// Makes every layer editable and unlocks every locked object (an object on a hidden layer is
// unlocked with its layer shown for the moment, since the host changes no hidden layer's art).
// A layer the host refuses to unlock while the document is in isolation mode raises
// kErrInIsolation. Returns the first failure.
ASErr UnlockLayerAndArt();
