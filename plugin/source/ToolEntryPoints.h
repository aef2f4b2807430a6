// The commands the menu and the launcher panel start. Each reports its own errors.
#pragma once
#include "AINotifier.h"
#include "SPBasic.h"

void goAbout(const SPMessageData* message);
void ConvertCutline();
void ExtractFrameMain();
void ZelvaneEPS();
void SubtractArea();
void MultiLayerMain();
void BrailleMain();
void ZVOutput25DMain();
void WatermarkToolMain();
void SettingMain();
void TaperMain();

// Builds the launcher panel when the host has started.
ASErr CreateLauncherDialog(AINotifierMessage* message);
// Starts the online-information companion.
ASErr CallOnlineInfo(bool atStartup);
