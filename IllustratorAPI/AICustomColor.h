// Custom (named, spot or global process) colours of the document.
#pragma once
#include "AIColor.h"
#include "AIUnicodeString.h"

enum : ai::int32 { kCustomSpotColor = 1 };
enum AICustomColorKind : ai::int16 { kCustomFourColor = 0, kCustomThreeColor = 1 };

struct AICustomColor {
    AICustomColorKind kind;
    AIFourColorStyle f;    // alternate CMYK
    AIThreeColorStyle rgb;
    ai::int32 flag;        // kCustomSpotColor for a spot colour
};

#define kAICustomColorSuite "AI Custom Color Suite"
#define kAICustomColorSuiteVersion 1008
struct AICustomColorSuite {
    ASErr (*NewCustomColor)(const AICustomColor* definition, const ai::UnicodeString& name, AICustomColorHandle* color);
    ASErr (*DeleteCustomColor)(AICustomColorHandle color);
    ASErr (*GetCustomColor)(AICustomColorHandle color, AICustomColor* definition);
    ASErr (*SetCustomColor)(AICustomColorHandle color, const AICustomColor* definition);
    ASErr (*GetCustomColorName)(AICustomColorHandle color, ai::UnicodeString& name);
    ASErr (*SetCustomColorName)(AICustomColorHandle color, const ai::UnicodeString& name);
    // The colour of this exact name, or null (not an error) when there is none.
    ASErr (*GetCustomColorByName)(const ai::UnicodeString& name, AICustomColorHandle* color);
    ASErr (*CountCustomColors)(ai::int32* count);
    ASErr (*GetNthCustomColor)(ai::int32 n, AICustomColorHandle* color);
    // Puts a colour name in the host's canonical form (this host keeps names as they are).
    ASErr (*NormalizeCustomColorName)(ai::UnicodeString& name);
};
