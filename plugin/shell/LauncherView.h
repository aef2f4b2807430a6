// The launcher panel's content: a wx panel with one picture button per launcher button, each with
// its tool tip, whose click runs PanelWindowProc with the button's number (also its window id).
#pragma once

// `window` is the host panel's platform window (a wxWindow*).
void CreateLauncherView(void* window);
