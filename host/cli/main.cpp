// zvhost: the stand-in host application on the command line.
#include <cstdio>
#include <cstring>

#include "cli/Commands.h"

int main(int argc, char** argv)
{
    using namespace zvhost;
    RenderCommandOptions renderOptions;
    if (std::string renderErr = TakeRenderOptions(argc, argv, renderOptions); !renderErr.empty()) {
        std::fprintf(stderr, "zvhost: %s\n", renderErr.c_str());
        return 2;
    }
    CommandLine cl;
    std::string err = ParseCommandLine(argc, argv, cl);
    if (!err.empty()) {
        std::fprintf(stderr, "zvhost: %s\n%s", err.c_str(), UsageText());
        return 2;
    }
    if (cl.version) {
        std::printf("zvhost %s\n", ZV_HOST_VERSION);
        return 0;
    }
    if (cl.help || cl.subcommand.empty() || cl.subcommand == "help") {
        std::fputs(UsageText(), cl.help || cl.subcommand == "help" ? stdout : stderr);
        return cl.help || cl.subcommand == "help" ? 0 : 2;
    }
    if (cl.subcommand == "menus") return MenusCommand(cl);
    if (cl.subcommand == "run") return RunCommand(cl);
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
