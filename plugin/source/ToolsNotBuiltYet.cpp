// Commands that are not part of this build yet. Each definition goes away when its command's
// own source file is added.
#include "Suites.h"
#include "ToolEntryPoints.h"

static void NotAvailable()
{
    if (sAIUser) sAIUser->MessageAlert(ai::UnicodeString("This command is not available in this build yet."));
}

void ConvertCutline() { NotAvailable(); }
void ExtractFrameMain() { NotAvailable(); }
void SubtractArea() { NotAvailable(); }
void MultiLayerMain() { NotAvailable(); }
void BrailleMain() { NotAvailable(); }
void ZVOutput25DMain() { NotAvailable(); }
void WatermarkToolMain() { NotAvailable(); }
void TaperMain() { NotAvailable(); }

ASErr CreateLauncherDialog(AINotifierMessage*) { return kNoErr; }
