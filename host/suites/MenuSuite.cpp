// Menus: plug-ins add groups and items by name; the host lists them (its own items too) and sends
// "AI Menu" messages.
#include "AICommandManager.h"
#include "AIMenu.h"
#include "app/Host.h"
#include "suites/HostSuites.h"
#include "suites/SuiteCalls.h"

namespace zvhost {
namespace {

Host* H() { return CurrentHost(); }

// Tells whether a handle is an item in the host's list. The handle is only compared with the
// listed addresses, not read through, so the item calls can turn away a handle whose item is gone.
bool KnownItem(AIMenuItemHandle item)
{
    if (!item || !H()) return false;
    for (const auto& i : H()->MenuItems())
        if (i.get() == item) return true;
    return false;
}

ASErr AddMenuItem(SPPluginRef self, const char* keyName, const char* groupName, const ai::UnicodeString& text,
                  AIMenuItemOption options, AIMenuItemHandle* item)
{
    if (!H() || !self || !keyName || !groupName || !item) return kBadParameterErr;
    // The group must exist before its items, so a plug-in calls AddMenuGroup or
    // AddMenuGroupAsSubMenu first. On kNotFoundErr the caller's item handle is left unwritten.
    if (!H()->FindMenuGroup(groupName)) return kNotFoundErr;
    auto entry = std::make_unique<_AIMenuItem>();
    entry->keyName = keyName;
    entry->group = groupName;
    entry->text = text;
    entry->options = options;
    // Records who added the item: GetMenuItemPlugin answers it, and a submenu hung on the item
    // takes it as its owner.
    entry->plugin = self;
    *item = entry.get();
    // The move gives the item to the host's list but does not relocate it, so the raw handle taken
    // just above still points to it, also when the list grows. Reading the handle after the move
    // would give null.
    H()->MenuItems().push_back(std::move(entry));
    return kNoErr;
}

// Shared by the two public calls that add groups. A null parent makes an ordinary group, otherwise
// the group is a submenu of that item.
ASErr AddGroup(const char* name, AIMenuGroupOption options, const char* nearGroup, AIMenuItemHandle parent,
               AIMenuGroup* group)
{
    if (!H() || !name || !group) return kBadParameterErr;
    // Group names are unique: adding an existing group again hands back that group, so a
    // plug-in that builds its menus a second time (after a reload) does not duplicate them.
    if (_AIMenuGroup* existing = H()->FindMenuGroup(name)) {
        *group = existing;
        // The existing group keeps its options, neighbour, parent and owner; the arguments of the
        // repeated call are ignored.
        return kNoErr;
    }
    auto entry = std::make_unique<_AIMenuGroup>();
    entry->name = name;
    entry->options = options;
    entry->nearGroup = nearGroup ? nearGroup : "";
    entry->parentItem = parent;
    // A submenu belongs to the plug-in of its parent item. An ordinary group starts without an
    // owner, and AddMenuGroup may give it one.
    entry->owner = parent ? parent->plugin : nullptr;
    *group = entry.get();
    H()->MenuGroups().push_back(std::move(entry));
    return kNoErr;
}

ASErr AddMenuGroup(const char* name, AIMenuGroupOption options, const char* nearGroup, AIMenuGroup* group)
{
    // A named neighbour must already be there; a null one is allowed and is stored as an empty
    // name.
    if (nearGroup && H() && !H()->FindMenuGroup(nearGroup)) return kNotFoundErr;
    // Has to be asked before AddGroup, after which the name is found in either case. It keeps a
    // repeated call from giving an existing group a new owner.
    bool isNew = !H()->FindMenuGroup(name);
    ASErr err = AddGroup(name, options, nearGroup, nullptr, group);
    // A group added next to a plug-in's group belongs to that plug-in too.
    if (!err && isNew && nearGroup) (*group)->owner = H()->FindMenuGroup(nearGroup)->owner;
    return err;
}

ASErr AddMenuGroupAsSubMenu(const char* name, AIMenuGroupOption options, AIMenuItemHandle item, AIMenuGroup* group)
{
    // Checked first because AddGroup reads the parent's plug-in through this pointer. It also
    // refuses a null item, which AddGroup would take as a request for an ordinary group.
    if (!KnownItem(item)) return kBadParameterErr;
    return AddGroup(name, options, nullptr, item, group);
}

ASErr CountMenuGroups(ai::int32* count)
{
    if (!H() || !count) return kBadParameterErr;
    *count = (ai::int32)H()->MenuGroups().size();
    return kNoErr;
}

ASErr GetNthMenuGroup(ai::int32 n, AIMenuGroup* group)
{
    // Groups are numbered from 0 in the order they were added to the list. On failure the caller's
    // handle is left as it was.
    if (!H() || !group || n < 0 || n >= (ai::int32)H()->MenuGroups().size()) return kBadParameterErr;
    *group = H()->MenuGroups()[n].get();
    return kNoErr;
}

ASErr GetMenuGroupName(AIMenuGroup group, const char** name)
{
    if (!group || !name) return kBadParameterErr;
    *name = group->name.c_str();
    return kNoErr;
}

ASErr CountMenuItems(ai::int32* count)
{
    if (!H() || !count) return kBadParameterErr;
    *count = (ai::int32)H()->MenuItems().size();
    return kNoErr;
}

ASErr GetNthMenuItem(ai::int32 n, AIMenuItemHandle* item)
{
    if (!H() || !item || n < 0 || n >= (ai::int32)H()->MenuItems().size()) return kBadParameterErr;
    *item = H()->MenuItems()[n].get();
    return kNoErr;
}

ASErr GetMenuItemKeyName(AIMenuItemHandle item, const char** name)
{
    // The name handed out points into the item's own string, so the caller must not free it and
    // must copy it if it is to outlive the item.
    if (!KnownItem(item) || !name) return kBadParameterErr;
    *name = item->keyName.c_str();
    return kNoErr;
}

ASErr GetItemText(AIMenuItemHandle item, ai::UnicodeString& text)
{
    if (!KnownItem(item)) return kBadParameterErr;
    text = item->text;
    return kNoErr;
}

ASErr SetItemText(AIMenuItemHandle item, const ai::UnicodeString& text)
{
    if (!KnownItem(item)) return kBadParameterErr;
    item->text = text;
    return kNoErr;
}

ASErr GetMenuItemPlugin(AIMenuItemHandle item, SPPluginRef* plugin)
{
    if (!KnownItem(item) || !plugin) return kBadParameterErr;
    *plugin = item->plugin;
    return kNoErr;
}

// Common body of EnableItem and DisableItem; it only stores the state that IsItemEnabled reads
// back.
ASErr SetEnabled(AIMenuItemHandle item, bool enabled)
{
    if (!KnownItem(item)) return kBadParameterErr;
    item->enabled = enabled;
    return kNoErr;
}
ASErr EnableItem(AIMenuItemHandle item) { return SetEnabled(item, true); }
ASErr DisableItem(AIMenuItemHandle item) { return SetEnabled(item, false); }

ASErr IsItemEnabled(AIMenuItemHandle item, AIBoolean* enabled)
{
    if (!KnownItem(item) || !enabled) return kBadParameterErr;
    *enabled = item->enabled;
    return kNoErr;
}

ASErr CheckItem(AIMenuItemHandle item, AIBoolean checked)
{
    if (!KnownItem(item)) return kBadParameterErr;
    // Any non-zero AIBoolean is stored as true, so IsItemChecked gives back the state and not the
    // original number.
    item->checked = checked != 0;
    return kNoErr;
}

ASErr IsItemChecked(AIMenuItemHandle item, AIBoolean* checked)
{
    if (!KnownItem(item) || !checked) return kBadParameterErr;
    *checked = item->checked;
    return kNoErr;
}

ASErr InvokeMenuAction(ai::int32 commandID)
{
    if (!H()) return kBadParameterErr;
    // The number is not checked here: RunCommand decides what it means, and its error goes back to
    // the caller unchanged.
    return H()->RunCommand(commandID);
}

// The entries must stay in the order in which AIMenuSuite declares its members.
AIMenuSuite sMenu = {
    ZV_SUITE_CALL(AddMenuItem),
    ZV_SUITE_CALL(AddMenuGroup),
    ZV_SUITE_CALL(AddMenuGroupAsSubMenu),
    ZV_SUITE_CALL(CountMenuGroups),
    ZV_SUITE_CALL(GetNthMenuGroup),
    ZV_SUITE_CALL(GetMenuGroupName),
    ZV_SUITE_CALL(CountMenuItems),
    ZV_SUITE_CALL(GetNthMenuItem),
    ZV_SUITE_CALL(GetMenuItemKeyName),
    ZV_SUITE_CALL(GetItemText),
    ZV_SUITE_CALL(SetItemText),
    ZV_SUITE_CALL(GetMenuItemPlugin),
    ZV_SUITE_CALL(EnableItem),
    ZV_SUITE_CALL(DisableItem),
    ZV_SUITE_CALL(IsItemEnabled),
    ZV_SUITE_CALL(CheckItem),
    ZV_SUITE_CALL(IsItemChecked),
    ZV_SUITE_CALL(InvokeMenuAction),
};

}  // namespace

// The registry is given the address of the table, which has static storage and so lasts as long as
// the program.
void RegisterMenuSuite(SuiteRegistry& registry) { registry.Add(kAIMenuSuite, kAIMenuSuiteVersion, &sMenu); }

}  // namespace zvhost
