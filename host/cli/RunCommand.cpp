#include <cstdio>

#include "Commands.h"
#include "HostSetup.h"
#include "formats/NativeDocument.h"

namespace zvhost {

namespace {
struct Alias {
    const char* alias;
    const char* keyName;
    int occurrence;
};
// The setting command shares its internal name with the multi-layer command; it is the second
// item of that name.
const Alias kAliases[] = {
    {"eps", "Zelvane Zelvane Output", 1},  {"relief", "Zelvane 2.5D ZV Output", 1},
    {"multilayer", "Zelvane MultiLayer", 1}, {"setting", "Zelvane MultiLayer", 2},
    {"braille", "Zelvane Braille", 1},     {"watermark", "Zelvane Watermark", 1},
    {"extract-frame", "Zelvane Outline", 1}, {"cutline", "Zelvane Cutline", 1},
    {"subtract", "Zelvane Subtract", 1},   {"about", "Zelvane About", 1},
    {"launcher", "Zelvane Launcher", 1},
};
}  // namespace

bool ResolveCommandName(const std::string& command, ResolvedCommand& out)
{
    for (const Alias& a : kAliases)
        if (command == a.alias) {
            out = {a.keyName, a.occurrence};
            return true;
        }
    if (command.empty()) return false;
    size_t hash = command.rfind('#');
    if (hash != std::string::npos && hash + 1 < command.size()) {
        int n = std::atoi(command.c_str() + hash + 1);
        if (n < 1) return false;
        out = {command.substr(0, hash), n};
        return true;
    }
    out = {command, 1};
    return true;
}

int RunCommand(const CommandLine& cl)
{
    if (cl.args.size() != 2) {
        std::fprintf(stderr, "zvhost: run takes a document and a command: zvhost run DOC COMMAND\n");
        return 2;
    }
    const std::string& docPath = cl.args[0];
    const std::string& command = cl.args[1];
    // Options whose machinery is not in this build are refused rather than ignored.
    if (!cl.dialogSteps.empty()) {
        std::fprintf(stderr, "zvhost: --set and --press need the dialog robot, which this build does not have yet\n");
        return 2;
    }
    if (!cl.select.empty()) {
        std::fprintf(stderr, "zvhost: --select needs the art selection machinery, which this build does not have yet\n");
        return 2;
    }
    if (command == "taper") {
        std::fprintf(stderr, "zvhost: taper is run from the launcher panel, which this build does not have yet\n");
        return 2;
    }
    ResolvedCommand target;
    if (!ResolveCommandName(command, target)) {
        std::fprintf(stderr, "zvhost: '%s' is not a command name\n", command.c_str());
        return 2;
    }
    std::string error;
    std::unique_ptr<Document> doc = ReadNativeDocument(docPath, error);
    if (!doc) {
        std::fprintf(stderr, "zvhost: %s\n", error.c_str());
        return 2;
    }

    BatchInteraction ui;
    ui.answer = cl.answer;
    ui.output = cl.output;
    ui.folder = cl.folder;
    Host host(OptionsFromCommandLine(cl), ui);
    if (std::string err = ApplyPreferenceOptions(cl, host.Preferences()); !err.empty()) {
        std::fprintf(stderr, "zvhost: %s\n", err.c_str());
        return 2;
    }
    StartPlugins(host);
    host.SetCurrentDocument(std::move(doc));

    AIMenuItemHandle item = host.FindMenuItem(target.keyName, target.occurrence);
    if (!item || !item->plugin->started) {
        std::fprintf(stderr, "zvhost: no running plug-in has the command '%s'; `zvhost menus` lists them\n",
                     command.c_str());
        host.ShutdownPlugins();
        return host.GetTranscript().HasErrorAlert() ? 1 : 2;
    }
    host.GetTranscript().AddNote("command", target.keyName);
    host.UpdateMenuItem(item);
    ASErr err = host.GoMenuItem(item);
    if (err) host.GetTranscript().AddNote("commandResult", err);
    int status = ExitStatusFor(host);
    // The document as the command left it; a document that cannot be saved is a failed run.
    if (cl.save) {
        std::string serr = host.CurrentDocument() ? WriteNativeDocument(*host.CurrentDocument(), *cl.save)
                                                  : "no document is open after the command to save as " + *cl.save;
        if (serr.empty()) {
            host.GetTranscript().AddNote("saved", *cl.save);
        } else {
            std::fprintf(stderr, "zvhost: %s\n", serr.c_str());
            host.GetTranscript().AddNote("saveError", serr);
            status = 2;
        }
    }
    host.ShutdownPlugins();
    if (cl.transcript) {
        host.GetTranscript().AddNote("exitStatus", status);
        if (std::string werr = host.GetTranscript().WriteTo(*cl.transcript); !werr.empty())
            std::fprintf(stderr, "zvhost: %s\n", werr.c_str());
    }
    return status;
}

}  // namespace zvhost
