// The basic suite and the SP suites: acquisition, blocks, plug-in access, names and files, and
// messages between plug-ins.
#include <cstring>

#include "AIFilePath.h"
#include "app/Host.h"
#include "suites/BlockHeap.h"
#include "suites/HostSuites.h"
#include "suites/SuiteCalls.h"

namespace zvhost {
namespace {

ASErr AcquireSuite(const char* name, ai::int32 version, const void** suite)
{
    Host* host = CurrentHost();
    if (!host || !name) return kBadParameterErr;
    // The registry matches name and version, and its error code goes back to the plug-in
    // unchanged.
    return host->Suites().Acquire(name, version, suite);
}

ASErr ReleaseSuite(const char* name, ai::int32 version)
{
    Host* host = CurrentHost();
    if (!host || !name) return kBadParameterErr;
    return host->Suites().Release(name, version);
}

// Null equals nothing, not even another null. The comparison is by bytes, so case matters.
ASBoolean IsEqual(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

// Fills the last slot of the basic table, so a plug-in that calls it gets an error code back.
ASErr Undefined() { return kUnimplementedErr; }

// The block functions are the same ones that serve the SP Blocks table, so a block allocated
// through one table can be resized or freed through the other.
SPBasicSuite sBasic = {
    ZV_SUITE_CALL(AcquireSuite),
    ZV_SUITE_CALL_THAT_CANNOT_FAIL(ReleaseSuite),
    ZV_SUITE_CALL(IsEqual),
    ZV_SUITE_CALL(AllocateHostBlock),
    ZV_SUITE_CALL_THAT_CANNOT_FAIL(FreeHostBlock),
    ZV_SUITE_CALL(ReallocateHostBlock),
    ZV_SUITE_CALL(Undefined),
};

// --- SP Access
ASErr GetPluginAccess(SPPluginRef plugin, SPAccessRef* access)
{
    // The reference handed out is the address of the access record reached through the plug-in,
    // not a new object, so the caller has nothing to release.
    if (!plugin || !access) return kBadParameterErr;
    *access = &plugin->access;
    return kNoErr;
}
ASErr IsAccessLoaded(SPAccessRef access, ASBoolean* loaded)
{
    // The access record leads back to its plug-in, so the loaded state is read at the time of the
    // call.
    if (!access || !loaded) return kBadParameterErr;
    *loaded = access->plugin->loaded;
    return kNoErr;
}
SPAccessSuite sAccess = {
    ZV_SUITE_CALL(GetPluginAccess),
    ZV_SUITE_CALL(IsAccessLoaded),
};

// --- SP Blocks
ASErr SPAllocateBlock(size_t size, const char*, void** block) { return AllocateHostBlock(size, block); }
// The unnamed string is ignored, as in SPAllocateBlock; only the size and the block reach the
// heap.
ASErr SPReallocateBlock(void* block, size_t size, const char*, void** newBlock)
{
    return ReallocateHostBlock(block, size, newBlock);
}
SPBlocksSuite sBlocks = {
    ZV_SUITE_CALL(SPAllocateBlock),
    ZV_SUITE_CALL_THAT_CANNOT_FAIL(FreeHostBlock),
    ZV_SUITE_CALL(SPReallocateBlock),
};

// --- SP Interface
ASErr SendPluginMessage(SPPluginRef plugin, const char* caller, const char* selector, void* message, ASErr* result)
{
    Host* host = CurrentHost();
    if (!host || !plugin || !message || !result) return kBadParameterErr;
    // A plug-in that has not been started is refused before anything is sent, and *result is left
    // untouched.
    if (!plugin->started) return kBadParameterErr;
    *result = host->SendMessage(plugin, caller, selector, message);
    // kNoErr says only that the message was sent. What the plug-in answered is in *result, so a
    // caller has to look at both.
    return kNoErr;
}
SPInterfaceSuite sInterface = {
    ZV_SUITE_CALL(SendPluginMessage),
};

// --- SP Plug-ins
ASErr SetPluginName(SPPluginRef plugin, const char* name)
{
    if (!plugin || !name) return kBadParameterErr;
    // The text is copied, so the caller keeps its own buffer. A pointer obtained earlier from
    // GetPluginName should not be used after this.
    plugin->name = name;
    return kNoErr;
}
ASErr GetPluginName(SPPluginRef plugin, const char** name)
{
    // The name handed out is the plug-in's own string, not a copy: the caller must not free it,
    // and it holds only until the name changes or the plug-in goes away.
    if (!plugin || !name) return kBadParameterErr;
    *name = plugin->name.c_str();
    return kNoErr;
}
ASErr GetPluginFileSpecification(SPPluginRef plugin, ai::FilePath* path)
{
    if (!plugin || !path) return kBadParameterErr;
    *path = ai::FilePath(plugin->bundlePath);
    return kNoErr;
}
ASErr FindPlugin(const char* name, SPPluginRef* plugin)
{
    Host* host = CurrentHost();
    if (!host || !name || !plugin) return kBadParameterErr;
    *plugin = host->FindPlugin(name);
    // When no plug-in is found, *plugin has already been set to null, so the caller never keeps an
    // old value alongside kNotFoundErr.
    return *plugin ? kNoErr : kNotFoundErr;
}
SPPluginsSuite sPlugins = {
    ZV_SUITE_CALL(SetPluginName),
    ZV_SUITE_CALL(GetPluginName),
    ZV_SUITE_CALL(GetPluginFileSpecification),
    ZV_SUITE_CALL(FindPlugin),
};

}  // namespace

// The basic table is not among the suites registered below. AcquireSuite is itself one of its
// entries, so a plug-in needs this table in hand before it can ask for another.
SPBasicSuite* HostBasicSuite() { return &sBasic; }

void RegisterSPSuites(SuiteRegistry& registry)
{
    // The registry receives pointers to the tables, which have static storage and so stay in place
    // until the process ends.
    registry.Add(kSPAccessSuite, kSPAccessSuiteVersion, &sAccess);
    registry.Add(kSPBlocksSuite, kSPBlocksSuiteVersion, &sBlocks);
    registry.Add(kSPInterfaceSuite, kSPInterfaceSuiteVersion, &sInterface);
    registry.Add(kSPPluginsSuite, kSPPluginsSuiteVersion, &sPlugins);
}

}  // namespace zvhost
