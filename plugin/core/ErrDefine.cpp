#include "core/ErrDefine.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/ExceptionFrame.h"
#include "core/Language.h"
#include "core/StringUtils.h"
#include "core/Suites.h"

const ErrTblRow ErrTbl[kErrTblCount] = {
    {kErrUserCanceled, "<kUserCanceledMsg>"},
    {kErrUnknown, "<kUnknownErrorMsg>"},
    {kErrFileNotFound, "<kFileNotFoundMsg>"},
    // Shown when there is no language table to translate with, so it is plain text.
    {kErrLanguageFileNotFound, "The language file used by Zelvane is not found."},
    {kErrImpossibleArt, "<kImpossibleArtErrMsg>"},
    {kErrImpossibleArt2, "<kImpossibleArt2ErrMsg>"},
    {kErrImpossibleArt3, "<kImpossibleArt3ErrMsg>"},
    {kErrImpossibleArt4, "<kImpossibleArt4ErrMsg>"},
    {kNoDocumentErr, "<kNoDocumentErrMsg>"},
    {kErrNoData2, "<kNoDataError2Msg>"},
    {kErrInternetConnect, "<kInternetConnectErrMsg>"},
    {kErrNotSpecialLayer, "<kNotSpecialLayerMsg>"},
    {kErrNotGradientSpecialLayer, "<kNotGradientSpecialLayerMsg>"},
    {kErrMultipleArtboard, "<kMultipleArtboardErrMsg>"},
    {kErrTaperFrameOver, "<kTaperFrameOverErrMsg>"},
    {kErrInIsolation, "<kInIsolationErrMsg>"},
    {kErrNotEnoughLayer, "<kNotEnoughLayerErrMsg>"},
    {kErrHotFolderNotFound, "<kHotFolderNotFoundErrMsg>"},
    {kErrFillColorNotWhite, "<kFillColorNotWhiteErrMsg>"},
    {kErrStrokePaintExist, "<kStrokePaintExistErrMsg>"},
    {kErrHasEffectsArt, "<kHasEffectsArtErrMsg>"},
    {kErrAllSelectArtPrintOff, "<kAllSelectArtPrintOffErrMsg>"},
    {kErrAllSelectArtOpenPath, "<kAllSelectArtOpenPathErrMsg>"},
    {kErrOutputPath, "<kOutputPathErrMsg>"},
    {kErrOutputExists, "<kOutputExistsErrMsg>"},
};

const CautionMsgTblRow CautionMsgTbl[kCautionMsgTblCount] = {
    {CautionPathNotSelect, "<kPathNotSelectMsg>"},
    {CautionLayerNotSelect, "<kLayerNotSelectMag>"},
    {CautionTaperFrameRecomOver, "<kTaperFrameRecomOverMsg>"},
    {CautionContainPrintOffArt, "<kContainPrintOffArtMsg>"},
    {CautionContainOpenPathArt, "<kContainOpenPathArtMsg>"},
};

namespace {

// The texts being formatted come from the language file. Before one is used as a format it is
// checked to hold exactly the conversions the caller supplies: `wanted` of kind 'd' (an int) or
// 'f' (a double), besides any "%%". A translation with a stray conversion is then shown
// unformatted instead of reading arguments that are not there.
bool FormatTakes(const char* format, char kind, int wanted)
{
    int found = 0;
    for (const char* p = format; *p; ++p) {
        if (*p != '%') continue;
        ++p;
        if (*p == '%') continue;
        while (*p && std::strchr("-+ #0", *p)) ++p;
        while (*p >= '0' && *p <= '9') ++p;
        if (*p == '.') {
            ++p;
            while (*p >= '0' && *p <= '9') ++p;
        }
        if (kind == 'f' && *p == 'l') ++p;  // "%lf" is a double too
        if (!*p) return false;
        bool matches = kind == 'd' ? (*p == 'd' || *p == 'i') : (*p != '\0' && std::strchr("fFeEgG", *p));
        if (!matches) return false;
        ++found;
    }
    return found == wanted;
}

// A format without conversions: copies it, turning "%%" into "%".
void CopyPercentText(char* out, size_t size, const char* format)
{
    size_t n = 0;
    const char* p = format;
    for (; *p && n + 1 < size; ++p) {
        if (p[0] == '%' && p[1] == '%') ++p;
        out[n++] = *p;
    }
    out[n] = '\0';
    if (*p) SUtrimCutUTF8(out);
}

// The alert buffers have fixed sizes; snprintf cuts a longer text to fit, and a UTF-8
// character split by the cut is dropped.
void FormatInt(char* out, size_t size, const char* format, int value)
{
    int length = FormatTakes(format, 'd', 1) ? std::snprintf(out, size, format, value)
                                             : std::snprintf(out, size, "%s %d", format, value);
    if (length >= (int)size) SUtrimCutUTF8(out);
}

void FormatDouble(char* out, size_t size, const char* format, double value)
{
    int length = FormatTakes(format, 'f', 1) ? std::snprintf(out, size, format, value)
                                             : std::snprintf(out, size, "%s %g", format, value);
    if (length >= (int)size) SUtrimCutUTF8(out);
}

const char* CautionTag(CautionID id)
{
    for (const CautionMsgTblRow& row : CautionMsgTbl)
        if (row.id == id) return row.tag;
    return nullptr;
}

// Alerts go through the ADM Basic suite, which the dialog toolkit serves and hands on to the
// host's alerts.
void ShowErrorAlert(const char* text)
{
    if (sADMBasic && sADMBasic->ErrorAlert) sADMBasic->ErrorAlert(text);
}

void ShowMessageAlert(const char* text)
{
    if (sADMBasic && sADMBasic->MessageAlert) sADMBasic->MessageAlert(text);
}

bool AskYesNo(const char* text) { return sADMBasic && sADMBasic->YesNoAlert && sADMBasic->YesNoAlert(text); }

// The detail raised with a code, for that code's alert.
struct ErrorDetail {
    ASErr code = kNoErr;
    char text[1024] = {};
} sErrorDetail;

}  // namespace

void RaiseWithDetail(ASErr code, const char* detail)
{
    sErrorDetail.code = code;
    std::snprintf(sErrorDetail.text, sizeof sErrorDetail.text, "%s", detail ? detail : "");
    Exception(code);
}

void ErrorAlert(ASErr code)
{
    const bool detailed = sErrorDetail.code == code && sErrorDetail.text[0];
    sErrorDetail.code = kNoErr;
    for (const ErrTblRow& row : ErrTbl) {
        if (row.code == code) {
            if (!detailed) {
                ShowErrorAlert(Tag2Msg(row.text));
                return;
            }
            std::string text = Tag2Msg(row.text);
            text += "\n";
            text += sErrorDetail.text;
            ShowErrorAlert(text.c_str());
            return;
        }
    }
    char text[128];
    FormatInt(text, sizeof text, Tag2Msg("<kErrorMsg>"), (int)code);
    ShowErrorAlert(text);
}

bool IsSilentStop(ASErr code) { return code == kErrUserCanceled || code == kHostStoppedErr; }

void ErrorAlertUnlessSilent(ASErr code)
{
    if (code != kNoErr && !IsSilentStop(code)) ErrorAlert(code);
}

void Message(CautionID id)
{
    if (const char* tag = CautionTag(id)) ShowMessageAlert(Tag2Msg(tag));
}

void Message2(CautionID id, float value)
{
    if (const char* tag = CautionTag(id)) {
        char text[128];
        FormatDouble(text, sizeof text, Tag2Msg(tag), (double)value);
        ShowMessageAlert(text);
    }
}

bool YesNoMessage(CautionID id)
{
    if (const char* tag = CautionTag(id)) {
        char text[256];
        const char* message = Tag2Msg(tag);
        if (FormatTakes(message, 'd', 0))
            CopyPercentText(text, sizeof text, message);
        else
            SUcopyCut(text, message);  // holds a conversion no argument is given for: shown as it is
        if (!AskYesNo(text)) return false;
    }
    return true;
}
