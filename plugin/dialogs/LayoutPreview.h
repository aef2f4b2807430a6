// Shows one dialog layout on the host's request, as the dialog's command would build it.
#pragma once
#include "ZVLayoutPreview.h"

ASErr ShowLayoutPreview(ZVLayoutPreviewMessage* message);
