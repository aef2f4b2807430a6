// The plug-in architecture layer: the basic suite handed to every message, the message records,
// the caller/selector strings, and the SP suites (access, blocks, interface, plug-ins).
#pragma once
#include "ASTypes.h"

namespace ai { class FilePath; }

typedef struct SPPlugin* SPPluginRef;
typedef struct SPAccess* SPAccessRef;

// The entry point every plug-in exports.
typedef ASErr (*PluginMainProc)(const char* caller, const char* selector, void* message);
#define kPluginMainSymbol "PluginMain"

struct SPBasicSuite {
    ASErr (*AcquireSuite)(const char* name, ai::int32 version, const void** suite);
    ASErr (*ReleaseSuite)(const char* name, ai::int32 version);
    ASBoolean (*IsEqual)(const char* a, const char* b);
    ASErr (*AllocateBlock)(size_t size, void** block);
    ASErr (*FreeBlock)(void* block);
    ASErr (*ReallocateBlock)(void* block, size_t newSize, void** newBlock);
    ASErr (*Undefined)();
};

// Every message starts with this record.
struct SPMessageData {
    ai::int32 SPCheck;  // kSPValidSPMessageData
    SPPluginRef self;
    void* globals;      // the plug-in's slot, kept by the host across unload/reload
    SPBasicSuite* basic;
};
constexpr ai::int32 kSPValidSPMessageData = FourCharCode("SPCk");

struct SPInterfaceMessage { SPMessageData d; };
struct SPAccessMessage { SPMessageData d; };

#define kSPAccessCaller "SP Access"
#define kSPAccessUnloadSelector "Unload"
#define kSPAccessReloadSelector "Reload"
#define kSPInterfaceCaller "SP Interface"
#define kSPInterfaceStartupSelector "Startup"
#define kSPInterfaceAboutSelector "About"
#define kSPInterfaceShutdownSelector "Shutdown"

#define kSPAccessSuite "SP Access Suite"
#define kSPAccessSuiteVersion 3
struct SPAccessSuite {
    ASErr (*GetPluginAccess)(SPPluginRef plugin, SPAccessRef* access);
    ASErr (*IsAccessLoaded)(SPAccessRef access, ASBoolean* loaded);
};

#define kSPBlocksSuite "SP Blocks Suite"
#define kSPBlocksSuiteVersion 2
struct SPBlocksSuite {
    ASErr (*AllocateBlock)(size_t size, const char* debugName, void** block);
    ASErr (*FreeBlock)(void* block);
    ASErr (*ReallocateBlock)(void* block, size_t newSize, const char* debugName, void** newBlock);
};

#define kSPInterfaceSuite "SP Interface Suite"
#define kSPInterfaceSuiteVersion 2
struct SPInterfaceSuite {
    // Sends a message to another plug-in; its answer lands in *result. The host's own reference
    // (AIMenu.h: the owner of the host's menu items) takes "AI Menu" messages for those items.
    ASErr (*SendMessage)(SPPluginRef plugin, const char* caller, const char* selector, void* message,
                         ASErr* result);
};

#define kSPPluginsSuite "SP Plug-ins Suite"
#define kSPPluginsSuiteVersion 4
struct SPPluginsSuite {
    ASErr (*SetPluginName)(SPPluginRef plugin, const char* name);
    ASErr (*GetPluginName)(SPPluginRef plugin, const char** name);
    // The plug-in's file: the bundle directory ("…/Plug-ins/ZelvaneAI.aip").
    ASErr (*GetPluginFileSpecification)(SPPluginRef plugin, ai::FilePath* path);
    ASErr (*FindPlugin)(const char* name, SPPluginRef* plugin);
};
