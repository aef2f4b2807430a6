// The five flags of every layer of the document (visible, preview, editable, printed, template),
// saved before an output changes them and put back after the host's undo, which does not cover
// them.
#pragma once
#include "ASTypes.h"

namespace ink {

struct LayerFlags {
    void* block = nullptr;
    ai::int32 count = 0;
    ai::int32 savedFrom = 0;  // layers savedFrom..count-1 hold saved flags (saving goes downwards)

    // Raises the host's error (called in an error frame); what was saved before stays usable.
    void Save();
    // Failures are not raised: each layer whose flags were saved gets back what can be given back
    // (when saving stopped half way, the other layers were not changed either); a flag that could
    // not be set is tried once more.
    void Restore() const;
    void Release();
};

}  // namespace ink
