// Talking to the user, through the host's user-interaction layer; everything is also recorded
// in the transcript.
#include "AIUser.h"
#include "app/Host.h"
#include "suites/HostSuites.h"
#include "suites/SuiteCalls.h"

namespace zvhost {
namespace {

// The host is looked up again on each use and may be null, so every call below tests it first.
Host* H() { return CurrentHost(); }

// Differs from MessageAlert only in the alert kind.
ASErr ErrorAlert(const ai::UnicodeString& text)
{
    if (!H()) return kBadParameterErr;
    H()->ShowAlert(AlertKind::Error, text.as_UTF8());
    return kNoErr;
}
ASErr MessageAlert(const ai::UnicodeString& text)
{
    if (!H()) return kBadParameterErr;
    H()->ShowAlert(AlertKind::Message, text.as_UTF8());
    return kNoErr;
}
// With no host the answer is no, as there is no error code to return.
AIBoolean YesNoAlert(const ai::UnicodeString& text) { return H() && H()->AskYesNo(text.as_UTF8()); }

ASErr GetAIUILanguageCode(ai::UnicodeString& code)
{
    if (!H()) return kBadParameterErr;
    code = ai::UnicodeString::FromUTF8(H()->Options().localeCode);
    return kNoErr;
}

// The result travels through `path`: `chosen` is written only after the user confirms, and a
// cancelled dialog returns kCanceledErr with `chosen` as the caller left it.
ASErr PutFileDialog(const ai::UnicodeString& title, const ai::UnicodeString& /*fileTypes*/,
                    const ai::UnicodeString& defaultName, const ai::FilePath& location, ai::FilePath& chosen)
{
    if (!H()) return kBadParameterErr;
    std::string path;
    bool ok = H()->UI().ChooseSaveFile(title.as_UTF8(), defaultName.as_UTF8(), location.GetFullPathUTF8(), path);
    // This comes before the cancel test so that cancelled dialogs are recorded too; the last
    // argument is true for those.
    H()->GetTranscript().AddChooser("save", title.as_UTF8(), path, !ok);
    if (!ok) return kCanceledErr;
    // The user chose this name: the command's output may replace a file there.
    H()->AllowReplacing(path);
    chosen = ai::FilePath(path);
    return kNoErr;
}

// Works as PutFileDialog does, down to leaving `chosen` alone on cancel, but choosing a folder
// gives no leave to replace files.
ASErr GetDirectoryDialog(const ai::UnicodeString& title, ai::FilePath& chosen)
{
    if (!H()) return kBadParameterErr;
    std::string path;
    bool ok = H()->UI().ChooseFolder(title.as_UTF8(), path);
    H()->GetTranscript().AddChooser("folder", title.as_UTF8(), path, !ok);
    if (!ok) return kCanceledErr;
    chosen = ai::FilePath(path);
    return kNoErr;
}

// Sets the text alone; UpdateProgress passes the host's current progress text to the user
// interface together with the counts.
ASErr SetProgressText(const ai::UnicodeString& text)
{
    if (!H()) return kBadParameterErr;
    H()->SetProgressText(text.as_UTF8());
    return kNoErr;
}
// It has no way to report an error, so without a host it does nothing.
void UpdateProgress(ai::int32 current, ai::int32 max)
{
    if (H()) H()->UI().Progress(H()->ProgressText(), current, max);
}
void CloseProgress()
{
    if (H()) H()->EndProgress();
}
// Without a host this is false, so a caller that polls it carries on with its work.
AIBoolean Cancel() { return H() && H()->UI().CancelRequested(); }

AIUserSuite sUser = {
    ZV_SUITE_CALL(ErrorAlert),
    ZV_SUITE_CALL(MessageAlert),
    ZV_SUITE_CALL(YesNoAlert),
    ZV_SUITE_CALL(GetAIUILanguageCode),
    ZV_SUITE_CALL(PutFileDialog),
    ZV_SUITE_CALL(GetDirectoryDialog),
    ZV_SUITE_CALL(SetProgressText),
    ZV_SUITE_CALL(UpdateProgress),
    ZV_SUITE_CALL(CloseProgress),
    ZV_SUITE_CALL(Cancel),
};

}  // namespace

void RegisterUserSuite(SuiteRegistry& registry) { registry.Add(kAIUserSuite, kAIUserSuiteVersion, &sUser); }

}  // namespace zvhost
