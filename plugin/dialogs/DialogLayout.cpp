/*
 * Builds dialogs from layout tables and fits the result to the translated texts. MakeDialog finds
 * the table, scales each row, creates its item, fills it according to its type and then hands it
 * to AdjustBounds, which measures the text the item now holds and so must come last. PopupInit is
 * a separate step for after MakeDialog, since it looks its item up in the finished dialog. The
 * scale factor and the creation style travel through the global record g, which may be null here.
 */
#include "dialogs/DialogLayout.h"

#include <algorithm>
#include <cstring>

#include "ADMBasic.h"
#include "ADMDialog.h"
#include "ADMItem.h"
#include "core/ErrDefine.h"
#include "core/ExceptionFrame.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/Suites.h"

namespace {

bool IsType(const char* type, const char* name) { return type && std::strcmp(type, name) == 0; }

bool IsTextType(const char* type)
{
    return IsType(type, kADMTextCheckBoxType) || IsType(type, kADMTextEditType) ||
           IsType(type, kADMTextPushButtonType) || IsType(type, kADMTextRadioButtonType) ||
           IsType(type, kADMTextStaticType) || IsType(type, kADMTextStaticMultiLineType);
}

bool IsPictureType(const char* type)
{
    return IsType(type, kADMPictureStaticType) || IsType(type, kADMPicturePushButtonType) ||
           IsType(type, kADMPictureRadioButtonType);
}

// A missing record or a factor of zero or less counts as 1, so no rectangle collapses.
double Scale() { return g && g->ScaleFactor > 0 ? g->ScaleFactor : 1.0; }

// Justifications of text items.
constexpr ADMJustify kCentreJustify = 1, kRightJustify = 2;

// The identifier of the throw-away item that measures a button's text.
constexpr ADMInt32 kMeasureItemID = 2147483647;

}  // namespace

void ScaleRect(ADMRect& rect, double factor)
{
    rect.left = (ai::int32)(rect.left * factor);
    rect.top = (ai::int32)(rect.top * factor);
    rect.right = (ai::int32)(rect.right * factor);
    rect.bottom = (ai::int32)(rect.bottom * factor);
}

ASErr MakeDialog(ADMDialogRef dialog, ai::int32 dialogID)
{
    const DialogLayout* layout = FindDialogLayout(dialogID);
    if (!layout) {
        Exception(kErrUnknown);
        return kErrUnknown;  // with no frame open the caller gets the code
    }
    const double scale = Scale();
    sADMDialog->SetText(dialog, Tag2Msg(layout->captionTag));

    if (dialogID != kLauncherDialogID) {
        ADMRect local{0, 0, (ai::int32)(layout->width * scale), (ai::int32)(layout->height * scale)};
        sADMDialog->SetLocalRect(dialog, &local);
        ADMRect bounds{}, workspace{};
        sADMDialog->GetBoundsRect(dialog, &bounds);
        sADMBasic->GetWorkspaceBounds(&workspace);
        // The shift is the distance between the two midpoints, so the size stays: a dialog at 100
        // to 500 in a workspace of 0 to 1000 moves by 500 - 300 = 200, to 300 to 700.
        ai::int32 dx = (workspace.left + workspace.right) / 2 - (bounds.left + bounds.right) / 2;
        ai::int32 dy = (workspace.top + workspace.bottom) / 2 - (bounds.top + bounds.bottom) / 2;
        ADMRect centred{bounds.left + dx, bounds.top + dy, bounds.right + dx, bounds.bottom + dy};
        sADMDialog->SetBoundsRect(dialog, &centred);
    }

    for (const LayoutRow* row = layout->rows; row->itemID != -1; ++row) {
        // Until the sums below, right and bottom hold the width and height, so the size is
        // truncated by itself: at factor 1.5 a left of 5 and a width of 85 become 7 and 127,
        // giving a right edge of 134, where scaling the edge 90 would give 135.
        ADMRect r{row->left, row->top, row->width, row->height};
        ScaleRect(r, scale);
        r.right = r.left + r.right;
        r.bottom = r.top + r.bottom;

        // A static text's justification must be known when its control is made.
        if (g) g->ItemCreateStyle = (row->option >= 0 && row->option <= 2) ? row->option : 0;
        ADMItemRef item = sADMDialog->CreateItem(dialog, row->itemID, row->type, &r, nullptr, nullptr);
        // Reset at once, or the static item that AdjustBounds creates for measuring would be made
        // with this row's style.
        if (g) g->ItemCreateStyle = 0;
        if (!item) continue;
        sADMItem->SetBoundsRect(item, &r);

        if (IsTextType(row->type)) {
            sADMItem->SetText(item, Tag2Msg(row->text));
            sADMItem->SetJustify(item, row->option);
        } else if (IsPictureType(row->type)) {
            sADMItem->SetPictureID(item, row->option);
            sADMItem->SetSelectedPictureID(item, row->option);
            sADMItem->SetDisabledPictureID(item, row->option);
            sADMItem->SetTipString(item, Tag2Msg(row->text));
        } else if (IsType(row->type, kADMFrameType)) {
            sADMItem->SetItemStyle(item, row->option);
            sADMItem->SetText(item, Tag2Msg(row->text));
        }
        AdjustBounds(item, row->type, row->flags, dialogID);
    }
    return kNoErr;
}

void AdjustBounds(ADMItemRef item, const char* type, ai::uint16 flags, ai::int32 dialogID)
{
    ADMRect r{};
    sADMItem->GetBoundsRect(item, &r);
    // The bit stops only the narrowing; a text that is too long still gets the small font.
    const bool keepWidth = (flags & kLayoutKeepWidth) != 0;

    if (IsType(type, kADMTextStaticType)) {
        if (sADMItem->GetTextLength(item) <= 0) return;
        ADMPoint best{};
        sADMItem->GetBestSize(item, &best);
        const ai::int32 w = best.x, h = best.y;
        // A rectangle holds at least one line: fonts whose line is a pixel or two taller than
        // the layout's line (CJK fonts here) would otherwise always get the small font.
        const ai::int32 lines = h > 0 ? std::max<ai::int32>(1, (r.bottom - r.top) / h) : 1;
        if (h > 0 && w > lines * (r.right - r.left)) {
            // More text than the rectangle's lines hold: the small font, nudged down to sit on
            // the same baseline as its neighbours.
            sADMItem->SetFont(item, kADMPaletteFont);
            r.top += 2;
        } else if (!keepWidth && r.right - r.left > w) {
            // The rectangle narrows toward the edge the text is aligned to, so the text keeps its
            // place on screen.
            switch (sADMItem->GetJustify(item)) {
            case kRightJustify: r.left = r.right - w; break;
            case kCentreJustify: {
                ai::int32 half = ((r.right - r.left) - w) / 2;
                r.left += half;
                r.right -= half;
                break;
            }
            default: r.right = r.left + w; break;
            }
        }
        sADMItem->SetBoundsRect(item, &r);
        return;
    }

    const bool isCheck = IsType(type, kADMTextCheckBoxType), isRadio = IsType(type, kADMTextRadioButtonType),
               isButton = IsType(type, kADMTextPushButtonType);
    if (isCheck || isRadio || isButton) {
        if (sADMItem->GetTextLength(item) <= 0) return;
        char text[256] = "";
        sADMItem->GetText(item, text, (ADMInt32)sizeof(text));
        ADMDialogRef dialog = sADMItem->GetDialog(item);
        // The text is measured in a temporary static item; its identifier cannot clash with a
        // layout row, whose ids are 16 bits wide.
        ADMItemRef measure = sADMDialog->CreateItem(dialog, kMeasureItemID, kADMTextStaticType, &r, nullptr, nullptr);
        if (!measure) return;
        sADMItem->SetText(measure, text);
        ADMPoint best{};
        sADMItem->GetBestSize(measure, &best);
        sADMItem->Destroy(measure);
        ai::int32 w = best.x + ((isButton && dialogID == kExtractFrameDialogID) ? 40 : 20);
        // The height over 12 serves as a fractional line count: a button of 100 by 21 allows 1.75
        // * 100 = 175, so with the allowance of 20 a text 156 wide gets the small font and one of
        // 155 does not.
        if (w > ((r.bottom - r.top) / 12.0) * (r.right - r.left)) {
            sADMItem->SetFont(item, kADMPaletteFont);
            return;
        }
        if ((isCheck || isRadio) && !keepWidth && r.right - r.left > w) {
            r.right = r.left + w;
            sADMItem->SetBoundsRect(item, &r);
        }
        return;
    }

    if (IsType(type, kADMListBoxType)) {
        // Leaves whole 19-pixel entries plus 4: a height of 130 loses 124 % 19 = 10 and then 2,
        // giving 118 = 6 * 19 + 4. The 19 must match the entry height set below.
        r.bottom = r.bottom - ((r.bottom - r.top - 6) % 19) - 2;
        if (ADMListRef list = sADMItem->GetList(item)) sADMList->SetEntryHeight(list, 19);
        sADMItem->SetBoundsRect(item, &r);
        return;
    }

    if (IsType(type, kADMTextStaticMultiLineType) && dialogID == kLayerSelectDialogID)
        sADMItem->SetFont(item, kADMPaletteFont);
}

ASErr PopupInit(ADMDialogRef dialog, ai::int32 itemID, const char* current, ai::int32 menuNumber, bool fill)
{
    const char* const* strings = PopupMenuStrings(menuNumber);
    if (!strings) {
        Exception(kErrUnknown);
        return kErrUnknown;
    }
    ADMListRef list = sADMItem->GetList(sADMDialog->GetItem(dialog, itemID));
    if (!list) return kNoErr;
    if (fill) {
        while (sADMList->NumberOfEntries(list) > 0) sADMList->RemoveEntry(list, 0);
        // Entry ids are 1-based positions in the menu, separators included.
        for (ai::int32 i = 1; strings[i - 1][0] != '\0'; ++i) {
            // A separator gets no entry but still uses up a number: "A", "-", "B" give ids 1 and
            // 3.
            if (std::strcmp(strings[i - 1], "-") == 0) continue;
            ADMEntryRef entry = sADMEntry->Create(list);
            sADMEntry->SetID(entry, i);
            sADMEntry->SetText(entry, Tag2Msg(strings[i - 1]));
        }
    }
    const ai::int32 count = sADMList->NumberOfEntries(list);
    for (ai::int32 i = 0; i < count; ++i) {
        ADMEntryRef entry = sADMList->IndexEntry(list, i);
        char text[64] = "";
        sADMEntry->GetText(entry, text, 63);
        // The first match wins; with no match, or a null current, nothing is selected here.
        if (current && CnvStrCmp(text, current) == 0) {
            sADMEntry->Select(entry, true);
            break;
        }
    }
    return kNoErr;
}
