#include "tools/cutline/ConvertCutline.h"

#include "AIUndo.h"
#include "art/ArtSelector.h"
#include "core/ErrDefine.h"
#include "core/ExceptionFrame.h"
#include "core/Suites.h"
#include "tools/extractframe/ExtractFrame.h"

namespace cutline {

void ConvertCutline()
{
    ASErr err = RunInErrorFrame([] {
        if (GetSelectedPathCount() < 1) {
            Message(CautionPathNotSelect);
            Exception(kErrUserCanceled);
        }
        Exception(extractframe::SetExtractFrameStyle());
    });
    if (err) {
        ErrorAlertUnlessSilent(err);
        // Whatever was styled before the failure goes back as it was.
        if (err != kErrUserCanceled && sAIUndo) sAIUndo->UndoChanges();
    }
}

}  // namespace cutline
