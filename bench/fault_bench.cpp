// How the commands that change the document or write files survive a failing host call: each is
// run once cleanly to count its host calls, then once with each call failing (or an even sample
// of them: --sample K), and every run is checked as the fault test checks it (no signal, the
// document as before, no temporaries, no partial output, an exit status that says what happened).
//
//   build/bench/fault_bench [--sample K] [--workers W] [--only NAME]
//
// Prints, per command, "N of N survived" and the first runs that did not, with the command line
// that repeats each. The setting command needs an X display (run under xvfb-run).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "BenchSupport.h"
#include "faults/FaultHarness.h"

int main(int argc, char** argv)
{
    size_t sample = 0;  // 0: every call
    int workers = 2;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--sample") && i + 1 < argc) sample = (size_t)std::atol(argv[++i]);
        else if (!std::strcmp(argv[i], "--workers") && i + 1 < argc) workers = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--only") && i + 1 < argc) only = argv[++i];
        else {
            std::fprintf(stderr, "usage: fault_bench [--sample K] [--workers W] [--only NAME]\n");
            return 2;
        }
    }
    int status = 0;
    for (const faults::FaultCommand& command : faults::FaultCommands()) {
        if (!only.empty() && command.name != only) continue;
        if (command.needsDisplay && !std::getenv("DISPLAY")) {
            std::printf("%-12s skipped: needs an X display\n", command.name.c_str());
            continue;
        }
        faults::FaultHarness harness(ZVHOST, ZV_PLUGINS_DIR, command);
        std::string error;
        if (!harness.Prepare(&error)) {
            std::printf("%-12s %s\n", command.name.c_str(), error.c_str());
            status = 1;
            continue;
        }
        std::vector<long> calls =
            faults::EvenSample(harness.CallCount(), sample ? sample : (size_t)harness.CallCount());
        bench::Stopwatch clock;
        std::vector<faults::FaultOutcome> outcomes = harness.RunAll(calls, workers);
        size_t survived = 0;
        for (const faults::FaultOutcome& o : outcomes) survived += o.problem.empty();
        std::printf("%-12s %zu of %zu survived (%s %ld host calls of a clean run), %.0f s\n", command.name.c_str(),
                    survived, outcomes.size(), calls.size() == (size_t)harness.CallCount() ? "each of the" : "a sample of the",
                    harness.CallCount(), clock.Seconds());
        int shown = 0;
        for (const faults::FaultOutcome& o : outcomes)
            if (!o.problem.empty() && shown++ < 10)
                std::printf("    call %ld: %s\n      %s\n", o.call, o.problem.c_str(), harness.Reproduce(o.call).c_str());
        if (survived != outcomes.size()) status = 1;
        std::fflush(stdout);
    }
    return status;
}
