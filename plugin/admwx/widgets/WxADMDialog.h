// WxADMDialog: the library dialog behind an ADMDialogRef. Its window identifier is the ADM dialog
// identifier; its items' controls are child windows whose identifiers are the ADM item
// identifiers, each carrying its WxADMItem as client data. The default item is the library's
// default item and affirmative identifier, the cancel item its escape identifier.
#pragma once
#include <vector>

#include <wx/dialog.h>

#include "ADMDialog.h"

class WxADMItem;

class WxADMDialog : public wxDialog {
public:
    WxADMDialog(wxWindow* parent, ADMInt32 dialogID, ADMDialogStyle style, ADMUserData userData);
    // Runs the destroy procedure (once) and frees the items that are still alive.
    ~WxADMDialog() override;

    void ADM_SetPluginRef(SPPluginRef plugin) { fPlugin = plugin; }
    SPPluginRef ADM_GetPluginRef() const { return fPlugin; }
    void ADM_SetUserData(ADMUserData data) { fUserData = data; }
    ADMUserData ADM_GetUserData() const { return fUserData; }
    ADMDialogStyle ADM_GetStyle() const { return fStyle; }
    void ADM_SetDrawProc(ADMDialogDrawProc proc);
    ADMDialogDrawProc ADM_GetDrawProc() const { return fDrawProc; }
    void ADM_SetDestroyProc(ADMDialogDestroyProc proc);
    ADMDialogDestroyProc ADM_GetDestroyProc() const { return fDestroyProc; }

    // The item of the first child window (in creation order) with this identifier, or null.
    WxADMItem* ADM_GetItem(ADMInt32 itemID) const;

    // Items register here when created and leave when destroyed, so that the dialog frees the
    // ones that are left when its window goes.
    void AddItem(WxADMItem* item) { fItems.push_back(item); }
    void RemoveItem(WxADMItem* item);

private:
    void DrawCallBack(wxPaintEvent& event);
    void DestroyCallBack(wxWindowDestroyEvent& event);

    SPPluginRef fPlugin = nullptr;
    ADMUserData fUserData;
    ADMDialogStyle fStyle;
    ADMDialogDrawProc fDrawProc = nullptr;
    ADMDialogDestroyProc fDestroyProc = nullptr;
    std::vector<WxADMItem*> fItems;
};

inline WxADMDialog* ToWxADMDialog(ADMDialogRef d) { return reinterpret_cast<WxADMDialog*>(d); }
inline ADMDialogRef ToADMDialogRef(WxADMDialog* d) { return reinterpret_cast<ADMDialogRef>(d); }

// Drawer construction for the draw procedures of dialogs and items. The drawer over a device
// context is built by the drawer code; null means no drawer can be made (the draw procedure is
// then not called).
class wxDC;
ADMDrawerRef WxCreateDrawerForDC(wxDC* dc);
void WxDeleteDrawer(ADMDrawerRef drawer);
