// What the timing programs share: a deterministic random source (every run times the same
// documents), a clock, the temporary folder, and starting other programs with an argument vector
// (timed, with their peak memory, when asked).
#pragma once
#include <chrono>
#include <string>
#include <vector>

namespace bench {

// A linear congruential generator: the same seed gives the same documents on every machine.
struct Random {
    unsigned long long state;
    unsigned Next()
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return (unsigned)(state >> 33);
    }
    int Below(int n) { return (int)(Next() % (unsigned)n); }
    // From `from` up to `from + span` points, in thousandths.
    double Coordinate(unsigned span = 600, double from = 0) { return (Next() % (span * 1000)) / 1000.0 + from; }
};

// Time since it was made (or last restarted).
class Stopwatch {
public:
    void Restart() { fStart = std::chrono::steady_clock::now(); }
    double Seconds() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - fStart).count(); }
    double Milliseconds() const { return Seconds() * 1e3; }
    double Microseconds() const { return Seconds() * 1e6; }

private:
    std::chrono::steady_clock::time_point fStart = std::chrono::steady_clock::now();
};

// $TMPDIR, or /tmp.
std::string TemporaryFolder();

// Runs `args` (args[0] is the program's path) and waits for it. Its output and errors go to the
// file `log`, or stay on this program's when `log` is empty. The exit status, or -1 when it could
// not be started or did not exit.
int RunProgram(std::vector<std::string> args, const std::string& log = std::string());

// What running a program cost: its wall-clock time and its peak resident memory (the kernel's
// ru_maxrss of the child, from wait4).
struct ProgramCost {
    int status = -1;  // as RunProgram returns it
    double seconds = 0;
    long peakKiB = 0;
    bool stopped = false;  // killed at the time limit
};
// RunProgram, measured. A program still running after `limitSeconds` (0: no limit) is killed.
ProgramCost RunMeasured(std::vector<std::string> args, const std::string& log = std::string(),
                        double limitSeconds = 0);

// Every name in `dir` but "." and "..", as paths, sorted (dot files too: an unfinished temporary
// shows).
std::vector<std::string> FilesIn(const std::string& dir);
void RemoveFilesIn(const std::string& dir);
// Writes `text` to `path` (a document a benchmark made); false when it could not.
bool WriteText(const std::string& path, const std::string& text);
// The first 4 KiB of a program's log, on standard error.
void ShowLog(const std::string& log);

}  // namespace bench
