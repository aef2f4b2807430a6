// Which generation of the operating system the plug-in runs on: 2 for a modern system, 1 for an
// old one that lacks the services some commands use.
#pragma once
#include "ASTypes.h"

ai::int16 GetOSEnvironment();
