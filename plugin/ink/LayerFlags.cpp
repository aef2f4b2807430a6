/*
 * Records five flags of each layer in one block so that they can be put back after being changed.
 * The order is Save, Restore, Release: Restore only reads the block, and Release frees it. Save
 * may stop halfway with an error, and savedFrom then tells Restore which layers were recorded.
 */
#include "ink/LayerFlags.h"

#include <cstring>

#include "AIBlock.h"
#include "AILayer.h"
#include "core/ExceptionFrame.h"
#include "core/Memory.h"
#include "core/Suites.h"

namespace ink {

namespace {

constexpr int kLayerFlagCount = 5;

}  // namespace

void LayerFlags::Save()
{
    count = 0;
    savedFrom = 0;
    Exception(sAILayer->CountLayers(&count));
    savedFrom = count;
    // The extra byte keeps the size above zero when there are no layers.
    Exception(sAIBlock->AllocateBlock((size_t)count * kLayerFlagCount + 1, &block));
    auto* bytes = static_cast<unsigned char*>(block);
    for (ai::int32 n = count - 1; n >= 0; --n) {
        AILayerHandle layer = nullptr;
        Exception(sAILayer->GetNthLayer(n, &layer));
        AIBoolean v[kLayerFlagCount] = {};
        Exception(sAILayer->GetLayerVisible(layer, &v[0]));
        Exception(sAILayer->GetLayerPreview(layer, &v[1]));
        Exception(sAILayer->GetLayerEditable(layer, &v[2]));
        Exception(sAILayer->GetLayerPrinted(layer, &v[3]));
        Exception(sAILayer->GetLayerIsTemplate(layer, &v[4]));
        std::memcpy(bytes + n * kLayerFlagCount, v, kLayerFlagCount);
        // Moved only once all five flags are stored: if layer 1 of 4 fails, savedFrom stays 2 and
        // Restore handles layers 2 and 3.
        savedFrom = n;
    }
}

void LayerFlags::Restore() const
{
    const auto* bytes = static_cast<const unsigned char*>(block);
    for (ai::int32 n = savedFrom; bytes && n < count; ++n) {
        // Each step that fails is tried once more: the document must not keep a layer hidden or
        // unlocked because one call failed. Only a flag that differs is set.
        AILayerHandle layer = nullptr;
        if (sAILayer->GetNthLayer(n, &layer) != kNoErr && sAILayer->GetNthLayer(n, &layer) != kNoErr) continue;
        if (!layer) continue;
        const unsigned char* f = bytes + n * kLayerFlagCount;
        auto put = [&](ASErr (*get)(AILayerHandle, AIBoolean*), ASErr (*set)(AILayerHandle, AIBoolean), unsigned char want) {
            AIBoolean now = !want;
            // A flag that cannot be read counts as different and is set anyway.
            if (get(layer, &now) == kNoErr && (now != 0) == (want != 0)) return;
            if (set(layer, want) != kNoErr) set(layer, want);
        };
        // The indexes must match the order in which Save fills its array.
        put(sAILayer->GetLayerVisible, sAILayer->SetLayerVisible, f[0]);
        put(sAILayer->GetLayerPreview, sAILayer->SetLayerPreview, f[1]);
        put(sAILayer->GetLayerEditable, sAILayer->SetLayerEditable, f[2]);
        put(sAILayer->GetLayerPrinted, sAILayer->SetLayerPrinted, f[3]);
        put(sAILayer->GetLayerIsTemplate, sAILayer->SetLayerIsTemplate, f[4]);
    }
}

void LayerFlags::Release()
{
    if (block) MyDisposePtr(block);
    // With the pointer cleared, a second Release or a later Restore does nothing.
    block = nullptr;
}

}  // namespace ink
