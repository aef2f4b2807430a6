/*
 * Turns the words after the program name into a CommandLine in one left-to-right pass. Parsing
 * only records what was asked, and the command code acts on it later. The first word that is not
 * an option becomes the subcommand and later ones its arguments, while options may stand anywhere
 * before a "--". Single-valued options keep the last value given, whereas selections, preferences
 * and dialog steps pile up in the order typed. The number and extension helpers at either end are
 * also used by the command code, so that both judge such text by the same rules.
 */
#include "cli/CommandLine.h"

#include <cctype>
#include <string>

#include "cli/Commands.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zvhost {

const char* UsageText()
{
    return "usage: zvhost [options] COMMAND ...\n"
           "\n"
           "  zvhost run DOC COMMAND [options]   run one plug-in command on a document\n"
           "  zvhost open [DOC]                  the document window (needs a display; `zvhost` alone opens it\n"
           "                                     when started from a terminal at a display); an EPS file\n"
           "                                     opens as its plates; --script FILE drives it with window steps\n"
           "  zvhost menus                       list the plug-ins' menu items (internal name, group, text)\n"
           "  zvhost render DOC -o OUT.png       draw a document (or an EPS/PDF the host wrote) as a PNG;\n"
           "                                     --dpi N or --width PX set its size\n"
           "  zvhost convert IN OUT              a native document (.json), SVG (.svg, .svgz) or PDF to EPS\n"
           "                                     (.eps), PDF (.pdf), an Inkscape SVG (.svg) or a native\n"
           "                                     document (.json)\n"
           "  zvhost dialogs --snapshot DIR      every dialog layout and panel of the plug-ins as a PNG picture\n"
           "                                     (needs a display; --locale picks the language)\n"
           "\n"
           "COMMAND for run: a menu item's internal name (as `zvhost menus` lists it; NAME#2 picks the\n"
           "second item of that name) or the short name the plug-in gives it: eps, extract-frame,\n"
           "cutline, subtract, setting, about, taper, relief, multilayer, braille, watermark, launcher.\n"
           "`launcher` shows or hides the launcher panel; `launcher --press N` presses its button N\n"
           "instead (needs a display), and `taper` is its taper button. (The plug-in's other menu\n"
           "items answer that they are not available yet.)\n"
           "\n"
           "options:\n"
           "  --output PATH          answers the save dialog\n"
           "  --folder DIR           answers the folder chooser\n"
           "  --answer yes|no        answers yes/no questions (default: no)\n"
           "  --select all|layer:TITLE|name:NAME   selects art before the command\n"
           "  --pref KEY=VALUE       writes a preference first (KEY or PREFIX/KEY; prefix Zelvane);\n"
           "                         true/false, integers and numbers are typed, anything else is text\n"
           "  --set ITEM=VALUE       dialog robot: set a dialog item (in order with --press)\n"
           "  --press ITEM           dialog robot: press a dialog item\n"
           "  --snapshot FILE.png    dialog robot: a picture of the open dialog (in order with --press)\n"
           "  --script FILE          open: window steps, one a line, then the window closes:\n"
           "                         menu MENU>ITEM[>ITEM]; layer ROW show|lock|print on|off;\n"
           "                         layer ROW select; click X Y (page points); panel BUTTON (a button\n"
           "                         of the panel on the screen); zoom PERCENT; fit; size WIDTH HEIGHT;\n"
           "                         open FILE; save FILE.json; export FILE.eps|.pdf|.png;\n"
           "                         canvas FILE.png; window FILE.png. --set, --press, --output,\n"
           "                         --folder and --answer answer what the steps' commands ask\n"
           "  --locale ll_CC         the host's language (default: from LC_ALL, LC_MESSAGES, LANG)\n"
           "  --save OUT             saves the document after the command: OUT.svg as an Inkscape SVG,\n"
           "                         any other name (OUT.json) in the native format\n"
           "  --transcript FILE.json records alerts, dialogs, choices, files and preferences\n"
           "  --plugins DIR          the Plug-ins folder (default: $ZVHOST_PLUGINS, else beside zvhost)\n"
           "  --host-version M.m     the host version reported to plug-ins (default 17.0)\n"
           "  --fail-call N          makes the N-th host call of the run fail with an out-of-memory\n"
           "                         error, to test recovery (also $ZVHOST_FAIL_CALL); the transcript\n"
           "                         counts a run's calls (note \"suiteCalls\")\n"
           "  --                     ends the options (for a document whose name starts with -)\n"
           "\n"
           "exit status: 0 done, 1 after an error alert, 3 after a caution or a cancelled or silent stop,\n"
           "2 for a usage error or an unreadable document.\n"
           "Preferences persist in $XDG_CONFIG_HOME/zvhost/preferences.json.\n";
}

// Accepts plain digits only, so a sign, a space or "12a" is refused, while "007" gives 7. The
// limit of 12 characters keeps the sum within a 64-bit long. `n` is written even when the result
// is false ("0" leaves 0, "12a" leaves 12), so use it only after true.
bool ParseCallNumber(const std::string& text, long& n)
{
    if (text.empty() || text.size() > 12) return false;
    n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    return n >= 1;
}

// Stops at the first word that does not parse. `out` then still holds what the earlier words set,
// so a caller should not act on it after a failure.
HostError ParseCommandLine(int argc, const char* const* argv, CommandLine& out)
{
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // "--" ends the options: what follows is a command or a file, whatever it looks like.
        if (!optionsEnded && a == "--") {
            optionsEnded = true;
            continue;
        }
        if (optionsEnded) {
            // The first word after "--" can still be the subcommand if none was seen before; the
            // others become arguments even when they start with a dash.
            if (out.subcommand.empty()) out.subcommand = a;
            else out.args.push_back(a);
            continue;
        }
        std::string value;
        bool hasInline = false;
        // Only long options are split at "=". The cut is at the first one, so "--pref=A=B" becomes
        // the option "--pref" with the value "A=B". A short "-o" takes its value from the next
        // word.
        if (a.rfind("--", 0) == 0) {
            size_t eq = a.find('=');
            // "--opt=value"; for --pref and --set the value is itself KEY=VALUE.
            if (eq != std::string::npos) {
                // The value is copied out before `a` is cut down to the option's name, since the
                // cut discards it.
                value = a.substr(eq + 1);
                a = a.substr(0, eq);
                hasInline = true;
            }
        }
        // Fetches the option's value: the inline part if there was an "=", even when empty,
        // otherwise the next word. Taking the next word advances the loop's own `i`, so that word
        // is not parsed again; call this once per option at most. The next word is taken whatever
        // it looks like: "--output --help" sets the output to "--help".
        auto take = [&]() -> std::optional<std::string> {
            if (hasInline) return value;
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        // Fills a text option and returns an empty string, or returns the complaint and leaves the
        // slot as it was. A second use of the same option replaces the first value.
        auto need = [&](const char* name, std::optional<std::string>& slot) -> std::string {
            auto v = take();
            if (!v) return std::string(name) + " needs a value";
            slot = *v;
            return std::string();
        };
        std::string err;
        // Help and version only set a flag; the remaining words are still parsed and can still
        // fail.
        if (a == "--help" || a == "-h") out.help = true;
        else if (a == "--version") out.version = true;
        else if (a == "--output") err = need("--output", out.output);
        else if (a == "-o") err = need("-o", out.renderOut);
        else if (a == "--folder") err = need("--folder", out.folder);
        else if (a == "--save") err = need("--save", out.save);
        else if (a == "--transcript") err = need("--transcript", out.transcript);
        else if (a == "--locale") err = need("--locale", out.locale);
        else if (a == "--plugins") err = need("--plugins", out.plugins);
        else if (a == "--script") err = need("--script", out.script);
        else if (a == "--snapshot") {
            // The slot is filled for every subcommand, since `dialogs` reads its folder from it.
            // The dialog step is added only when "run" has already been read as the subcommand.
            err = need("--snapshot", out.snapshot);
            // In a run, a picture of the dialog open at that point, in order with --set and --press.
            if (err.empty() && out.subcommand == "run") out.dialogSteps.emplace_back("snapshot", *out.snapshot);
        }
        else if (a == "--answer") {
            // The answer stays unset unless the option is given, which keeps "no" apart from "not
            // said".
            auto v = take();
            if (!v || (*v != "yes" && *v != "no")) err = "--answer takes yes or no";
            else out.answer = *v == "yes";
        } else if (a == "--host-version") {
            // The trailing %c catches leftover text by raising the count of items read. "17.0"
            // reads 2 items in the first form and passes. "17" reads 1 in the second form and
            // passes with minor 0. "17.0x" reads 3, then 2 in the second form, and is refused, as
            // is "17.".
            auto v = take();
            int major = 0, minor = 0;
            char extra;
            if (!v || (std::sscanf(v->c_str(), "%d.%d%c", &major, &minor, &extra) != 2 &&
                       std::sscanf(v->c_str(), "%d%c", &major, &extra) != 1))
                err = "--host-version takes MAJOR or MAJOR.MINOR, for example 17.0";
            else out.hostVersion = std::make_pair(major, minor);
        } else if (a == "--fail-call") {
            auto v = take();
            long n = 0;
            if (!v || !ParseCallNumber(*v, n)) err = "--fail-call takes a call number from 1";
            else out.failCall = n;
        } else if (a == "--select") {
            // Only the form is checked here, not whether such a layer or name exists. Repeated
            // selections are kept in order.
            auto v = take();
            if (!v || (*v != "all" && v->rfind("layer:", 0) != 0 && v->rfind("name:", 0) != 0))
                err = "--select takes all, layer:TITLE or name:NAME";
            else out.select.push_back(*v);
        } else if (a == "--pref" || a == "--set") {
            // Split at the first "=", so "A=B=C" is key A with value "B=C". "KEY=" is accepted
            // with an empty value, but "=VALUE" is refused. A --set is checked the same way yet
            // stored whole, because it shares one list with --press and --snapshot to keep their
            // order.
            auto v = take();
            size_t eq = v ? v->find('=') : std::string::npos;
            if (!v || eq == std::string::npos || eq == 0) err = a + " takes KEY=VALUE";
            else if (a == "--pref") out.prefs.emplace_back(v->substr(0, eq), v->substr(eq + 1));
            else out.dialogSteps.emplace_back("set", *v);
        } else if (a == "--press") {
            auto v = take();
            if (!v || v->empty()) err = "--press takes an item number";
            else out.dialogSteps.emplace_back("press", *v);
        } else if (a.size() > 1 && a[0] == '-') {
            // Reached only after the known options have been tried. A lone "-" is one character
            // long, so it passes on as an ordinary word.
            err = "unknown option " + a;
        } else if (out.subcommand.empty()) {
            out.subcommand = a;
        } else {
            out.args.push_back(a);
        }
        // An empty `err` means the word was accepted; each branch above reports through it, so
        // this is the one exit for failures.
        if (!err.empty()) return HostError{ErrorKind::BadInput, err};
    }
    return {};
}

// The dot counts only when it comes after the last slash: "out.d/card" has no extension,
// "Card.EPS" gives ".eps", and "a.svg.gz" gives only ".gz".
std::string LowerExtension(const std::string& path)
{
    size_t slash = path.rfind('/');
    size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
    std::string ext = path.substr(dot);
    // The cast matters for UTF-8 names: a negative char passed to tolower is undefined behaviour.
    for (char& c : ext) c = (char)std::tolower((unsigned char)c);
    return ext;
}

}  // namespace zvhost
