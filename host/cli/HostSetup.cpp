/*
 * Carries a command from its parsed options to its exit status. A command builds its Host from the
 * options made here, prepares it with suites and preferences, starts the plug-ins, does its work,
 * derives a status from the transcript and finishes by shutting the plug-ins down. Command-line
 * values win over environment variables, which win over built-in defaults. Reading a document
 * needs no Host, so convert uses that part alone. Problems are printed here on stderr, leaving
 * callers only a status to return.
 */
#include "cli/HostSetup.h"

#include <malloc.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "AIUnicodeString.h"
#include "formats/DocumentReader.h"
#include "suites/HostSuites.h"
#include "suites/SuiteCalls.h"

namespace zvhost {

// A non-empty ZVHOST_PLUGINS wins. Otherwise the folder is found from the running program's path:
// /opt/z/bin/zvhost loses its last two parts and gives /opt/z/lib/zvhost/Plug-ins.
std::string DefaultPluginsDir()
{
    const char* env = std::getenv("ZVHOST_PLUGINS");
    if (env && *env) return env;
    char exe[PATH_MAX];
    // readlink does not end the text with a zero, so one byte is held back for it. If the link
    // cannot be read, a folder relative to the working directory is used.
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return "Plug-ins";
    exe[n] = '\0';
    std::string dir(exe);
    dir = dir.substr(0, dir.rfind('/'));       // …/bin
    dir = dir.substr(0, dir.rfind('/'));       // …
    return dir + "/lib/zvhost/Plug-ins";
}

// The first variable that is set and not empty decides, even if it says "C". Encoding and modifier
// are cut off: "de_DE.UTF-8" gives "de_DE", and "C.UTF-8" becomes "C" and so "en_US".
std::string LocaleFromEnvironment()
{
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        std::string s(v);
        s = s.substr(0, s.find_first_of(".@"));
        if (s == "C" || s == "POSIX" || s.empty()) return "en_US";
        return s;
    }
    return "en_US";
}

HostOptions OptionsFromCommandLine(const CommandLine& cl)
{
    HostOptions o;
    o.pluginsDir = cl.plugins ? *cl.plugins : DefaultPluginsDir();
    o.localeCode = cl.locale ? *cl.locale : LocaleFromEnvironment();
    // Without --host-version the defaults of HostOptions stay in place.
    if (cl.hostVersion) {
        o.majorVersion = cl.hostVersion->first;
        o.minorVersion = cl.hostVersion->second;
    }
    o.preferencesPath = PreferenceStore::DefaultPath();
    return o;
}

// Preferences are put in the order typed, and the first failure stops the work; those before it
// have already been put in the store.
HostError ApplyPreferenceOptions(const CommandLine& cl, PreferenceStore& store)
{
    for (const auto& kv : cl.prefs) {
        std::string prefix = "Zelvane", key = kv.first;
        // Only the first slash separates the prefix, so "A/B/C" is key "B/C" under prefix "A", and
        // a plain "B" goes under Zelvane.
        size_t slash = key.find('/');
        if (slash != std::string::npos) {
            prefix = key.substr(0, slash);
            key = key.substr(slash + 1);
        }
        if (key.empty()) return HostError{ErrorKind::BadInput, "--pref " + kv.first + ": the key is empty"};
        // Preference names are the plug-ins' names, always text; a value may be any bytes.
        if (!ai::IsValidUTF8(kv.first.data(), kv.first.size()))
            return HostError{ErrorKind::BadInput, "--pref " + kv.first + ": the key is not UTF-8 text"};
        if (store.Put(prefix, key, PreferenceStore::ParseCommandLineValue(kv.second)) != kNoErr)
            return InContext("--pref " + kv.first + ": ", store.WriteError());
    }
    return {};
}

// Call before starting the plug-ins. On false the reason has already been printed, so the caller
// only returns its status.
bool PrepareHost(Host& host, const CommandLine& cl)
{
    RegisterHostSuites(host);
    // A parsed call number is at least 1, so 0 here can only mean that none was asked for. The
    // variable is not even parsed when --fail-call is given.
    long failCall = cl.failCall.value_or(0);
    if (const char* env = std::getenv("ZVHOST_FAIL_CALL"); env && *env && !cl.failCall) {
        if (!ParseCallNumber(env, failCall)) {
            ReportError(HostError{ErrorKind::BadInput, "ZVHOST_FAIL_CALL takes a call number from 1, not \"" +
                                                           std::string(env) + "\""});
            return false;
        }
    }
    ResetSuiteCalls(failCall);
    if (HostError error = ApplyPreferenceOptions(cl, host.Preferences())) {
        ReportError(error);
        return false;
    }
    return true;
}

// Returns null after printing the error. Warnings are printed whether or not the read succeeded,
// and are handed over only if the caller passed a list.
std::unique_ptr<Document> ReadCommandDocument(const std::string& path, std::vector<std::string>* warnings)
{
    HostError error;
    std::vector<std::string> importWarnings;
    std::unique_ptr<Document> doc = ReadDocument(path, error, importWarnings);
    // A reader's temporaries (an SVG drawing's whole XML tree) are freed by now: whole free
    // pages go back to the system rather than adding to what the command then holds.
    malloc_trim(0);
    for (const std::string& w : importWarnings) std::fprintf(stderr, "zvhost: warning: %s\n", w.c_str());
    if (!doc) ReportError(error);
    if (warnings) *warnings = std::move(importWarnings);
    return doc;
}

// True when at least one plug-in loaded and started; the failure of others is only reported. The
// application-started step runs even when none did, and the dialogs command shuts the plug-ins
// down after a false result too.
bool StartPlugins(Host& host)
{
    bool any = false;
    for (const PluginStartReport& r : host.LoadPluginsFolder()) {
        if (!r.problem.empty())
            std::fprintf(stderr, "zvhost: plug-in %s was not loaded: %s\n", r.bundle.c_str(), r.problem.c_str());
        else if (r.error)
            std::fprintf(stderr, "zvhost: plug-in %s did not start (error %s)\n", r.bundle.c_str(), ErrorCodeText(r.error).c_str());
        else
            any = true;
    }
    if (host.Plugins().empty() && host.GetTranscript().ToJson()["pluginProblems"].empty())
        std::fprintf(stderr, "zvhost: no plug-ins in %s\n", host.Options().pluginsDir.c_str());
    host.ApplicationStarted();
    return any;
}

// The order sets the precedence: a run with both an error alert and a caution ends with 1, not 3.
int ExitStatusFor(Host& h)
{
    const Transcript& t = h.GetTranscript();
    if (t.HasErrorAlert()) return 1;
    if (t.HasCaution() || t.HasCancelledChooser()) return 3;
    for (const auto& p : h.Plugins())
        if (p->startError) return 3;  // a plug-in declined to start without saying why
    return 0;
}

// Shutdown comes first, so the call count is read after it. Both notes must be added before the
// transcript is written to appear in it. A transcript that cannot be written is reported but does
// not change the status.
int FinishCommand(Host& host, const CommandLine& cl, int status)
{
    host.ShutdownPlugins();
    if (cl.transcript) {
        host.GetTranscript().AddNote("exitStatus", status);
        host.GetTranscript().AddNote("suiteCalls", SuiteCallCount());
        if (HostError error = host.GetTranscript().WriteTo(*cl.transcript)) ReportError(error);
    }
    return status;
}

void ReportError(const HostError& error) { std::fprintf(stderr, "zvhost: %s\n", error.message.c_str()); }

}  // namespace zvhost
