// The one record of state that outlives a host call, reached through `g`.
#pragma once
#include "AIMenu.h"
#include "AINotifier.h"
#include "AIPanel.h"
#include "SPBasic.h"

class wxWindow;

struct Globals {
    AIMenuItemHandle MenuAbout, MenuCutline, MenuOutline, MenuLauncher, MenuSubtract, MenuZelvaneOutput,
        MenuSetting, MenuMultiLayer, Menu25DOutput, MenuBraille, MenuTaper, MenuWatermark;
    AINotifierHandle NotifierAppStarted, NotifierDocOpened;
    AIPanelRef LauncherPanel;
    SPAccessRef LauncherAccess;  // the plug-in's access record, taken when the panel is made
    SPBasicSuite* BasicSuite;
    char Language[64];
    char* MessageTable;  // array of MessageEntry (640 bytes each)
    ai::int32 MessageCount;
    float ExtractFrameOffset;
    char ExtractFrameJoin[32];
    float ExtractFrameMiterLimit;
    bool ExtractFrameInside;
    SPPluginRef PluginRef;
    float AIMajorVersion, AIMinorVersion;
    ai::int16 OSEnvironment;
    bool OnlineInfoCheck;
    char ZVEpsFilePath[1024];
    bool PrintLayerCheck;
    ai::int16 MultiLayerSelect;
    ai::int32 ZV25DOutputMode, ZV25DOutputLevel, ZV25DOutputShape, ZV25DOutputOrder;
    ai::int32 BrailleMode;
    ai::int32 BrailleTypeJISADA;
    ai::int32 BrailleLevel[2];           // [0] standard, [1] high speed
    ai::int32 BrailleCompositeOrder[2];  // [0] standard, [1] high speed
    bool BrailleWhite;
    float TaperDiameterUpper, TaperDiameterLower, TaperMediaHeight, TaperDesignPsition;
    char WatermarkHotFolderPath[1024];
    char WatermarkHotFolderPathHistory[10][1024];
    char WatermarkPreviewFolderPath[1024];
    bool WatermarkMirror;
    bool WatermarkLight;
    void* WatermarkPreviewArt[2];  // art handles
    char SavedLocale[256];
    wxWindow* WxParentWindow;
    double ScaleFactor;
    ai::int32 ItemCreateStyle;
    bool StartupOnlineInfo;
};

extern Globals* g;
