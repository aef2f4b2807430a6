// What the companion was started with, and the log it keeps of its starts.
#pragma once
#include <string>
#include <vector>

struct CompanionRequest {
    bool atStartup = false;  // "-N": the check the host makes when it starts
    std::string service;     // "-P:"
    std::string product;     // "-S:" e.g. "ZelvanePlugin:AI22:ENGLISH"
    std::string version;     // "-V:"
    std::string language;    // "-L:" "en" or "ja"
    std::vector<std::string> unknown;  // fields it does not understand, kept for the log
};

// Splits the tab-separated argument string.
CompanionRequest ParseCompanionArguments(const std::string& arguments);

// $XDG_STATE_HOME/zvhost/online-info.log, else ~/.local/state/zvhost/online-info.log; "" when
// neither can be named.
std::string CompanionLogPath();

// Appends one JSON line describing the start to the log (folders made as needed). Returns "" or
// what went wrong.
std::string AppendCompanionRecord(const std::string& logPath, const std::vector<std::string>& argv,
                                  const CompanionRequest& request, bool hidden);

// The product information a person is shown.
std::string ProductInformationText(const CompanionRequest& request);
