#include "OSEnvironment.h"

// Every Linux system the plug-in builds on has what the modern environment provides.
ai::int16 GetOSEnvironment() { return 2; }
