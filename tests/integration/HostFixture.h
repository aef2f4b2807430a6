// The real plug-in code, linked into the test program, started in the real host.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Host.h"
#include "model/Document.h"
#include "suites/HostSuites.h"
#include "unit/HostErrorCompare.h"

class PluginInHost : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the host (preferences in `preferencesPath`, "" for memory) and starts the plug-in.
    ASErr StartHost(const std::string& locale = "en_US", ai::int32 major = 17,
                    const std::string& preferencesPath = std::string());
    void StopHost();
    ASErr RunMenu(const std::string& keyName, int occurrence = 1);

    zvhost::ScriptedInteraction fUI;
    std::unique_ptr<zvhost::Host> fHost;
    SPPlugin* fPlugin = nullptr;
    long fBlocksBefore = 0;
};

// Plug-in code called straight from a test as the host runs it inside a message: every open
// document in a transaction (so disposed art stays readable until the scope ends) and the host
// suites acquired through the plug-in's shell.
class PluginMessageScope {
public:
    explicit PluginMessageScope(zvhost::Host& host);
    ~PluginMessageScope();
    PluginMessageScope(const PluginMessageScope&) = delete;
    PluginMessageScope& operator=(const PluginMessageScope&) = delete;

private:
    zvhost::Host& fHost;
};

// The plug-in started in the host, with a new current document holding one layer.
class PluginWithDocument : public PluginInHost {
protected:
    void SetUp() override;

    zvhost::Document* fDoc = nullptr;
    zvhost::Layer* fLayer = nullptr;  // "Layer 1", the top layer
};

std::string BuildPluginsDir();
