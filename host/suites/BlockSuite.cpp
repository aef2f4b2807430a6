// Sized memory blocks.
#include "AIBlock.h"
#include "BlockHeap.h"
#include "HostSuites.h"
#include "app/SuiteRegistry.h"

namespace zvhost {
namespace {
AIBlockSuite sBlock = {AllocateHostBlock, FreeHostBlock, ReallocateHostBlock, HostBlockSize};
}

void RegisterBlockSuite(SuiteRegistry& registry) { registry.Add(kAIBlockSuite, kAIBlockSuiteVersion, &sBlock); }

}  // namespace zvhost
