// A message zvhost sends to a plug-in to learn the short names of its commands (the names a user
// gives on zvhost's command line, such as "eps"), each with the menu item that runs it. The
// plug-in keeps the list; the host never needs a copy of its own.
#pragma once
#include "AIMenu.h"
#include "SPBasic.h"

#define kCallerZVCommands "ZV Commands"
#define kSelectorZVListCommands "List Commands"

struct ZVCommandEntry {
    const char* alias;        // the short name
    AIMenuItemHandle item;    // the menu item that runs the command
};

struct ZVCommandListMessage {
    SPMessageData d;
    const ZVCommandEntry* entries;  // out: the plug-in's list, valid until it shuts down
    ai::int32 count;                // out
};
