// Sized memory blocks.
#include "AIBlock.h"
#include "app/SuiteRegistry.h"
#include "suites/BlockHeap.h"
#include "suites/HostSuites.h"
#include "suites/SuiteCalls.h"

namespace zvhost {
namespace {
// Entries fill AIBlockSuite by position, so their order must follow that struct. The heap
// functions do their own checks on blocks and output pointers.
AIBlockSuite sBlock = {
    ZV_SUITE_CALL(AllocateHostBlock),
    ZV_SUITE_CALL_THAT_CANNOT_FAIL(FreeHostBlock),
    ZV_SUITE_CALL(ReallocateHostBlock),
    ZV_SUITE_CALL(HostBlockSize),
};
}

void RegisterBlockSuite(SuiteRegistry& registry) { registry.Add(kAIBlockSuite, kAIBlockSuiteVersion, &sBlock); }

}  // namespace zvhost
