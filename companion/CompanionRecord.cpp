/*
 * Turns the companion's tab-separated argument string into a request, logs that request as a line
 * of JSON, and words the text a person is shown. The parsed request feeds both the log record and
 * the text. Logging problems come back as a message, with an empty string for success, so the
 * caller decides how to report them.
 */
#include "CompanionRecord.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <nlohmann/json.hpp>

namespace {

// Creates each leading part of the path in turn: "/a/b" makes "/a", then "/a/b". Starting at 1
// skips the root slash. A part that already exists is accepted; on another error `errno` is left
// for the caller's message.
bool MakeFolders(const std::string& path)
{
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i != path.size() && path[i] != '/') continue;
        std::string part = path.substr(0, i);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

}  // namespace

// Fields may come in any order; a repeated one replaces the earlier value, and empty ones are
// skipped.
CompanionRequest ParseCompanionArguments(const std::string& arguments)
{
    CompanionRequest r;
    size_t start = 0;
    while (start <= arguments.size()) {
        size_t tab = arguments.find('\t', start);
        std::string field = arguments.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
        if (field == "-N") r.atStartup = true;
        else if (field.rfind("-P:", 0) == 0) r.service = field.substr(3);
        else if (field.rfind("-S:", 0) == 0) r.product = field.substr(3);
        else if (field.rfind("-V:", 0) == 0) r.version = field.substr(3);
        else if (field.rfind("-L:", 0) == 0) r.language = field.substr(3);
        else if (!field.empty()) r.unknown.push_back(field);
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return r;
}

std::string CompanionLogPath()
{
    const char* state = std::getenv("XDG_STATE_HOME");
    // A relative value is passed over, since the log's place would then depend on the current
    // folder.
    if (state && state[0] == '/') return std::string(state) + "/zvhost/online-info.log";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/state/zvhost/online-info.log";
    return std::string();
}

std::string AppendCompanionRecord(const std::string& logPath, const std::vector<std::string>& argv,
                                  const CompanionRequest& request, bool hidden)
{
    if (logPath.empty()) return "no place for the log: neither XDG_STATE_HOME nor HOME is set";
    size_t slash = logPath.rfind('/');
    // A slash at position 0 means the log lies directly in the root, where no folder has to be
    // made.
    if (slash != std::string::npos && slash > 0 && !MakeFolders(logPath.substr(0, slash)))
        return "cannot make the folder of " + logPath + ": " + std::strerror(errno);

    char when[32] = "";
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%SZ", &utc);

    // The record leaves out `argv[0]`, the program's own name; an empty `argv` gives an empty
    // list.
    nlohmann::json record = {{"time", when},
                             {"hidden", hidden},
                             {"atStartup", request.atStartup},
                             {"arguments", std::vector<std::string>(argv.begin() + (argv.empty() ? 0 : 1), argv.end())},
                             {"service", request.service},
                             {"product", request.product},
                             {"version", request.version},
                             {"language", request.language}};
    // Arguments come from the command line: bytes that are not UTF-8 are replaced, not refused.
    const std::string line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    // One write of a short line to a file opened for appending: starts that overlap do not mix
    // their lines.
    int fd = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return "cannot open " + logPath + ": " + std::strerror(errno);
    ssize_t n = ::write(fd, line.data(), line.size());
    // Kept before `close`, which may change `errno`.
    int writeError = errno;
    ::close(fd);
    if (n != (ssize_t)line.size()) return "cannot write " + logPath + ": " + std::strerror(writeError);
    return std::string();
}

// Only the exact language "ja" selects the Japanese text; anything else, an empty language
// included, gets English.
std::string ProductInformationText(const CompanionRequest& request)
{
    const bool japanese = request.language == "ja";
    std::string product = request.product.empty() ? std::string("(not given)") : request.product;
    std::string version = request.version.empty() ? std::string("(not given)") : request.version;
    if (japanese)
        return "Zelvane \xE3\x82\xAA\xE3\x83\xB3\xE3\x83\xA9\xE3\x82\xA4\xE3\x83\xB3\xE6\x83\x85\xE5\xA0\xB1\n\n"
               "\xE8\xA3\xBD\xE5\x93\x81: " + product + "\n\xE3\x83\x90\xE3\x83\xBC\xE3\x82\xB8\xE3\x83\xA7\xE3\x83\xB3: " +
               version + "\n";
    return "Zelvane online information\n\nProduct: " + product + "\nVersion: " + version +
           "\n\nNo online information service is configured on this computer; the request was recorded.\n";
}
