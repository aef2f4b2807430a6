// The layout tables of the plug-in's dialogs and the pop-up menus they use. Rectangles are in
// layout units (one pixel at scale factor 1): left, top, width, height.
#include "ADMItem.h"
#include "dialogs/DialogLayout.h"

namespace {

// The type decides what MakeDialog does with a row: spin, pop-up and user rows get a rectangle but
// no text or picture, so the code that opens the dialog has to supply their content.
#define BUTTON kADMTextPushButtonType
#define STATIC kADMTextStaticType
#define MULTILINE kADMTextStaticMultiLineType
#define CHECK kADMTextCheckBoxType
#define RADIO kADMTextRadioButtonType
#define SPIN kADMSpinEditType
#define POPUP kADMPopupListType
#define EDITPOPUP kADMTextEditPopupType
#define PICTURE kADMPictureStaticType
#define PICTUREBUTTON kADMPicturePushButtonType
#define PICTURERADIO kADMPictureRadioButtonType
#define FRAME kADMFrameType
#define USER kADMUserType
// Each table must close with this row: MakeDialog has no row count and walks on until it meets id
// -1.
#define END {-1, 0, 0, 0, 0, "", "", 0, 0}

// Item 2 starts without text, so AdjustBounds leaves it at its full 278 by 30 and a message set
// later has all that room. Item 3 ends at 271, which leaves 11 units before the button at 282.
const LayoutRow sProgressDlg[] = {
    {1, 282, 61, 97, 21, BUTTON, "<kCancelButton>", 0, 0},
    {2, 12, 13, 278, 30, STATIC, "", 0, 0},
    {3, 10, 64, 261, 15, USER, "", 0, 0},
    END,
};

// Buttons of 24 units stand 26 apart across and 25 down. Ids do not follow the places on screen
// (the third button is 6, the fifth 4), so a button is moved by changing its rectangle, not its
// id.
const LayoutRow sLauncherDlg[] = {
    {2, 2, 3, 24, 24, PICTUREBUTTON, "<kLauncherCutlineTip>", 131, 0},
    {3, 28, 3, 24, 24, PICTUREBUTTON, "<kLauncherFrameTip>", 129, 0},
    {6, 54, 3, 24, 24, PICTUREBUTTON, "<kLauncherAutoTraceTip>", 133, 0},
    {8, 80, 3, 24, 24, PICTUREBUTTON, "<KLauncherSubtractTip>", 135, 0},
    {4, 106, 3, 24, 24, PICTUREBUTTON, "<kLauncherZVOutputTip>", 130, 0},
    {7, 132, 3, 24, 24, PICTUREBUTTON, "<kLauncherSettingTip>", 134, 0},
    {5, 158, 3, 24, 24, PICTUREBUTTON, "<kLauncherAboutTip>", 132, 0},
    {9, 2, 28, 24, 24, PICTUREBUTTON, "<kCreateWhiteBlackCaptionn>", 137, 0},
    {10, 28, 28, 24, 24, PICTUREBUTTON, "<kMulitilayerDlgCaption>", 138, 0},
    {11, 54, 28, 24, 24, PICTUREBUTTON, "<kBrailleDlgCaption>", 136, 0},
    {12, 80, 28, 24, 24, PICTUREBUTTON, "<k25DZVOutputCaption>", 139, 0},
    {16, 106, 28, 24, 24, PICTUREBUTTON, "<kWatermarkCaption>", 143, 0},
    END,
};

const LayoutRow sAboutDlg[] = {
    {1, 394, 218, 86, 20, BUTTON, "<kOKButton>", 0, 0},
    {2, 100, 58, 200, 16, STATIC, "Hestral ZelvaneTools Ver", 2, kLayoutKeepWidth},
    {5, 302, 58, 164, 16, STATIC, "Version", 0, kLayoutKeepWidth},
    {6, 20, 89, 460, 35, STATIC,
     "Copyright \xC2\xA9 2009-2026 Hestral Corporation. All rights reserved.", 1, 0},
    {3, 130, 125, 240, 20, BUTTON, "<kAboutOnlineInfoButton>", 0, 0},
    {4, 30, 155, 420, 15, CHECK, "<kOnlineInfoCheckCheckBox>", 0, 0},
    END,
};

// The labels are right-justified and end at 90, 5 units before the fields at 95; AdjustBounds
// keeps that right edge when it narrows them. The buttons of this dialog get a text allowance of
// 40 instead of 20, so they change to the small font sooner.
const LayoutRow sExtractFrameDlg[] = {
    {1, 220, 18, 100, 21, BUTTON, "<kOKButton>", 0, 0},
    {2, 220, 48, 100, 21, BUTTON, "<kCancelButton>", 0, 0},
    {3, 95, 19, 100, 18, SPIN, "", 0, 0},
    {4, 95, 48, 100, 23, POPUP, "", 0, 0},
    {6, 95, 79, 100, 18, SPIN, "", 0, 0},
    {5, 40, 109, 200, 16, CHECK, "<kExtractFrameInsideCheckBox>", 0, 0},
    {7, 5, 20, 85, 16, STATIC, "<kExtractFrameOffsetText>", 2, 0},
    {8, 5, 50, 85, 16, STATIC, "<kExtractFrameJoinsText>", 2, 0},
    {9, 5, 80, 85, 16, STATIC, "<kExtractFrameMiterLimitText>", 2, 0},
    END,
};

// The ids 1, 2 and 3 are repeated as constants in SettingDialog.cpp, which reads the check box and
// hooks the OK button through them; change both places together.
const LayoutRow sSettingDlg[] = {
    {1, 380, 160, 100, 21, BUTTON, "<kSettingButton>", 0, 0},
    {2, 250, 160, 100, 21, BUTTON, "<kCancelButton>", 0, 0},
    {3, 30, 30, 300, 17, CHECK, "<kSettingLayerCheckBox>", 0, 0},
    END,
};

// AdjustBounds gives item 3 the small font whatever its length, a case tied to this dialog's id;
// multi-line texts of other dialogs keep their font.
const LayoutRow sLayerSelectDlg[] = {
    {1, 280, 160, 100, 21, BUTTON, "<kCreateWhiteBlackOKButton>", 0, 0},
    {2, 150, 160, 100, 21, BUTTON, "<kCreateWhiteBlackCancelButton>", 0, 0},
    {3, 30, 0, 250, 70, MULTILINE, "<kCreateWhiteBlackMessage>", 0, 0},
    {4, 50, 80, 100, 20, RADIO, "<kCreateWhiteBlack3TextLayers>", 0, 0},
    {5, 50, 105, 100, 20, RADIO, "<kCreateWhiteBlackText4Layers>", 0, 0},
    {6, 50, 130, 100, 20, RADIO, "<kCreateWhiteBlackText5Layers>", 0, 0},
    END,
};

// Rows are not in id order; items are looked up by id, so the order here only sets the order of
// creation. The pictures are 80 units wide and 100 apart, and each row's label sits near their
// middle: 124 to 144 beside pictures from 90 to 170.
const LayoutRow s25DZVOutputDlg[] = {
    {12, 10, 15, 60, 20, STATIC, "<k25DZVOutputMode>", 0, 0},
    {13, 110, 15, 80, 20, RADIO, "<k25DZVOutputStandardMode>", 0, 0},
    {14, 220, 15, 100, 20, RADIO, "<k25DZVOutputHighSpeedMode>", 0, 0},
    {1, 280, 290, 100, 21, BUTTON, "<k25DZVOutputOKButton>", 0, 0},
    {2, 160, 290, 100, 21, BUTTON, "<k25DZVOutputCancelButton>", 0, 0},
    {4, 10, 54, 58, 20, STATIC, "<k25DZVOutputLevel>", 0, 0},
    {15, 70, 50, 100, 23, POPUP, "", 0, 0},
    {5, 10, 124, 60, 20, STATIC, "<k25DZVOutputShape>", 0, 0},
    {6, 70, 90, 80, 80, PICTURERADIO, "", 16081, 0},
    {7, 170, 90, 80, 80, PICTURERADIO, "", 16082, 0},
    {8, 270, 90, 80, 80, PICTURERADIO, "", 16083, 0},
    {9, 10, 224, 60, 20, STATIC, "<k25DZVOutputOrder>", 0, 0},
    {10, 70, 190, 80, 80, PICTURERADIO, "", 16084, 0},
    {11, 170, 190, 80, 80, PICTURERADIO, "", 16085, 0},
    END,
};

// Items 58/59/60 and 61/62 share their places: the dialog shows one group at a time.
const LayoutRow sBrailleDlg[] = {
    {1, 359, 260, 100, 22, BUTTON, "<kBrailleOKButton>", 0, 0},
    {2, 237, 260, 100, 22, BUTTON, "<kCancelButton>", 0, 0},
    {54, 22, 22, 79, 22, STATIC, "<kBrailleMode>", 0, 0},
    {56, 22, 55, 99, 22, RADIO, "<kBrailleHighSpeed>", 0, 0},
    {55, 22, 88, 99, 22, RADIO, "<kBrailleStandard>", 0, 0},
    {57, 22, 121, 99, 22, RADIO, "<kBrailleCompliant>", 0, 0},
    {50, 125, 10, 334, 15, USER, "", 0, 0},
    {51, 125, 25, 0, 211, FRAME, "", 0, 0},
    {52, 459, 25, 0, 211, FRAME, "", 0, 0},
    {53, 125, 236, 334, 0, FRAME, "", 0, 0},
    {58, 147, 59, 79, 22, STATIC, "<kBrailleType>", 0, 0},
    {59, 237, 59, 99, 22, RADIO, "<kBrailleTypeJIS>", 0, 0},
    {60, 237, 92, 99, 22, RADIO, "<kBrailleTypeADA>", 0, 0},
    {61, 147, 59, 79, 22, STATIC, "<kBrailleLevel>", 0, 0},
    {62, 237, 55, 100, 22, POPUP, "", 0, 0},
    {63, 147, 131, 79, 32, STATIC, "<kBrailleCompositeOrder>", 0, 0},
    {64, 237, 103, 80, 80, PICTURERADIO, "", 16090, 0},
    {65, 339, 103, 80, 80, PICTURERADIO, "", 16091, 0},
    {66, 237, 194, 200, 22, CHECK, "<kBrailleWhite>", 0, 0},
    END,
};

// Each label starts 2 units below its field because it is 4 units lower in height, which puts both
// centres on one line: 19 + 16 / 2 = 17 + 20 / 2 = 27. The next pair follows 30 units further
// down.
const LayoutRow sTaperDlg[] = {
    {1, 89, 143, 100, 22, BUTTON, "<kOKButton>", 0, 0},
    {2, 209, 143, 100, 22, BUTTON, "<kCancelButton>", 0, 0},
    {4, 15, 19, 129, 16, STATIC, "<kTaperDiameterUpper>", 0, 0},
    {5, 15, 49, 129, 16, STATIC, "<kTaperDiameterLower>", 0, 0},
    {6, 15, 79, 129, 16, STATIC, "<kTaperMediaHeight>", 0, 0},
    {7, 15, 109, 129, 16, STATIC, "<kTaperDesignPosition>", 0, 0},
    {8, 145, 17, 105, 20, SPIN, "", 0, 0},
    {9, 145, 47, 105, 20, SPIN, "", 0, 0},
    {10, 145, 77, 105, 20, SPIN, "", 0, 0},
    {11, 145, 107, 105, 20, SPIN, "", 0, 0},
    {12, 260, 10, 128, 128, PICTURE, "", 16087, 0},
    END,
};

// The frames of width or height 0 are lines; with the user strips above them they draw the
// tab-like headers of the two groups.
const LayoutRow sWatermarkDlg[] = {
    {1, 680, 358, 100, 22, BUTTON, "<kWatermarkOutputButton>", 0, 0},
    {2, 530, 358, 100, 22, BUTTON, "<kCancelButton>", 0, 0},
    {20, 10, 10, 500, 15, USER, "", 0, 0},
    {21, 10, 25, 0, 355, FRAME, "", 0, 0},
    {22, 510, 25, 0, 355, FRAME, "", 0, 0},
    {23, 10, 380, 500, 0, FRAME, "", 0, 0},
    {24, 14, 29, 492, 347, USER, "", 0, 0},
    {25, 520, 10, 270, 15, USER, "", 0, 0},
    {26, 520, 25, 0, 323, FRAME, "", 0, 0},
    {27, 790, 25, 0, 323, FRAME, "", 0, 0},
    {28, 520, 348, 270, 0, FRAME, "", 0, 0},
    {29, 530, 35, 200, 22, STATIC, "<kWatermarkHotFolderText>", 0, 0},
    {30, 530, 58, 189, 22, EDITPOPUP, "", 0, 0},
    {31, 720, 58, 68, 22, BUTTON, "<kWatermarkBrowseButton>", 0, 0},
    {32, 530, 110, 200, 22, STATIC, "<kWatermarkOutputOptText>", 0, 0},
    {33, 540, 132, 100, 22, CHECK, "<kWatermarkMirrorText>", 0, 0},
    {34, 530, 190, 200, 22, STATIC, "<kWatermarkPreviewOptText>", 0, 0},
    {35, 540, 212, 100, 22, CHECK, "<kWatermarkLightText>", 0, 0},
    {36, 530, 300, 250, 45, MULTILINE, "<kWatermarkRestrictionText>", 0, 0},
    END,
};

// A new dialog needs an id, a table and a row here, or MakeDialog raises kErrUnknown for it. The
// order also sets the preview numbers, where the braille dialog takes one for each of its three
// states: it is at index 7 and uses previews 7 to 9, so the taper dialog at index 8 is preview 10.
// MakeDialog does not use the launcher's size, but its preview does.
const DialogLayout sLayouts[] = {
    {kProgressDialogID, "sProgressDlg", "<kProgressDlgCaption>", sProgressDlg, 398, 94},
    {kLauncherDialogID, "sLauncherDlg", "<kLauncherDlgCaption>", sLauncherDlg, 210, 57},
    {kAboutDialogID, "sAboutDlg", "<kAboutDlgCaption>", sAboutDlg, 500, 250},
    {kExtractFrameDialogID, "sExtractFrameDlg", "<kExtractFrameDlgCaption>", sExtractFrameDlg, 347, 142},
    {kSettingDialogID, "sSettingDlg", "<kSettingDlgCaption>", sSettingDlg, 500, 200},
    {kLayerSelectDialogID, "sLayerSelectDlg", "<kCreateWhiteBlackCaptionn>", sLayerSelectDlg, 400, 200},
    {k25DOutputDialogID, "s25DZVOutputDlg", "<k25DZVOutputCaption>", s25DZVOutputDlg, 400, 325},
    {kBrailleDialogID, "sBrailleDlg", "<kBrailleDlgCaption>", sBrailleDlg, 481, 304},
    {kTaperDialogID, "sTaperDlg", "<kTaperCaption>", sTaperDlg, 398, 180},
    {kWatermarkDialogID, "sWatermarkDlg", "<kWatermarkCaption>", sWatermarkDlg, 800, 400},
};

// PopupInit numbers entries by position, so reordering a menu changes the ids its entries get.
const char* const sJoinTypeMenu[] = {"<kMiterJoinType>", "<kRoundJoinType>", "<kBevelJoinType>", ""};
const char* const sClearLevelMenu[] = {"1", "2", "3", "4", "5", ""};
// The id is not the number shown: "3" has id 1, "4" has id 2 and "5" has id 3. In the two digit
// menus that start at "1" they agree.
const char* const sColorLevelMenu[] = {"3", "4", "5", ""};
const char* const sBrailleLevelMenu[] = {"1", "2", "3", "4", ""};

}  // namespace

// The count is taken from the array itself, so a new row needs no change here. The caller gets a
// pointer to static data and must not free it.
const DialogLayout* DialogLayouts(int& count)
{
    count = (int)(sizeof(sLayouts) / sizeof(sLayouts[0]));
    return sLayouts;
}

// The first row with the id wins, so a second row with the same id would never be found.
const DialogLayout* FindDialogLayout(ai::int32 dialogID)
{
    for (const DialogLayout& layout : sLayouts)
        if (layout.dialogID == dialogID) return &layout;
    return nullptr;
}

const char* const* PopupMenuStrings(ai::int32 menuNumber)
{
    switch (menuNumber) {
    case kJoinTypeMenu: return sJoinTypeMenu;
    case kClearLevelMenu: return sClearLevelMenu;
    case kColorLevelMenu: return sColorLevelMenu;
    case kBrailleLevelMenu: return sBrailleLevelMenu;
    // PopupInit turns this null into kErrUnknown before it touches the list, so a new menu needs a
    // case here as well as a number.
    default: return nullptr;
    }
}
