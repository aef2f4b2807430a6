// Running zvhost as a user would, for end-to-end tests.
#pragma once
#include <map>
#include <string>
#include <vector>

struct ProgramResult {
    int status = -1;  // exit status, or -1 when it did not exit normally
    std::string out, err;
};

// Runs `argv` (argv[0] is the program path) with extra environment variables; captures its
// standard output and error.
ProgramResult RunProgram(const std::vector<std::string>& argv,
                         const std::map<std::string, std::string>& env = {});

std::string EnvOr(const char* name, const std::string& fallback);
// A fresh empty folder under the test's temporary folder, removed when the test program exits
// (unless ZV_KEEP_TEST_FILES is set).
std::string MakeTempDir(const std::string& tag);
std::string ReadFile(const std::string& path);
// The names in a folder that end in `suffix` (every name when it is empty), sorted; "." and ".."
// are left out, other names starting with a dot are listed (unfinished files show up).
std::vector<std::string> FilesIn(const std::string& dir, const std::string& suffix = std::string());
void WriteFile(const std::string& path, const std::string& contents);
