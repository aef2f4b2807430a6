/*
 * Runs a zvhost command once cleanly to record what it produces, then again with one chosen suite
 * call made to fail, and judges whether each failed run ended in an acceptable state. Prepare
 * comes first: it stores the clean run's call count, saved document, output names and preference,
 * and Run compares against these. Run is const and works in folders of its own, so RunAll can call
 * it from several threads at once. A FaultOutcome with an empty problem text means that no check
 * objected.
 */
#include "faults/FaultHarness.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cctype>
#include <filesystem>
#include <functional>
#include <thread>

#include <nlohmann/json.hpp>

#include "e2e/RunProgram.h"

namespace faults {

namespace {

// File names with their six-digit time stamps blanked, so that runs in different seconds compare.
std::vector<std::string> WithoutStamps(std::vector<std::string> names)
{
    // A stamp is a run of exactly six digits. In "a_123456_01.pdf" the count reaches 6 at the last
    // digit and "_" follows, giving "a_HHMMSS_01.pdf"; in a seven-digit run the sixth digit is
    // followed by another, so nothing is replaced. The replacement has the same length, so the
    // index stays valid.
    for (std::string& n : names) {
        size_t run = 0;
        for (size_t i = 0; i < n.size(); ++i) {
            run = std::isdigit((unsigned char)n[i]) ? run + 1 : 0;
            bool endsRun = i + 1 == n.size() || !std::isdigit((unsigned char)n[i + 1]);
            if (run == 6 && endsRun) n.replace(i - 5, 6, "HHMMSS");
        }
    }
    // Sorting comes after blanking, so the order doesn't depend on the stamps and two lists can be
    // compared with ==.
    std::sort(names.begin(), names.end());
    return names;
}

bool IsTemporary(const std::string& name) { return name.find(".zvtmp-") != std::string::npos; }

// Temporaries anywhere under `dir`.
std::vector<std::string> TemporariesUnder(const std::string& dir)
{
    // The error_code overloads keep the walk from throwing: a folder that can't be opened yields
    // an empty list, and an error midway ends the walk with what was found so far.
    std::vector<std::string> found;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (IsTemporary(it->path().filename().string())) found.push_back(it->path().string());
    return found;
}

std::string DocumentOf(const FaultCommand& command)
{
    return command.document.empty() ? FaultDocument() : command.document;
}

std::string StoredPreference(const std::string& config, const std::string& key)
{
    // A command without a preference to check gives an empty string. A missing or unreadable file
    // and an absent key all give "(not stored)", which no JSON dump can equal, since a stored
    // string is dumped with its quotes.
    if (key.empty()) return {};
    std::string text = ReadFile(config + "/zvhost/preferences.json");
    nlohmann::json prefs = nlohmann::json::parse(text, nullptr, false);
    if (prefs.is_discarded() || !prefs.contains("Zelvane") || !prefs["Zelvane"].contains(key)) return "(not stored)";
    return prefs["Zelvane"][key].dump();
}

// A saved document as JSON text without the selection (a run's --select sets it).
std::string WithoutSelection(const std::string& saved)
{
    // Text that doesn't parse is returned as it is, so a missing or broken save still differs from
    // a good one. Otherwise both sides of a comparison go through the same dump, and differences
    // in layout don't count.
    nlohmann::json doc = nlohmann::json::parse(saved, nullptr, false);
    if (doc.is_discarded()) return saved;
    std::function<void(nlohmann::json&)> strip = [&](nlohmann::json& j) {
        if (j.is_object()) {
            j.erase("selected");
            for (auto& [key, value] : j.items()) strip(value);
        } else if (j.is_array()) {
            for (nlohmann::json& value : j) strip(value);
        }
    };
    strip(doc);
    return doc.dump();
}

}  // namespace

const std::vector<FaultCommand>& FaultCommands()
{
    // "{out}" in an argument stands for the run's own output folder, which Launch fills in. The
    // string after the arguments names the preference whose stored value is compared, or is empty
    // for none.
    static const std::vector<FaultCommand> commands = {
        {"eps layered", {"eps", "--pref", "PrintLayerCheck=true", "--output", "{out}/label.eps"}, "", false},
        {"eps single", {"eps", "--pref", "PrintLayerCheck=false", "--output", "{out}/label.eps"}, "", false},
        {"setting", {"setting", "--set", "3=on", "--press", "1"}, "PrintLayerCheck", true},
        {"extract-frame", {"extract-frame", "--select", "all", "--press", "1"}, "ExtractFrameOffset", true, true},
        {"cutline", {"cutline", "--select", "all"}, "", false, true},
        {"subtract", {"subtract", "--select", "layer:Artwork", "--select", "layer:White"}, "", false, true},
        {"taper", {"taper", "--select", "name:sun", "--select", "name:medal", "--set", "8=90", "--press", "1"},
         "TaperDiameterUpper", true, true},
        {"relief",
         {"relief", "--select", "name:medal", "--set", "7=on", "--press", "1", "--output", "{out}/label.eps"},
         "25DZVOutputShape", true},
        {"multilayer", {"multilayer", "--set", "6=on", "--press", "1"}, "", true, true},
        {"braille", {"braille", "--select", "name:gold star", "--set", "55=on", "--press", "1", "--output", "{out}/label.eps"},
         "BrailleLevelStandard", true},
        {"braille compliant",
         {"braille", "--select", "name:gold star", "--set", "57=on", "--press", "1", "--output", "{out}/label.eps"},
         "BrailleTypeJISADA", true},
        {"watermark", {"watermark", "--set", "30={out}", "--set", "33=on", "--press", "1"}, "WatermarkMirror", true, false,
         std::string(ZV_SOURCE_DIR) + "/tests/fixtures/watermark_card.json"},
    };
    return commands;
}

std::string FaultDocument() { return std::string(ZV_SOURCE_DIR) + "/samples/label.json"; }

// Picks at most `limit` call numbers from 1 to `count`, in rising order and including both ends
// when `limit` is 2 or more.
std::vector<long> EvenSample(long count, size_t limit)
{
    std::vector<long> calls;
    if (count <= 0 || limit == 0) return calls;
    if ((size_t)count <= limit) {
        for (long n = 1; n <= count; ++n) calls.push_back(n);
        return calls;
    }
    if (limit == 1) return {1};
    // With count 10 and limit 4 the step is 9/3 = 3, giving 1, 4, 7, 10; with limit 3 it is 4.5,
    // and adding 0.5 before the cut rounds the middle one to 6. Here count exceeds limit, so the
    // step is above 1 and no number comes twice.
    for (size_t i = 0; i < limit; ++i)
        calls.push_back(1 + (long)((double)i * (double)(count - 1) / (double)(limit - 1) + 0.5));
    return calls;
}

FaultHarness::FaultHarness(std::string zvhost, std::string pluginsDir, FaultCommand command)
    : fZvhost(std::move(zvhost)), fPlugins(std::move(pluginsDir)), fCommand(std::move(command))
{
}

FaultHarness::RunFiles FaultHarness::NewRunFolders() const
{
    RunFiles f;
    // The transcript and the saved document lie beside the output folder, not in it, so they
    // aren't taken for the command's output. The empty configuration folder keeps preferences of
    // one run out of the next.
    std::string base = MakeTempDir("fault");
    f.out = base + "/out";
    f.config = base + "/config";
    mkdir(f.out.c_str(), 0755);
    mkdir(f.config.c_str(), 0755);
    f.transcript = base + "/transcript.json";
    f.saved = base + "/saved.json";
    return f;
}

// Call numbers start at 1; 0 runs the command with no fault. `err` may be null.
int FaultHarness::Launch(const RunFiles& f, long call, std::string* err) const
{
    std::vector<std::string> argv = {fZvhost, "run", DocumentOf(fCommand)};
    for (std::string a : fCommand.args) {
        // Only the first "{out}" of an argument is replaced.
        if (size_t at = a.find("{out}"); at != std::string::npos) a.replace(at, 5, f.out);
        argv.push_back(a);
    }
    argv.insert(argv.end(), {"--transcript", f.transcript, "--save", f.saved});
    if (call > 0) argv.insert(argv.end(), {"--fail-call", std::to_string(call)});
    ProgramResult r = RunProgram(argv, {{"XDG_CONFIG_HOME", f.config}, {"ZVHOST_PLUGINS", fPlugins}});
    if (err) *err = r.err;
    return r.status;
}

bool FaultHarness::Prepare(std::string* error)
{
    RunFiles f = NewRunFolders();
    std::string err;
    int status = Launch(f, 0, &err);
    // At most three launches in all, each in new folders, so nothing a refused run left behind is
    // recorded as clean output.
    for (int again = 0; again < 2 && DisplayRefused(err); ++again) {
        std::filesystem::remove_all(std::filesystem::path(f.out).parent_path());
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        f = NewRunFolders();
        status = Launch(f, 0, &err);
    }
    nlohmann::json transcript = nlohmann::json::parse(ReadFile(f.transcript), nullptr, false);
    bool ok = status == 0 && !transcript.is_discarded() && transcript.contains("suiteCalls");
    if (ok) {
        fCalls = transcript["suiteCalls"].get<long>();
        fCleanSave = ReadFile(f.saved);
        // A command that changes the document needs a second reference: its clean save shows the
        // result of success, while this conversion of the untouched document shows what a failed
        // run must leave.
        if (fCommand.changesDocument) {
            std::string before = std::filesystem::path(f.out).parent_path().string() + "/before.json";
            RunProgram({fZvhost, "convert", DocumentOf(fCommand), before});
            fBeforeSave = WithoutSelection(ReadFile(before));
        }
        fCleanFiles = WithoutStamps(FilesIn(f.out));
        fCleanPreference = StoredPreference(f.config, fCommand.preference);
    } else if (error) {
        *error = fCommand.name + ": the clean run ended with status " + std::to_string(status) + ": " + err;
    }
    // The parent of the output folder holds everything the run wrote, so removing it clears the
    // whole run, whether it succeeded or not.
    std::filesystem::remove_all(std::filesystem::path(f.out).parent_path());
    return ok;
}

// Commands that need no display are never retried, whatever their error text says.
bool FaultHarness::DisplayRefused(const std::string& err) const
{
    return fCommand.needsDisplay && (err.find("no X display is available") != std::string::npos ||
                                     err.find("there is no display") != std::string::npos);
}

FaultOutcome FaultHarness::Run(long call) const
{
    FaultOutcome o;
    o.call = call;
    RunFiles f = NewRunFolders();
    std::string err;
    o.status = Launch(f, call, &err);
    // An X server that refuses a connection now and then, with many runs starting at once on a
    // loaded machine, is the test machine's trouble, not the command's: such a run is made again.
    for (int again = 0; again < 2 && DisplayRefused(err); ++again) {
        std::filesystem::remove_all(std::filesystem::path(f.out).parent_path());
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        f = NewRunFolders();
        o.status = Launch(f, call, &err);
    }
    std::vector<std::string> problems;
    auto problem = [&](const std::string& p) { problems.push_back(p); };

    nlohmann::json transcript = nlohmann::json::parse(ReadFile(f.transcript), nullptr, false);
    bool errorAlert = false;
    if (!transcript.is_discarded())
        for (const auto& a : transcript.value("alerts", nlohmann::json::array())) errorAlert |= a.value("kind", "") == "error";
    std::vector<std::string> files = FilesIn(f.out);

    // A status of -1 is reported here alone; the transcript check below leaves it out, because a
    // killed process can't be expected to have written one.
    if (o.status == -1) problem("it did not exit (a signal): " + err.substr(0, 300));
    else if (o.status != 0 && o.status != 1 && o.status != 3) problem("exit status " + std::to_string(o.status) + ": " + err.substr(0, 300));
    if (o.status >= 0 && transcript.is_discarded()) problem("no transcript was written");
    // Status and alerts must agree both ways: 1 requires an error alert, while 0 and 3 forbid one.
    if (o.status == 1 && !errorAlert) problem("exit status 1 without an error alert");
    if ((o.status == 0 || o.status == 3) && errorAlert) problem("an error alert, yet exit status " + std::to_string(o.status));
    std::string saved = ReadFile(f.saved);
    // An unchanging command must save the same text whatever its status. For a changing one,
    // status 0 must match the clean save exactly, and any other status the document from before,
    // with the selection left out on both sides.
    if (!fCommand.changesDocument) {
        if (saved != fCleanSave) problem("the document saved afterwards differs from the one before");
    } else if (o.status == 0) {
        if (saved != fCleanSave) problem("exit status 0, but the document is not the clean run's");
    } else if (WithoutSelection(saved) != fBeforeSave) {
        problem("the document saved afterwards differs from the one before");
    }
    // The search starts at the run's base folder, so temporaries beside the preferences count as
    // well as those in the output.
    for (const std::string& t : TemporariesUnder(std::filesystem::path(f.out).parent_path().string()))
        problem("temporary file left: " + t);
    std::vector<std::string> produced = WithoutStamps(files);
    // A failed run may leave no output or the full set, but nothing between: one of three files is
    // a problem even with status 1. Status 0 needs the full set, so an empty folder is caught by
    // the next check.
    if (!produced.empty() && produced != fCleanFiles)
        problem("a partial output: " + std::to_string(files.size()) + " of " + std::to_string(fCleanFiles.size()) + " files");
    if (o.status == 0 && produced != fCleanFiles) problem("exit status 0, but the output is not the clean run's");
    // The preference is compared only after status 0; a failed run may have stored it or not.
    if (!fCommand.preference.empty()) {
        std::string stored = StoredPreference(f.config, fCommand.preference);
        if (o.status == 0 && stored != fCleanPreference)
            problem("exit status 0, but " + fCommand.preference + " is " + stored + " instead of " + fCleanPreference);
    }
    for (size_t i = 0; i < problems.size(); ++i) o.problem += (i ? "; " : "") + problems[i];
    std::filesystem::remove_all(std::filesystem::path(f.out).parent_path());
    return o;
}

std::vector<FaultOutcome> FaultHarness::RunAll(const std::vector<long>& calls, int workers) const
{
    // Sized before the threads start, so each worker writes to its own elements without a lock and
    // the results keep the order of `calls`.
    std::vector<FaultOutcome> outcomes(calls.size());
    std::atomic<size_t> next{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < std::max(workers, 1); ++w)
        threads.emplace_back([&] {
            // The atomic increment gives each index to one worker; a worker ends when it draws an
            // index past the end.
            for (size_t i; (i = next++) < calls.size();) outcomes[i] = Run(calls[i]);
        });
    for (std::thread& t : threads) t.join();
    return outcomes;
}

// The line is for a reader: "{out}" stays unreplaced and arguments with spaces, such as "name:gold
// star", aren't quoted.
std::string FaultHarness::Reproduce(long call) const
{
    std::string line = "zvhost run " + DocumentOf(fCommand);
    for (const std::string& a : fCommand.args) line += " " + a;
    return line + " --fail-call " + std::to_string(call);
}

}  // namespace faults
