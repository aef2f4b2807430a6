// The document window's menus: File, Edit and View, the plates of View > Plates, the plug-ins'
// items as the host collected them, and choosing an item by its labels for the window steps.
#include "ui/DocumentWindow.h"

#include <algorithm>

#include <wx/menu.h>

#include "formats/Separation.h"
#include "model/Selection.h"
#include "ui/DocumentWindowCanvas.h"
#include "ui/DocumentWindowNames.h"

namespace zvhost {

using namespace window;

// Builds the whole bar, hands it to the frame, then fills Open Recent and Plates, which start
// empty. The menus changed later are kept in members; wx owns them once they are appended. Plug-in
// items are read from the host at this moment, so an item added afterwards is not on the bar.
void DocumentWindow::BuildMenus()
{
    auto* file = new wxMenu;
    file->Append(wxID_OPEN, "&Open...\tCtrl+O", "Open a native document (.json), SVG drawing or PDF file");
    fRecentMenu = new wxMenu;
    fRecentItem = file->AppendSubMenu(fRecentMenu, "Open &Recent");
    file->AppendSeparator();
    file->Append(wxID_SAVE, "&Save\tCtrl+S");
    file->Append(wxID_SAVEAS, "Save &As...\tCtrl+Shift+S", "Save as a native document (.json)");
    auto* exportMenu = new wxMenu;
    exportMenu->Append(kExportEps, "&EPS...");
    exportMenu->Append(kExportPdf, "&PDF...");
    exportMenu->Append(kExportPng, "P&NG...");
    file->AppendSubMenu(exportMenu, "&Export");
    file->AppendSeparator();
    file->Append(wxID_CLOSE, "&Close\tCtrl+W");

    fEditMenu = new wxMenu;
    fEditMenu->Append(wxID_UNDO, "&Undo\tCtrl+Z");
    fEditMenu->Append(wxID_REDO, "&Redo\tCtrl+Shift+Z");
    fEditMenu->AppendSeparator();
    fEditMenu->Append(wxID_SELECTALL, "Select &All\tCtrl+A");
    fEditMenu->Append(kDeselect, "&Deselect\tCtrl+Shift+A");

    auto* view = new wxMenu;
    view->Append(wxID_ZOOM_IN, "Zoom &In\tCtrl++");
    view->Append(wxID_ZOOM_OUT, "Zoom &Out\tCtrl+-");
    view->Append(wxID_ZOOM_100, "&Actual Size\tCtrl+1");
    view->Append(wxID_ZOOM_FIT, "&Fit in Window\tCtrl+0");
    view->AppendSeparator();
    fPlatesMenu = new wxMenu;
    view->AppendSubMenu(fPlatesMenu, "&Plates");

    auto* bar = new wxMenuBar;
    bar->Append(file, "&File");
    bar->Append(fEditMenu, "&Edit");
    bar->Append(view, "&View");

    // The plug-ins' items as `zvhost menus` lists them: under the host's group they were added to,
    // an item that heads a group of its own as that group's sub-menu.
    auto* plugins = new wxMenu;
    // Holds each top menu once, in the order the host's items first name it.
    std::vector<std::string> topGroups;
    for (const auto& item : fHost.MenuItems()) {
        // PluginGroupMenu makes the same test. The two must agree, or a heading would open an
        // empty sub-menu or an item would be left out.
        if (!item->plugin || !item->plugin->started || item->plugin == fHost.HostPlugin()) continue;
        const std::string menu = MenuOfGroup(item->group);
        _AIMenuGroup* group = fHost.FindMenuGroup(menu);
        // A group under an item is reached by PluginGroupMenu's recursion; listed here too, it
        // would show twice.
        if (group && group->parentItem) continue;
        if (std::find(topGroups.begin(), topGroups.end(), menu) == topGroups.end()) topGroups.push_back(menu);
    }
    for (const std::string& group : topGroups) plugins->AppendSubMenu(PluginGroupMenu(group), MenuLabel(group));
    // A menu that was never appended has no owner in wx, so the empty one is deleted by hand.
    if (!topGroups.empty()) bar->Append(plugins, "&Plug-ins");
    else delete plugins;
    SetMenuBar(bar);
    UpdateRecentMenu();
    UpdatePlatesMenu();
}

// Plates come from the canvas's separation when an EPS path is set, otherwise from the current
// document; with neither, only the composite item remains. Position i in fPlateNames goes with the
// identifier kFirstPlate + i, and OnMenu and ShowPlate count on that.
void DocumentWindow::UpdatePlatesMenu()
{
    std::vector<std::string> names;
    if (!fEpsPath.empty()) {
        for (const InkPlate& plate : fCanvas->Plates().plates) names.push_back(plate.ink);
    } else if (Document* doc = fHost.CurrentDocument()) {
        names = {"Cyan", "Magenta", "Yellow", "Black"};
        // A custom colour without the spot flag, or not in the document, gets no plate of its own.
        for (const CustomColor* color : doc->CustomColors())
            if (color->inDocument && (color->definition.flag & kCustomSpotColor))
                names.push_back(color->name);
    }
    // The count lets the first call through when there are no plates: both lists are empty then,
    // but the composite item is still to be made.
    if (names == fPlateNames && fPlatesMenu->GetMenuItemCount() > 0) return;
    fPlateNames = names;
    while (fPlatesMenu->GetMenuItemCount() > 0) fPlatesMenu->Destroy(fPlatesMenu->FindItemByPosition(0));
    // Radio items appended in a row form one group, so checking one clears the others.
    fPlatesMenu->AppendRadioItem(kComposite, fEpsPath.empty() ? "&Composite" : "&All Plates");
    // Identifiers run from kFirstPlate to kFirstPlate + 200, room for 201 plates; OnMenu tests the
    // same range.
    for (size_t i = 0; i < names.size() && kFirstPlate + (int)i <= kLastPlate; ++i)
        fPlatesMenu->AppendRadioItem(kFirstPlate + (int)i, MenuLabel(names[i]));
    // The item of the plate shown stays checked when the list is made again.
    int checked = kComposite;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == fCanvas->Plate()) checked = kFirstPlate + (int)i;
    fPlatesMenu->Check(checked, true);
}

// An empty `ink` asks for the composite. The check mark is read back from the canvas, not taken
// from `ink`: wx has already marked the item a person clicked, and after a failure the mark must
// return to the plate still shown.
HostError DocumentWindow::ShowPlate(const std::string& ink)
{
    HostError error = fCanvas->ShowPlate(ink);
    // This returns early when the names are unchanged and leaves the check mark alone, so the mark
    // is set again below.
    UpdatePlatesMenu();
    int checked = kComposite;
    for (size_t i = 0; i < fPlateNames.size(); ++i)
        if (fPlateNames[i] == fCanvas->Plate()) checked = kFirstPlate + (int)i;
    fPlatesMenu->Check(checked, true);
    if (error) return error;
    SetStatus(ink.empty() ? std::string(fEpsPath.empty() ? "Composite" : "All plates") : "Plate " + ink);
    return {};
}

// Follows nearGroup from group to group until one is unknown, hangs under an item, has no owner or
// has no known neighbour. If B was added near A, and A near the ownerless group F, B's items land
// in F's menu.
std::string DocumentWindow::MenuOfGroup(const std::string& groupName) const
{
    // A plug-in's group added next to another group is a section of that group's menu.
    std::string name = groupName;
    // The limit ends the walk when groups name each other: with X near Y and Y near X, 32 steps
    // from X come back to X.
    for (int depth = 0; depth < 32; ++depth) {
        const _AIMenuGroup* group = fHost.FindMenuGroup(name);
        if (!group || group->parentItem || !group->owner || group->nearGroup.empty() ||
            !fHost.FindMenuGroup(group->nearGroup))
            break;
        name = group->nearGroup;
    }
    return name;
}

// Makes the menu of one group by going through all the host's items in order, and calls itself for
// an item that heads a group. It also enters each plain item in fPluginItems, which OnMenu and
// UpdatePluginItems use. The caller must append the result, which gives it an owner.
wxMenu* DocumentWindow::PluginGroupMenu(const std::string& groupName)
{
    auto* menu = new wxMenu;
    std::string section;  // the group of the item above: sections are set apart by a line
    for (const auto& item : fHost.MenuItems()) {
        if (!item->plugin || !item->plugin->started || item->plugin == fHost.HostPlugin() ||
            MenuOfGroup(item->group) != groupName)
            continue;
        // Items of groups A, A, B get one line, before B; the first item never has one above it.
        if (menu->GetMenuItemCount() > 0 && item->group != section) menu->AppendSeparator();
        section = item->group;
        const _AIMenuGroup* sub = nullptr;
        for (const auto& g : fHost.MenuGroups())
            if (g->parentItem == item.get()) sub = g.get();
        // The heading gets no identifier and no entry in fPluginItems, so it cannot be chosen as a
        // command and its label is not refreshed later.
        if (sub) {
            menu->AppendSubMenu(PluginGroupMenu(sub->name), MenuLabel(item->text.as_UTF8()));
            continue;
        }
        // The map's size gives the next free number, which holds only while no entry is removed.
        // Plates end at wxID_HIGHEST + 206, well below the first plug-in item at wxID_HIGHEST +
        // 1000. The map keeps a plain pointer, so the host's item must outlive it.
        const int id = kFirstPluginItem + (int)fPluginItems.size();
        fPluginItems[id] = item.get();
        menu->Append(id, MenuLabel(item->text.as_UTF8()));
    }
    return menu;
}

// Brings labels and enabled states up to date: each plug-in item is asked through the host and
// then copied to its wx entry, and the window's own items follow from the current document.
// ChooseMenuItem calls this before it compares labels.
void DocumentWindow::UpdatePluginItems()
{
    wxMenuBar* bar = GetMenuBar();
    // The plug-ins answer in messages of their own, which change no document: no look after them.
    const bool wasRunning = fRunningItem;
    // The old value is put back afterwards, not false, so a refresh made while an item runs leaves
    // the flag set.
    fRunningItem = true;
    for (const auto& [id, item] : fPluginItems) {
        fHost.UpdateMenuItem(item);
        if (wxMenuItem* entry = bar->FindItem(id)) {
            entry->Enable(item->enabled);
            entry->SetItemLabel(MenuLabel(item->text.as_UTF8()));
        }
    }
    fRunningItem = wasRunning;
    const Document* doc = fHost.CurrentDocument();
    const bool canUndo = doc && doc->CanUndoStep(), canRedo = doc && doc->CanRedoStep();
    bar->Enable(wxID_UNDO, canUndo);
    bar->Enable(wxID_REDO, canRedo);
    // A new label replaces the shortcut too, so it is added again each time. With a step to undo,
    // the label carries its name, and a script must write it in full, as in "Edit>Undo Move".
    bar->SetLabel(wxID_UNDO, canUndo ? MenuLabel("Undo " + doc->UndoName()) + "\tCtrl+Z" : "&Undo\tCtrl+Z");
    bar->SetLabel(wxID_REDO, canRedo ? MenuLabel("Redo " + doc->RedoName()) + "\tCtrl+Shift+Z" : "&Redo\tCtrl+Shift+Z");
    const bool hasDocument = fHost.CurrentDocument() != nullptr;
    for (int id : {(int)wxID_SAVE, (int)wxID_SAVEAS, (int)kExportEps, (int)kExportPdf, (int)kExportPng,
                   (int)wxID_SELECTALL, (int)kDeselect})
        bar->Enable(id, hasDocument);
}

// Walks from the bar down through the sub-menus, one label a level, and sends the event a click
// would send. Success means the event was sent: a command that fails reports it through Fail, not
// here.
HostError DocumentWindow::ChooseMenuItem(const std::string& labels)
{
    const std::vector<std::string> parts = SplitLabels(labels);
    wxMenuBar* bar = GetMenuBar();
    UpdatePluginItems();
    int top = wxNOT_FOUND;
    // GetMenuLabelText drops the mnemonic, so "&Edit" is compared as "Edit".
    for (size_t i = 0; i < bar->GetMenuCount(); ++i)
        if (std::string(bar->GetMenuLabelText(i).utf8_str()) == parts[0]) top = (int)i;
    if (top == wxNOT_FOUND) return {ErrorKind::NotFound, "the menu bar has no menu \"" + parts[0] + "\""};
    wxMenu* menu = bar->GetMenu((size_t)top);
    for (size_t level = 1; level < parts.size(); ++level) {
        wxMenuItem* found = nullptr;
        // The label text has neither mnemonic nor shortcut: "Select &All\tCtrl+A" matches "Select
        // All". Of two equal labels the lower one is taken.
        for (wxMenuItem* entry : menu->GetMenuItems())
            if (!entry->IsSeparator() && std::string(entry->GetItemLabelText().utf8_str()) == parts[level]) found = entry;
        if (!found) {
            std::string known;
            for (wxMenuItem* entry : menu->GetMenuItems())
                if (!entry->IsSeparator()) known += (known.empty() ? "" : ", ") + std::string(entry->GetItemLabelText().utf8_str());
            return {ErrorKind::NotFound, "the menu \"" + parts[level - 1] + "\" has no item \"" + parts[level] +
                                             "\" (it has: " + known + ")"};
        }
        // Labels before the last must open a sub-menu; the last must not.
        if (level + 1 < parts.size()) {
            if (!found->IsSubMenu())
                return {ErrorKind::BadInput, "\"" + parts[level] + "\" is an item, not a menu: " + labels};
            menu = found->GetSubMenu();
            continue;
        }
        if (found->IsSubMenu()) return {ErrorKind::BadInput, "\"" + parts[level] + "\" is a menu, not an item"};
        // An event sent from code would reach the handler even for a greyed item, so the state is
        // tested first.
        if (!found->IsEnabled()) return {ErrorKind::BadInput, "the menu item \"" + labels + "\" is disabled"};
        wxCommandEvent choose(wxEVT_MENU, found->GetId());
        choose.SetEventObject(this);
        // The handler runs inside this call, so the command's direct work is done on return.
        ProcessWindowEvent(choose);
        return {};
    }
    // Reached only with a single label, such as "Edit": with more, the last turn of the loop
    // returns.
    return {ErrorKind::BadInput, "\"" + labels + "\" names a menu, not an item (MENU>ITEM)"};
}

// Identifiers given out at run time are tried first, plug-in items and then the recent and plate
// ranges; the fixed ones go to the switch. An unknown one is skipped so that wx looks for another
// handler.
void DocumentWindow::OnMenu(wxCommandEvent& event)
{
    const int id = event.GetId();
    if (auto it = fPluginItems.find(id); it != fPluginItems.end()) return RunPluginItem(it->second);
    if (id >= wxID_FILE1 && id <= wxID_FILE9) {
        std::vector<std::string> recent = RecentFiles();
        size_t n = (size_t)(id - wxID_FILE1);
        // The list is read anew at the click and may be shorter than when the menu was made.
        if (n < recent.size())
            if (HostError error = OpenFile(recent[n])) Fail(error);
        return;
    }
    if (id == kComposite || (id >= kFirstPlate && id <= kLastPlate)) {
        // kComposite is one below kFirstPlate, so n wraps to a huge value for it; the test below
        // turns that, and a plate no longer listed, into the empty name.
        const size_t n = (size_t)(id - kFirstPlate);
        if (HostError error = ShowPlate(id == kComposite || n >= fPlateNames.size() ? std::string() : fPlateNames[n]))
            Fail(error);
        return;
    }
    Document* doc = fHost.CurrentDocument();
    switch (id) {
    case wxID_OPEN: return ChooseAndOpen();
    case wxID_SAVE:
        // Only a document that already has a .json path is written in place; one from an SVG file,
        // or without a path, asks for a name.
        if (doc && Extension(doc->path) == ".json") {
            if (HostError error = SaveAs(doc->path)) Fail(error);
            return;
        }
        return ChooseAndSaveAs();
    case wxID_SAVEAS: return ChooseAndSaveAs();
    case kExportEps: return ChooseAndExport(".eps");
    case kExportPdf: return ChooseAndExport(".pdf");
    case kExportPng: return ChooseAndExport(".png");
    case wxID_CLOSE: Close(); return;
    case wxID_UNDO: return Undo();
    case wxID_REDO: return Redo();
    case wxID_SELECTALL:
    case kDeselect:
        if (doc) {
            // Deselect leaves this list empty, and replacing the selection with nothing clears it.
            std::vector<ArtObject*> chosen;
            if (id == wxID_SELECTALL)
                for (Layer* layer : doc->Layers()) CollectLayerSelectable(layer, chosen);
            ReplaceSelection(*doc, chosen);
            fCanvas->DocumentChanged();
            SetStatus(chosen.empty() ? std::string("Nothing selected") : std::to_string(chosen.size()) + " objects selected");
        }
        return;
    case wxID_ZOOM_IN: fCanvas->ZoomIn(); break;
    case wxID_ZOOM_OUT: fCanvas->ZoomOut(); break;
    case wxID_ZOOM_100: fCanvas->SetZoom(1); break;
    case wxID_ZOOM_FIT: fCanvas->Fit(); break;
    default: event.Skip(); return;
    }
}


// File i gets wxID_FILE1 + i, which OnMenu turns back into an index. It handles nine identifiers,
// up to wxID_FILE9, so RecentFiles must not return more.
void DocumentWindow::UpdateRecentMenu()
{
    while (fRecentMenu->GetMenuItemCount() > 0) fRecentMenu->Destroy(fRecentMenu->FindItemByPosition(0));
    std::vector<std::string> files = RecentFiles();
    for (size_t i = 0; i < files.size(); ++i) fRecentMenu->Append(wxID_FILE1 + (int)i, MenuLabel(files[i]));
    fRecentItem->Enable(!files.empty());
}

}  // namespace zvhost
