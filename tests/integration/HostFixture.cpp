/*
 * Runs the linked plug-in code inside a real host for a test. StartHost registers the host's
 * suites before it adds and starts the plug-in, and announces application start only when that
 * succeeded; RunMenu then drives it by menu key. PluginMessageScope instead lets a test call
 * plug-in functions directly, within a host message and with suites acquired.
 */
#include "HostFixture.h"

#include <cstdlib>

#include "shell/PluginMain.h"
#include "shell/Shell.h"
#include "suites/BlockHeap.h"

std::string BuildPluginsDir() { return ZV_PLUGINS_DIR; }

void PluginInHost::SetUp() { fBlocksBefore = zvhost::LiveHostBlocks(); }

void PluginInHost::TearDown() { StopHost(); }

ASErr PluginInHost::StartHost(const std::string& locale, ai::int32 major, const std::string& preferencesPath)
{
    zvhost::HostOptions o;
    o.pluginsDir = BuildPluginsDir();
    o.localeCode = locale;
    o.majorVersion = major;
    o.preferencesPath = preferencesPath;
    fHost = std::make_unique<zvhost::Host>(o, fUI);
    zvhost::RegisterHostSuites(*fHost);
    fPlugin = fHost->AddLinkedPlugin(o.pluginsDir + "/ZelvaneAI.aip", PluginMain);
    ASErr err = fHost->StartPlugin(fPlugin);
    if (!err) fHost->ApplicationStarted();
    return err;
}

void PluginInHost::StopHost()
{
    // Plug-ins shut down while the host still exists. Without a host this does nothing, so
    // TearDown may follow an explicit StopHost.
    if (fHost) fHost->ShutdownPlugins();
    fHost.reset();
    fPlugin = nullptr;
}

ASErr PluginInHost::RunMenu(const std::string& keyName, int occurrence)
{
    AIMenuItemHandle item = fHost->FindMenuItem(keyName, occurrence);
    if (!item) return kNotFoundErr;
    return fHost->GoMenuItem(item);
}

PluginMessageScope::PluginMessageScope(zvhost::Host& host) : fHost(host)
{
    fHost.EnterMessage();
    acquireSuites(fHost.Basic());
}

PluginMessageScope::~PluginMessageScope()
{
    // Undoes the constructor in reverse order: suites go back while the message is still open.
    releaseSuites(fHost.Basic());
    fHost.LeaveMessage();
}

void PluginWithDocument::SetUp()
{
    PluginInHost::SetUp();
    ASSERT_EQ(StartHost(), kNoErr);
    auto doc = std::make_unique<zvhost::Document>();
    fDoc = doc.get();
    fLayer = fDoc->InsertLayer(nullptr, kPlaceAboveAll, "Layer 1");
    fHost->SetCurrentDocument(std::move(doc));
}
