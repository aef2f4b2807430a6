/*
 * Holds the plug-in's command table and the code that walks it. A row ties a command to its menu
 * text, its entry point and its settings, and a setting is reached as a byte offset into the
 * global record `g`. InitGlobal writes the defaults through those offsets and GetPreference then
 * reads stored values over them, so the defaults must go first. Menu handles live in a field of
 * `g` or, for a row that names none, in a static array here; ToolMenuItem hides the difference
 * from ListCommands.
 */
#include "shell/ToolTable.h"

#include <cstring>

#include "core/Preference.h"
#include "core/StringUtils.h"
#include "core/Suites.h"
#include "dialogs/DialogLayout.h"
#include "dialogs/Dialogs.h"
#include "shell/LauncherPanel.h"
#include "shell/MenuHandler.h"
#include "tools/braille/Braille.h"
#include "tools/cutline/ConvertCutline.h"
#include "tools/eps/ZelvaneEPS.h"
#include "tools/extractframe/ExtractFrame.h"
#include "tools/multilayer/MultiLayer.h"
#include "tools/relief/Relief.h"
#include "tools/subtract/SubtractArea.h"
#include "tools/taper/Taper.h"
#include "tools/watermark/Watermark.h"

namespace {

const char* const kZelvaneZelvaneGroup = "Zelvane Zelvane Group";
// Of the rows with a menu item, only the launcher takes kPaletteItem; it is also the only one
// outside the Zelvane group.
constexpr AIMenuItemOption kZelvaneItem = 2, kPaletteItem = 1;

// Braille is written in JIS braille in Japan and in ADA braille elsewhere.
double BrailleTypeForLanguage() { return std::strcmp(g->Language, "JAPANESE") == 0 ? 1 : 2; }

const SettingRow kAboutSettings[] = {
    ZV_SETTING(kBoolean, "OnlineInfoCheck", OnlineInfoCheck, 1, nullptr),
};
const SettingRow kSettingSettings[] = {
    ZV_SETTING(kBoolean, "PrintLayerCheck", PrintLayerCheck, 0, nullptr),
};
const SettingRow kEpsSettings[] = {
    ZV_SETTING(kText, "ZVEpsFilePath", ZVEpsFilePath, 0, ""),
};
// Lengths are in points, 72 to the inch: 1 mm is 72 / 25.4 = 2.8346457.
const SettingRow kExtractFrameSettings[] = {
    ZV_SETTING(kReal, "ExtractFrameOffset", ExtractFrameOffset, 2.8346457, nullptr),  // 1 mm
    ZV_SETTING(kReal, "ExtractFrameMiterLimit", ExtractFrameMiterLimit, 4.0, nullptr),
    ZV_SETTING(kText, "ExtractFrameJoin", ExtractFrameJoin, 0, "<kRoundJoinType>"),
    ZV_SETTING(kBoolean, "ExtractFrameInside", ExtractFrameInside, 1, nullptr),
};
// With a null key GetPreference skips the row, so the selection is 2 after every start-up.
const SettingRow kMultiLayerSettings[] = {
    ZV_SETTING(kInteger, nullptr, MultiLayerSelect, 2, nullptr),
};
// These keys begin with a digit, which a C++ field name cannot, so key and field names differ.
// Renaming a key would lose the value stored under the old one.
const SettingRow kReliefSettings[] = {
    ZV_SETTING(kInteger, "25DZVOutputLevel", ZV25DOutputLevel, 3, nullptr),
    ZV_SETTING(kInteger, "25DZVOutputMode", ZV25DOutputMode, 1, nullptr),
    ZV_SETTING(kInteger, "25DZVOutputShape", ZV25DOutputShape, 1, nullptr),
    ZV_SETTING(kInteger, "25DZVOutputOrder", ZV25DOutputOrder, 1, nullptr),
};
// The JIS/ADA row is written out by hand because ZV_SETTING always leaves computedDefault null.
// Its number 2 is not used while the function is set.
const SettingRow kBrailleSettings[] = {
    ZV_SETTING(kInteger, nullptr, BrailleMode, 1, nullptr),
    {"BrailleTypeJISADA", SettingType::kInteger, offsetof(Globals, BrailleTypeJISADA),
     sizeof(Globals::BrailleTypeJISADA), 2, nullptr, BrailleTypeForLanguage},
    ZV_SETTING(kInteger, "BrailleLevelStandard", BrailleLevel[0], 1, nullptr),
    ZV_SETTING(kInteger, "BrailleLevelHighSpeed", BrailleLevel[1], 1, nullptr),
    ZV_SETTING(kInteger, "BrailleCompositeOrderStandard", BrailleCompositeOrder[0], 1, nullptr),
    ZV_SETTING(kInteger, "BrailleCompositeOrderHighSpeed", BrailleCompositeOrder[1], 1, nullptr),
    ZV_SETTING(kBoolean, "BrailleWhite", BrailleWhite, 0, nullptr),
};
// Points again: the upper diameter is 80 * 72 / 25.4 = 226.77165.
const SettingRow kTaperSettings[] = {
    ZV_SETTING(kReal, "TaperDiameterUpper", TaperDiameterUpper, 226.77165, nullptr),  // 80 mm
    ZV_SETTING(kReal, "TaperDiameterLower", TaperDiameterLower, 170.07874, nullptr),  // 60 mm
    ZV_SETTING(kReal, "TaperMediaHeight", TaperMediaHeight, 311.81104, nullptr),      // 110 mm
    ZV_SETTING(kReal, "TaperDesignPsition", TaperDesignPsition, 85.03937, nullptr),   // 30 mm
};
// `n` is both pasted into the key and used as the array index, so it must be a plain digit: 3
// gives the key "WatermarkHotFolderPathHistory3" and the field WatermarkHotFolderPathHistory[3].
#define ZV_HOT_FOLDER_HISTORY(n) \
    ZV_SETTING(kText, "WatermarkHotFolderPathHistory" #n, WatermarkHotFolderPathHistory[n], 0, "")
const SettingRow kWatermarkSettings[] = {
    ZV_HOT_FOLDER_HISTORY(0), ZV_HOT_FOLDER_HISTORY(1), ZV_HOT_FOLDER_HISTORY(2), ZV_HOT_FOLDER_HISTORY(3),
    ZV_HOT_FOLDER_HISTORY(4), ZV_HOT_FOLDER_HISTORY(5), ZV_HOT_FOLDER_HISTORY(6), ZV_HOT_FOLDER_HISTORY(7),
    ZV_HOT_FOLDER_HISTORY(8), ZV_HOT_FOLDER_HISTORY(9),
    ZV_SETTING(kBoolean, "WatermarkMirror", WatermarkMirror, 0, nullptr),
    // Chosen anew for each job: not read at start-up.
    ZV_SETTING(kBoolean, nullptr, WatermarkLight, 0, nullptr),
    ZV_SETTING(kText, nullptr, WatermarkHotFolderPath, 0, ""),
    ZV_SETTING(kText, nullptr, WatermarkPreviewFolderPath, 0, ""),
};
#undef ZV_HOT_FOLDER_HISTORY

// Expands to two initialisers, the pointer and the row count, filling `settings` and
// `settingCount` together. It needs the array itself; on a pointer the sizeof division would give
// a wrong count.
#define ZV_SETTINGS(table) table, (int)(sizeof table / sizeof table[0])
#define ZV_NO_SETTINGS nullptr, 0

// The setting item shares the multi-layer item's internal name. The taper command has no menu
// item: the launcher starts it with the null handle `MenuTaper` holds.
const ToolRow kTools[] = {
    {"about", "Zelvane About", "<kAboutMenuText>", kZelvaneZelvaneGroup, kZelvaneItem, &Globals::MenuAbout,
     goAbout, kAboutDialogID, ZV_SETTINGS(kAboutSettings), nullptr},
    {"cutline", "Zelvane Cutline", "<kConvCutlineMenuText>", kZelvaneZelvaneGroup, kZelvaneItem,
     &Globals::MenuCutline, [](const SPMessageData*) { cutline::ConvertCutline(); }, 0, ZV_NO_SETTINGS, nullptr},
    {"extract-frame", "Zelvane Outline", "<kOutlineOffsetMenuText>", kZelvaneZelvaneGroup, kZelvaneItem,
     &Globals::MenuOutline, [](const SPMessageData*) { extractframe::ExtractFrameMain(); }, kExtractFrameDialogID,
     ZV_SETTINGS(kExtractFrameSettings), nullptr},
    {"eps", "Zelvane Zelvane Output", "<kZelvaneOutputMenuText>", kZelvaneZelvaneGroup, kZelvaneItem,
     &Globals::MenuZelvaneOutput, [](const SPMessageData*) { eps::ZelvaneEPS(); }, 0, ZV_SETTINGS(kEpsSettings), nullptr},
    {"subtract", "Zelvane Subtract", "<kSubtractMenuText>", kZelvaneZelvaneGroup, kZelvaneItem,
     &Globals::MenuSubtract, [](const SPMessageData*) { subtract::SubtractArea(); }, 0, ZV_NO_SETTINGS, nullptr},
    {"multilayer", "Zelvane MultiLayer", "<kCreateWhiteBlackCaptionn>", kZelvaneZelvaneGroup, kZelvaneItem,
     &Globals::MenuMultiLayer, [](const SPMessageData*) { multilayer::MultiLayerMain(); }, kLayerSelectDialogID, ZV_SETTINGS(kMultiLayerSettings), nullptr},
    {"braille", "Zelvane Braille", "<kBrailleDlgCaption>", kZelvaneZelvaneGroup, kZelvaneItem,
     &Globals::MenuBraille, [](const SPMessageData*) { braille::BrailleMain(); }, kBrailleDialogID, ZV_SETTINGS(kBrailleSettings), nullptr},
    {"relief", "Zelvane 2.5D ZV Output", "<k25DZVOutputCaption>", kZelvaneZelvaneGroup, kZelvaneItem,
     &Globals::Menu25DOutput, [](const SPMessageData*) { relief::ZVOutput25DMain(); }, k25DOutputDialogID, ZV_SETTINGS(kReliefSettings), nullptr},
    {"watermark", "Zelvane Watermark", "<kWatermarkCaption>", kZelvaneZelvaneGroup, kZelvaneItem,
     &Globals::MenuWatermark, [](const SPMessageData*) { watermark::WatermarkToolMain(); }, kWatermarkDialogID, ZV_SETTINGS(kWatermarkSettings), nullptr},
    {"setting", "Zelvane MultiLayer", "<kSettingMenuText>", kZelvaneZelvaneGroup, kZelvaneItem,
     &Globals::MenuSetting, [](const SPMessageData*) { SettingMain(); }, kSettingDialogID,
     ZV_SETTINGS(kSettingSettings), nullptr},
    {"launcher", "Zelvane Launcher", "<kLauncherDlgCaption>", kToolPalettesMenuGroup, kPaletteItem,
     &Globals::MenuLauncher, [](const SPMessageData*) { ToggleLauncherPanel(); }, kLauncherDialogID, ZV_NO_SETTINGS,
     CreateLauncherDialog},
    {"taper", nullptr, nullptr, nullptr, 0, &Globals::MenuTaper, [](const SPMessageData*) { taper::TaperMain(); },
     kTaperDialogID, ZV_SETTINGS(kTaperSettings), nullptr},
};

#undef ZV_SETTINGS
#undef ZV_NO_SETTINGS

// Follows the table, so the handle array and the command list below grow with each new row.
constexpr int kToolCount = (int)(sizeof kTools / sizeof kTools[0]);
// The handles of the items whose row names no field of the global record.
AIMenuItemHandle sOwnItems[kToolCount] = {};

// The address of the setting's field inside `g`. `g` must be allocated, and callers cast the
// result to the type the row states.
void* Field(const SettingRow& s) { return reinterpret_cast<char*>(g) + s.offset; }

// Writes one default into its field. The cast follows the row's type, not the field's, so a row
// that states the wrong type would overwrite the wrong bytes.
void SetDefault(const SettingRow& s)
{
    // A computed default wins over `number`. Text settings use neither and take `text`.
    double number = s.computedDefault ? s.computedDefault() : s.number;
    switch (s.type) {
    case SettingType::kBoolean: *static_cast<bool*>(Field(s)) = number != 0; break;
    case SettingType::kInteger:
        // Integer fields of two and four bytes share one setting type, so the recorded size picks
        // the cast; a four-byte write into a two-byte field would spill into its neighbour.
        if (s.size == sizeof(ai::int16)) *static_cast<ai::int16*>(Field(s)) = (ai::int16)number;
        else *static_cast<ai::int32*>(Field(s)) = (ai::int32)number;
        break;
    case SettingType::kReal: *static_cast<float*>(Field(s)) = (float)number; break;
    // The field's size is passed as the capacity, and a null text becomes an empty string.
    case SettingType::kText: SUcopyCut(static_cast<char*>(Field(s)), s.size, s.text ? s.text : ""); break;
    }
}

// Reads one stored value over the field. Errors are dropped on purpose of the caller's rule that
// an unreadable key keeps its default. The key must not be null; GetPreference checks that.
void ReadStored(const SettingRow& s)
{
    switch (s.type) {
    case SettingType::kBoolean: GetBooleanPreference(s.key, static_cast<bool*>(Field(s))); break;
    case SettingType::kInteger:
        if (s.size == sizeof(ai::int16)) {
            // The integer reader writes four bytes, so a two-byte field goes through a local and
            // is assigned only when the read succeeded.
            ai::int32 value = *static_cast<ai::int16*>(Field(s));
            if (GetIntegerPreference(s.key, &value) == kNoErr) *static_cast<ai::int16*>(Field(s)) = (ai::int16)value;
        } else {
            GetIntegerPreference(s.key, static_cast<ai::int32*>(Field(s)));
        }
        break;
    case SettingType::kReal: GetFloatPreference(s.key, static_cast<float*>(Field(s))); break;
    case SettingType::kText: GetStringPreference(s.key, static_cast<char*>(Field(s)), s.size); break;
    }
}

}  // namespace

const ToolRow* ToolTable(int& count)
{
    count = kToolCount;
    return kTools;
}

// Returns a reference, so a caller can store a new handle as well as read it. `index` is not
// checked and must lie within the table; a row that names a field also needs `g`.
AIMenuItemHandle& ToolMenuItem(int index)
{
    const ToolRow& tool = kTools[index];
    return tool.menuItem ? g->*tool.menuItem : sOwnItems[index];
}

// Clears only the handles kept here; those in `g` are left as they are.
void ForgetToolMenuItems()
{
    for (AIMenuItemHandle& item : sOwnItems) item = nullptr;
}

ASErr ListCommands(ZVCommandListMessage* message)
{
    // Static because the message carries a pointer to it after the return. The next call
    // overwrites the same entries.
    static ZVCommandEntry entries[kToolCount];
    ai::int32 count = 0;
    // Without `g` the loop does not run and the answer is an empty list, still with kNoErr.
    for (int i = 0; g && i < kToolCount; ++i) {
        AIMenuItemHandle item = ToolMenuItem(i);
        // `count` moves only for listed commands, so the entries stay packed. The taper row has no
        // menu name and is passed over.
        if (kTools[i].menuName && item) entries[count++] = ZVCommandEntry{kTools[i].alias, item};
    }
    message->entries = entries;
    message->count = count;
    return kNoErr;
}

void InitGlobal()
{
    for (const ToolRow& tool : kTools)
        for (int i = 0; i < tool.settingCount; ++i) SetDefault(tool.settings[i]);
    // These pointers have no setting row, so they are cleared by hand.
    g->WatermarkPreviewArt[0] = g->WatermarkPreviewArt[1] = nullptr;
}

void GetPreference()
{
    for (const ToolRow& tool : kTools)
        for (int i = 0; i < tool.settingCount; ++i)
            if (tool.settings[i].key) ReadStored(tool.settings[i]);
}
