// The online-information companion. Started by the plug-in with one tab-separated argument
// string; records every start in its log and, unless it was started hidden (the start-up check),
// shows the product information in a window, or on standard output without a display.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/msgdlg.h>

#include "CompanionRecord.h"

namespace {

class CompanionApp : public wxApp {
public:
    explicit CompanionApp(std::string text) : fText(std::move(text)) {}
    bool OnInit() override
    {
        wxMessageDialog dialog(nullptr, wxString::FromUTF8(fText.c_str()), "Zelvane", wxOK | wxICON_INFORMATION);
        dialog.ShowModal();
        return false;  // nothing more to run
    }

private:
    std::string fText;
};

bool DisplayNamed()
{
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv, argv + argc);
    const std::string arguments = argc > 1 ? argv[1] : "";
    CompanionRequest request = ParseCompanionArguments(arguments);
    const char* hiddenFlag = std::getenv("ZV_LAUNCH_HIDDEN");
    const bool hidden = request.atStartup || (hiddenFlag && std::string(hiddenFlag) == "1");

    std::string problem = AppendCompanionRecord(CompanionLogPath(), args, request, hidden);
    if (!problem.empty()) std::fprintf(stderr, "DEVUvavovUvid.uro: %s\n", problem.c_str());
    if (hidden) return problem.empty() ? 0 : 1;

    const std::string text = ProductInformationText(request);
    if (!DisplayNamed()) {
        std::fputs(text.c_str(), stdout);
        return 0;
    }
    auto* app = new CompanionApp(text);
    wxApp::SetInstance(app);
    int fakeArgc = 1;
    char* fakeArgv[] = {argv[0], nullptr};
    if (wxEntry(fakeArgc, fakeArgv) != 0) std::fputs(text.c_str(), stdout);  // the display could not be opened
    return 0;
}
