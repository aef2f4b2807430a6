/*
 * Wraps the host's preference suite and uses it to fill the settings in `g`. The wrappers put
 * every key under one prefix and return kSuiteNotFoundErr when the suite is absent. A getter
 * changes the caller's value only when the host reports success. GetPreference relies on that: it
 * ignores the results, so InitGlobal must run first for a missing key to leave a usable default.
 */
#include "Preference.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "Globals.h"
#include "StringUtils.h"
#include "Suites.h"

ASErr GetBooleanPreference(const char* key, bool* value)
{
    if (!sAIPreference) return kSuiteNotFoundErr;
    // The host works with its own AIBoolean type, so the value is read into a local and converted
    // to bool.
    AIBoolean stored = 0;
    ASErr error = sAIPreference->GetBooleanPreference(kPreferencePrefix, key, &stored);
    if (error == kNoErr) *value = stored != 0;
    return error;
}

// The setters hand the host's error back unchanged; the suite check is the only one they make.
ASErr PutBooleanPreference(const char* key, bool value)
{
    if (!sAIPreference) return kSuiteNotFoundErr;
    return sAIPreference->PutBooleanPreference(kPreferencePrefix, key, value ? 1 : 0);
}

ASErr GetIntegerPreference(const char* key, ai::int32* value)
{
    if (!sAIPreference) return kSuiteNotFoundErr;
    // The local starts from the current value, and the copy back waits for success, so a failed
    // read cannot leave a half-changed setting.
    ai::int32 stored = *value;
    ASErr error = sAIPreference->GetIntegerPreference(kPreferencePrefix, key, &stored);
    if (error == kNoErr) *value = stored;
    return error;
}

ASErr PutIntegerPreference(const char* key, ai::int32 value)
{
    if (!sAIPreference) return kSuiteNotFoundErr;
    return sAIPreference->PutIntegerPreference(kPreferencePrefix, key, value);
}

ASErr GetFloatPreference(const char* key, float* value)
{
    if (!sAIPreference) return kSuiteNotFoundErr;
    // The host stores reals as double while the settings are float, so the value is widened for
    // the call and narrowed afterwards.
    double stored = *value;
    ASErr error = sAIPreference->GetRealPreference(kPreferencePrefix, key, &stored);
    if (error == kNoErr) *value = (float)stored;
    return error;
}

ASErr PutFloatPreference(const char* key, float value)
{
    if (!sAIPreference) return kSuiteNotFoundErr;
    return sAIPreference->PutRealPreference(kPreferencePrefix, key, (double)value);
}

// `capacity` is the full size of `value`, terminator included: 64 leaves room for at most 63 bytes
// of text.
ASErr GetStringPreference(const char* key, char* value, size_t capacity)
{
    if (!sAIPreference) return kSuiteNotFoundErr;
    // A capacity of zero has no room even for the terminator, and capacity - 1 below would wrap
    // round.
    if (capacity == 0) return kBadParameterErr;
    // Read aside so that a failed read leaves the field untouched; the host is given the
    // field's size and cuts a longer string itself.
    std::vector<char> stored(capacity, '\0');
    ASErr error = sAIPreference->GetStringPreference(kPreferencePrefix, key, stored.data(), capacity);
    if (error == kNoErr) {
        // Ends the text within the buffer whatever the host wrote, so the copy that follows cannot
        // read past it.
        stored[capacity - 1] = '\0';
        SUcopyCut(value, capacity, stored.data());
    }
    return error;
}

ASErr PutStringPreference(const char* key, const char* value)
{
    if (!sAIPreference) return kSuiteNotFoundErr;
    return sAIPreference->PutStringPreference(kPreferencePrefix, key, value);
}

// Sets start-up defaults directly in `g`, which must be allocated with Language already filled in,
// because the braille type depends on it.
void InitGlobal()
{
    // Lengths are in points: millimetres * 72 / 25.4, so 60 mm gives 170.07874.
    g->ExtractFrameOffset = 2.8346457f;  // 1 mm
    SUcopyCut(g->ExtractFrameJoin, "<kRoundJoinType>");
    g->ExtractFrameMiterLimit = 4.0f;
    g->ExtractFrameInside = true;
    g->OnlineInfoCheck = true;
    g->PrintLayerCheck = false;
    g->MultiLayerSelect = 2;
    g->ZV25DOutputMode = 1;
    g->ZV25DOutputLevel = 3;
    g->ZV25DOutputShape = 1;
    g->ZV25DOutputOrder = 1;
    g->BrailleMode = 1;
    g->BrailleLevel[0] = g->BrailleLevel[1] = 1;
    g->BrailleCompositeOrder[0] = g->BrailleCompositeOrder[1] = 1;
    g->BrailleWhite = false;
    g->BrailleTypeJISADA = std::strcmp(g->Language, "JAPANESE") == 0 ? 1 : 2;  // JIS in Japan, else ADA
    g->TaperDiameterUpper = 226.77165f;  // 80 mm
    g->TaperDiameterLower = 170.07874f;  // 60 mm
    g->TaperMediaHeight = 311.81104f;    // 110 mm
    g->TaperDesignPsition = 85.03937f;   // 30 mm
    g->WatermarkMirror = false;
    g->WatermarkLight = false;
    g->WatermarkHotFolderPath[0] = '\0';
    g->WatermarkPreviewFolderPath[0] = '\0';
    for (auto& entry : g->WatermarkHotFolderPathHistory) entry[0] = '\0';
    g->WatermarkPreviewArt[0] = g->WatermarkPreviewArt[1] = nullptr;
}

// Reads stored values over the defaults. MultiLayerSelect, BrailleMode, WatermarkLight and the two
// current watermark folder paths are not read, so they begin at their defaults each time.
void GetPreference()
{
    GetFloatPreference("ExtractFrameOffset", &g->ExtractFrameOffset);
    GetFloatPreference("ExtractFrameMiterLimit", &g->ExtractFrameMiterLimit);
    GetStringPreference("ExtractFrameJoin", g->ExtractFrameJoin);
    GetBooleanPreference("ExtractFrameInside", &g->ExtractFrameInside);
    GetBooleanPreference("OnlineInfoCheck", &g->OnlineInfoCheck);
    GetStringPreference("ZVEpsFilePath", g->ZVEpsFilePath);
    GetBooleanPreference("PrintLayerCheck", &g->PrintLayerCheck);
    GetIntegerPreference("25DZVOutputLevel", &g->ZV25DOutputLevel);
    GetIntegerPreference("25DZVOutputMode", &g->ZV25DOutputMode);
    GetIntegerPreference("25DZVOutputShape", &g->ZV25DOutputShape);
    GetIntegerPreference("25DZVOutputOrder", &g->ZV25DOutputOrder);
    GetIntegerPreference("BrailleTypeJISADA", &g->BrailleTypeJISADA);
    GetIntegerPreference("BrailleLevelStandard", &g->BrailleLevel[0]);
    GetIntegerPreference("BrailleLevelHighSpeed", &g->BrailleLevel[1]);
    GetIntegerPreference("BrailleCompositeOrderStandard", &g->BrailleCompositeOrder[0]);
    GetIntegerPreference("BrailleCompositeOrderHighSpeed", &g->BrailleCompositeOrder[1]);
    GetBooleanPreference("BrailleWhite", &g->BrailleWhite);
    GetFloatPreference("TaperDiameterUpper", &g->TaperDiameterUpper);
    GetFloatPreference("TaperDiameterLower", &g->TaperDiameterLower);
    GetFloatPreference("TaperMediaHeight", &g->TaperMediaHeight);
    GetFloatPreference("TaperDesignPsition", &g->TaperDesignPsition);
    // The ten history entries have keys numbered from 0, so i = 3 reads
    // "WatermarkHotFolderPathHistory3" into entry 3. The bound must match the array's length.
    for (int i = 0; i < 10; ++i) {
        char key[64];
        std::snprintf(key, sizeof key, "%s%d", "WatermarkHotFolderPathHistory", i);
        GetStringPreference(key, g->WatermarkHotFolderPathHistory[i]);
    }
    GetBooleanPreference("WatermarkMirror", &g->WatermarkMirror);
}
