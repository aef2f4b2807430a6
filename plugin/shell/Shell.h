// The plug-in shell: the suites acquired for each host call and the answers to the plug-in
// interface's own messages.
#pragma once
#include "SPBasic.h"

// Nested acquisitions: only the outermost acquires and only the outermost releases.
extern ai::int16 gAcquireCount;

// Acquires every host suite of the import table (a version the host does not have is retried one
// lower; a suite it does not have at all stays null), then installs the toolkit's own ADM suites.
// Any other failure of the host releases what was acquired and is returned.
ASErr acquireSuites(SPBasicSuite* basic);
// Releases the host suites when the outermost acquisition ends. Returns 0.
ASErr releaseSuites(SPBasicSuite* basic);

// Allocates the globals; the block suites they come from are held until FreeGlobals.
ASErr StartupPlugin(SPInterfaceMessage* message);
ASErr ShutdownPlugin(SPInterfaceMessage* message);
// Frees the globals and the message table with the held block suites, then gives those back.
void FreeGlobals(SPInterfaceMessage* message);
ASErr AboutPlugin(SPInterfaceMessage* message);
ASErr UnloadPlugin(SPAccessMessage* message);
ASErr ReloadPlugin(SPAccessMessage* message);
// Called for every message that failed; the host has the code already.
void report_error(void* message, ASErr error);

// Points the ADM suite pointers at the toolkit's own records (done by every acquisition).
void InstallToolkitSuites();
// Hands the dialog toolkit the host suites and the settings of `g` it follows; again after `g`
// moved. DisconnectToolkit leaves it on its defaults, before `g` is freed.
void ConnectToolkit();
void DisconnectToolkit();

// The version an import-table row currently asks for (lowered by one when the host refused it).
ai::int32 ImportedSuiteVersion(const char* name);
