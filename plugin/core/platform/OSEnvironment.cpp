#include "core/platform/OSEnvironment.h"

// Every Linux system the plug-in builds on has what the modern environment provides.
ai::int16 GetOSEnvironment() { return 2; }

// A version past every threshold the commands check.
ai::int32 GetSystemVersion() { return 0x1100; }
