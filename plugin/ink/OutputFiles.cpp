#include "ink/OutputFiles.h"

#include <cstring>
#include <string>

#include <wx/datetime.h>

#include "AIDocument.h"
#include "AIFileFormat.h"
#include "core/ErrDefine.h"
#include "core/ExceptionFrame.h"
#include "core/Globals.h"
#include "core/Preference.h"
#include "core/Suites.h"
#include "core/platform/FileSystem.h"

namespace ink {

namespace {

const char kEpsFormatName[] = "Adobe Illustrator EPSF";

}  // namespace

std::string DocumentFileStem()
{
    ai::FilePath file;
    Exception(sAIDocument->GetDocumentFileSpecification(file));
    std::string name = file.GetFileNameNoExt().as_Platform();
    return name.empty() ? "Untitled" : name;
}

void SelectEpsFormat()
{
    ai::int32 count = 0;
    Exception(sAIFileFormat->CountFileFormats(&count));
    for (ai::int32 i = 0; i < count; ++i) {
        AIFileFormatHandle format = nullptr;
        Exception(sAIFileFormat->GetNthFileFormat(i, &format));
        const char* name = nullptr;
        Exception(sAIFileFormat->GetFileFormatName(format, &name));
        if (name && std::strcmp(name, kEpsFormatName) == 0) {
            Exception(sAIDocument->SetDocumentFileFormat(format));
            Exception(sAIDocument->SetDocumentFileFormatParameters(nullptr));
            return;
        }
    }
}

void WriteEps(const char* path)
{
    Exception(sAIDocument->WriteDocument(ai::FilePath(std::string(path)), kEpsFormatName, false));
}

bool PutFileDialog(const char* title, const char* defaultName, char* out, size_t capacity)
{
    ai::FilePath location{std::string(g->ZVEpsFilePath)};
    ai::FilePath chosen;
    ASErr err = sAIUser->PutFileDialog(ai::UnicodeString(title), ai::UnicodeString("EPS"),
                                       ai::UnicodeString(defaultName), location, chosen);
    // Cancelling the dialog ends the command quietly; a dialog that could not be shown is an error.
    if (err == kCanceledErr) return false;
    Exception(err);
    // The path's bytes as chosen: a file name need not be UTF-8 and is not re-encoded.
    std::string path = chosen.GetFullPathUTF8();
    // A path that names no file or that the buffers cannot hold is not used, and the user is told.
    if (path.empty() || path.size() >= capacity) Exception(kErrOutputPath);
    std::memcpy(out, path.c_str(), path.size() + 1);
    PutStringPreference("ZVEpsFilePath", out);  // a failure to remember it is not shown
    return true;
}

void RefuseTakenOutputName(const char* path)
{
    if (platform::PathIsTaken(path)) RaiseWithDetail(kErrOutputExists, path);
}

void GetCurrentDateTime(ai::int16* hour, ai::int16* minute, ai::int16* second)
{
    wxDateTime now = wxDateTime::Now();
    *hour = (ai::int16)now.GetHour();
    *minute = (ai::int16)now.GetMinute();
    *second = (ai::int16)now.GetSecond();
}

void RemovePathExtension(char* path)
{
    size_t len = std::strlen(path);
    size_t stop = len > 5 ? len - 5 : 1;
    for (size_t i = len; i-- > stop;) {
        if (path[i] == '.') {
            path[i] = '\0';
            return;
        }
    }
}

}  // namespace ink
