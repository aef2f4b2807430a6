// Runs a zvhost command once cleanly and then again with one host call made to fail
// (`--fail-call N`), and checks that each faulty run ended soundly: no signal, the document as it
// was, no temporary files, no partial output, and an exit status that says what happened (an
// error alert for 1; for 0, the same output as the clean run).
//
// Every command that changes the document or writes files is a row of FaultCommands(); a new
// tool joins the fault test and the fault benchmark by adding its row there.
#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace faults {

struct FaultCommand {
    std::string name;               // for reports: "eps layered"
    std::vector<std::string> args;  // after `zvhost run DOC`; "{out}" stands for the run's output folder
    std::string preference;         // a setting the command stores ("" for none), checked like output
    bool needsDisplay = false;
    // The command changes the document: a run that ends well saves what the clean run saved, any
    // other run the document as it was (the selection the run made aside).
    bool changesDocument = false;
    // The document it runs on, when not FaultDocument() (a command that needs a layout of its own).
    std::string document = std::string();
};
// How test reports name a command.
inline void PrintTo(const FaultCommand& command, std::ostream* out) { *out << command.name; }

// The commands that change or write, each on the sample document with every ink (or its own).
const std::vector<FaultCommand>& FaultCommands();
// The document they run on.
std::string FaultDocument();

// 1..count, or `limit` numbers spread evenly over it (first and last included) when count is larger.
std::vector<long> EvenSample(long count, size_t limit);

struct FaultOutcome {
    long call = 0;
    int status = 0;       // zvhost's exit status; -1 when it did not exit (a signal)
    std::string problem;  // "" when the run ended soundly
};

class FaultHarness {
public:
    FaultHarness(std::string zvhost, std::string pluginsDir, FaultCommand command);
    // The clean run: how many calls it makes and what it leaves. False (and why) when it fails.
    bool Prepare(std::string* error);
    long CallCount() const { return fCalls; }
    // One run with the `call`-th host call failing, checked against the clean run.
    FaultOutcome Run(long call) const;
    // Runs every call of `calls` on `workers` threads; the outcomes in the order of `calls`.
    std::vector<FaultOutcome> RunAll(const std::vector<long>& calls, int workers) const;
    // The command line that repeats a run with `call` failing.
    std::string Reproduce(long call) const;

private:
    struct RunFiles {
        std::string out, config, transcript, saved;
    };
    RunFiles NewRunFolders() const;
    int Launch(const RunFiles& f, long call, std::string* err) const;
    // Whether a run of a command that needs a display could not open one (its error output says so).
    bool DisplayRefused(const std::string& err) const;

    std::string fZvhost, fPlugins;
    FaultCommand fCommand;
    long fCalls = 0;
    std::string fCleanSave;                 // the document as the clean run saved it
    std::string fBeforeSave;                // the document before the command, without selection
    std::vector<std::string> fCleanFiles;   // its output files, time stamps blanked
    std::string fCleanPreference;           // the stored setting after the clean run ("" none)
};

}  // namespace faults
