#include <cstdio>

#include "cli/Commands.h"
#include "cli/HostSetup.h"

namespace zvhost {

int MenusCommand(const CommandLine& cl)
{
    if (!cl.args.empty()) {
        std::fprintf(stderr, "zvhost: menus takes no arguments\n");
        return 2;
    }
    BatchInteraction ui;
    ui.answer = cl.answer;
    Host host(OptionsFromCommandLine(cl), ui);
    if (!PrepareHost(host, cl)) return 2;
    StartPlugins(host);
    // One line per item the plug-ins added: internal name, group, text (tab-separated).
    for (const auto& item : host.MenuItems()) {
        // The host's own items ("OffsetPath v22") belong to its menus, not to a plug-in's.
        if (!item->plugin || !item->plugin->started || item->plugin == host.HostPlugin()) continue;
        host.UpdateMenuItem(item.get());
        std::printf("%s\t%s\t%s%s\n", item->keyName.c_str(), item->group.c_str(), item->text.as_UTF8().c_str(),
                    item->checked ? "\t(checked)" : "");
    }
    std::fflush(stdout);
    return FinishCommand(host, cl, ExitStatusFor(host));
}

}  // namespace zvhost
