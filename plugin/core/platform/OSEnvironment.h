// Which generation of the operating system the plug-in runs on: 2 for a modern system, 1 for an
// old one that lacks the services some commands use.
#pragma once
#include "ASTypes.h"

ai::int16 GetOSEnvironment();

// The system version as a four-digit BCD number (0x1040 for 10.4); 0 when it is not known.
// Versions below 0x1040 lack the service that starts the online-information companion.
ai::int32 GetSystemVersion();
