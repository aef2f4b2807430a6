/*
 * Keeps one shared set of pointers to the owner's variables and reads through them at each call,
 * with a fallback where a pointer is null.
 */
#include "admwx/ToolkitContext.h"

namespace {
ToolkitContext sContext;

template <class T>
T* Suite(T* const* pointer)
{
    // Two levels are followed, so a suite pointer filled in after SetToolkitContext is still seen.
    return pointer ? *pointer : nullptr;
}
}  // namespace

// Only the pointers are copied: the variables they point to must outlive their use here.
void SetToolkitContext(const ToolkitContext& context) { sContext = context; }

AIUserSuite* ToolkitUser() { return Suite(sContext.user); }
AIDocumentSuite* ToolkitDocument() { return Suite(sContext.document); }
SPPluginsSuite* ToolkitPlugins() { return Suite(sContext.plugins); }
wxWindow* ToolkitParentWindow() { return sContext.parentWindow ? *sContext.parentWindow : nullptr; }
const char* ToolkitSavedLocale() { return sContext.savedLocale && sContext.savedLocale[0] ? sContext.savedLocale : nullptr; }
double ToolkitScaleFactor() { return sContext.scaleFactor ? *sContext.scaleFactor : 1.0; }
ai::int32 ToolkitItemCreateStyle() { return sContext.itemCreateStyle ? *sContext.itemCreateStyle : 0; }
