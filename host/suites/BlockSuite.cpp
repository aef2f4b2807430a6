// Sized memory blocks.
#include "AIBlock.h"
#include "app/SuiteRegistry.h"
#include "suites/BlockHeap.h"
#include "suites/HostSuites.h"

namespace zvhost {
namespace {
AIBlockSuite sBlock = {AllocateHostBlock, FreeHostBlock, ReallocateHostBlock, HostBlockSize};
}

void RegisterBlockSuite(SuiteRegistry& registry) { registry.Add(kAIBlockSuite, kAIBlockSuiteVersion, &sBlock); }

}  // namespace zvhost
