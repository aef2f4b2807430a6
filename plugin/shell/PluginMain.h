// The plug-in's entry point, called by the host for every message.
#pragma once
#include "SPBasic.h"

#define ZV_EXPORT __attribute__((visibility("default")))

extern "C" ZV_EXPORT ASErr PluginMain(const char* caller, const char* selector, void* message);
