// The zvhost subcommands.
#pragma once
#include "cli/CommandLine.h"

namespace zvhost {

int MenusCommand(const CommandLine& cl);
int RunCommand(const CommandLine& cl);
// zvhost open [DOC] [--script FILE]: the document window.
int OpenCommand(const CommandLine& cl);
// zvhost dialogs --snapshot DIR: a PNG picture of every dialog layout of the plug-ins.
int DialogsCommand(const CommandLine& cl);

// Options only `render` takes: --dpi N and --width N. main() takes them out of argv before the
// common parse; other commands refuse them.
struct RenderCommandOptions {
    bool given = false;
    double dpi = 150;
    int width = 0;
};
// Removes --dpi/--width and their values from argv (argc shrinks). Fails with what is wrong.
HostError TakeRenderOptions(int& argc, char** argv, RenderCommandOptions& out);
// zvhost render DOC -o OUT.png [--dpi N | --width N]
int RenderCommand(const CommandLine& cl, const RenderCommandOptions& options);
// zvhost convert IN OUT
int ConvertCommand(const CommandLine& cl);

// Menu item for a run COMMAND given as an internal name, or NAME#N for the N-th item of a name.
// Short names ("eps") are resolved by asking the plug-ins (Host::FindCommand).
struct ResolvedCommand {
    std::string keyName;
    int occurrence = 1;
};
bool ResolveCommandName(const std::string& command, ResolvedCommand& out);

// A path's extension with its dot, in lower case ("" when it has none).
std::string LowerExtension(const std::string& path);

// Whether `run` asks a person through windows (message boxes, file choosers) rather than
// answering from the command line: only with a display, a terminal on standard input, and none of
// --output, --folder, --answer, --set, --press given.
bool RunUsesGuiInteraction(const CommandLine& cl, bool displayNamed, bool stdinIsTerminal);
// Whether the environment names a display (DISPLAY or WAYLAND_DISPLAY).
bool DisplayNamedInEnvironment();

class DialogRobot;
class Host;
// After a command the dialog robot drove: steps the dialogs did not use, a step that failed, a
// dialog the robot had to cancel, each said on stderr and in the transcript. Returns the exit
// status the run ends with.
int FinishDialogScript(const DialogRobot& robot, Host& host, int status);

}  // namespace zvhost
