// A message zvhost sends to a plug-in to show one of its dialog layouts, so that the layouts can
// be reviewed (and pictured) in every language without running the commands that open them.
#pragma once
#include "SPBasic.h"

#define kCallerZVLayoutPreview "ZV Layout Preview"
#define kSelectorZVShowLayout "Show Layout"

struct ZVLayoutPreviewMessage {
    SPMessageData d;
    ai::int32 index;     // in: which layout, from 0
    ai::int32 dialogID;  // out: the dialog the layout belongs to
    char name[64];       // out: the layout's name
};
// The plug-in answers kNotFoundErr for an index past its last layout; otherwise it shows the
// layout in a modal dialog (which the host's dialog robot closes) and answers 0.
