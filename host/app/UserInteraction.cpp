/*
 * Answers the host's questions without a person present. The batch variant takes fixed answers
 * from its optional fields and reports on stderr, closing an open progress line before it prints
 * alerts, questions and captions. The scripted variant takes answers from the front of its queues
 * and counts requests that find a queue empty.
 */
#include "app/UserInteraction.h"

#include <cstdio>
#include <unistd.h>

namespace zvhost {

void BatchInteraction::Alert(AlertKind kind, const std::string& text)
{
    if (quiet) return;
    EndProgress();
    std::fprintf(stderr, "zvhost: %s: %s\n", AlertKindName(kind), text.c_str());
}

bool BatchInteraction::AskYesNo(const std::string& text)
{
    // The same answer serves each question of the run; without one the result is "no".
    bool yes = answer.value_or(false);
    if (!quiet) {
        EndProgress();
        std::fprintf(stderr, "zvhost: question: %s\nzvhost: answered %s%s\n", text.c_str(), yes ? "yes" : "no",
                     answer ? "" : " (no --answer given)");
    }
    return yes;
}

bool BatchInteraction::ChooseSaveFile(const std::string& title, const std::string& /*defaultName*/, const std::string&,
                                      std::string& path)
{
    // `path` is set only when true is returned.
    if (!output) {
        if (!quiet)
            std::fprintf(stderr, "zvhost: save dialog \"%s\" cancelled: give --output PATH to answer it\n",
                         title.c_str());
        return false;
    }
    path = *output;
    return true;
}

bool BatchInteraction::ChooseFolder(const std::string& title, std::string& path)
{
    if (!folder) {
        if (!quiet)
            std::fprintf(stderr, "zvhost: folder chooser \"%s\" cancelled: give --folder DIR to answer it\n",
                         title.c_str());
        return false;
    }
    path = *folder;
    return true;
}

void BatchInteraction::ProgressText(const std::string& caption)
{
    if (quiet) return;
    EndProgress();
    std::fprintf(stderr, "zvhost: %s\n", caption.c_str());
}

void BatchInteraction::Progress(const std::string& caption, int current, int max)
{
    // The counter line is redrawn in place, which only makes sense on a terminal, so nothing is
    // printed when stderr is redirected.
    if (quiet || !isatty(2)) return;
    // The carriage return goes back to the start of the line, and the three trailing blanks cover
    // up to three characters left over from a longer line.
    std::fprintf(stderr, "\r%s %d/%d   ", caption.c_str(), current, max);
    std::fflush(stderr);
    fProgressShown = true;
}

void BatchInteraction::EndProgress()
{
    // A line break is needed only after a counter line, which ends without one. Clearing the flag
    // makes repeated calls harmless.
    if (fProgressShown) std::fputc('\n', stderr);
    fProgressShown = false;
}

bool ScriptedInteraction::AskYesNo(const std::string&)
{
    if (yesNoAnswers.empty()) {
        ++unexpected;
        return false;
    }
    bool a = yesNoAnswers.front();
    yesNoAnswers.pop_front();
    return a;
}

bool ScriptedInteraction::ChooseSaveFile(const std::string&, const std::string&, const std::string&, std::string& path)
{
    if (fileAnswers.empty()) {
        ++unexpected;
        return false;
    }
    // The entry is copied before it is popped. A queued nullopt is an expected cancel and is not
    // added to `unexpected`; an empty queue is.
    auto a = fileAnswers.front();
    fileAnswers.pop_front();
    if (!a) return false;
    path = *a;
    return true;
}

bool ScriptedInteraction::ChooseFolder(const std::string&, std::string& path)
{
    if (folderAnswers.empty()) {
        ++unexpected;
        return false;
    }
    auto a = folderAnswers.front();
    folderAnswers.pop_front();
    if (!a) return false;
    path = *a;
    return true;
}

}  // namespace zvhost
