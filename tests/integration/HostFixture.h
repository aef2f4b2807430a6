// The real plug-in code, linked into the test program, started in the real host.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Host.h"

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

std::string BuildPluginsDir();
