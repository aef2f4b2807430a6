// Compiled into plug-ins: reaches the host through the plug-in's String Format Utils suite pointer.
#include "AIStringFormatUtils.h"

namespace ai {

UnicodeString Locale::GetLocaleCode(ai::int32 id)
{
    UnicodeString code;
    if (sAIStringFormatUtils) sAIStringFormatUtils->GetLocaleCode(id, code);
    return code;
}

}  // namespace ai
