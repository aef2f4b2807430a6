// zvhost: the stand-in host application on the command line.
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "base/HeapPages.h"
#include "cli/Commands.h"
#include "cli/HostSetup.h"

int main(int argc, char** argv)
{
    using namespace zvhost;
    RenderCommandOptions renderOptions;
    if (HostError renderErr = TakeRenderOptions(argc, argv, renderOptions)) {
        ReportError(renderErr);
        return 2;
    }
    CommandLine cl;
    if (HostError err = ParseCommandLine(argc, argv, cl)) {
        std::fprintf(stderr, "zvhost: %s\n%s", err.message.c_str(), UsageText());
        return 2;
    }
    if (cl.version) {
        std::printf("zvhost %s\n", ZV_HOST_VERSION);
        return 0;
    }
    // zvhost alone, for a person at a display: the document window.
    if (cl.subcommand.empty() && !cl.help && cl.args.empty() && DisplayNamedInEnvironment() && isatty(0))
        return OpenCommand(cl);
    if (cl.help || cl.subcommand.empty() || cl.subcommand == "help") {
        std::fputs(UsageText(), cl.help || cl.subcommand == "help" ? stdout : stderr);
        return cl.help || cl.subcommand == "help" ? 0 : 2;
    }
    if (cl.script && cl.subcommand != "open") {
        std::fprintf(stderr, "zvhost: --script is an option of open only\n");
        return 2;
    }
    // The batch commands hold a whole document and walk it several times: their heap is on large
    // pages. A window, which may stay open over many documents, keeps the heap's usual ways, which
    // give freed memory back sooner.
    if (cl.subcommand == "run" || cl.subcommand == "convert" || cl.subcommand == "render") PreferLargeHeapPages();
    if (cl.subcommand == "menus") return MenusCommand(cl);
    if (cl.subcommand == "run") return RunCommand(cl);
    if (cl.subcommand == "open") return OpenCommand(cl);
    if (cl.subcommand == "dialogs") return DialogsCommand(cl);
    if (renderOptions.given && cl.subcommand != "render") {
        std::fprintf(stderr, "zvhost: --dpi and --width are options of render only\n");
        return 2;
    }
    if (cl.subcommand == "render") return RenderCommand(cl, renderOptions);
    if (cl.subcommand == "convert") return ConvertCommand(cl);
    std::fprintf(stderr, "zvhost: unknown command '%s'\n%s", cl.subcommand.c_str(), UsageText());
    return 2;
}
