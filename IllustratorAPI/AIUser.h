// Talking to the user: alerts, questions, file and folder choosers, progress, cancel checks.
#pragma once
#include "SPBasic.h"
#include "AIUnicodeString.h"
#include "AIFilePath.h"

#define kAIUserSuite "AI User Suite"
#define kAIUserSuiteVersion 1012
struct AIUserSuite {
    ASErr (*ErrorAlert)(const ai::UnicodeString& text);
    ASErr (*MessageAlert)(const ai::UnicodeString& text);
    // Answers true for yes.
    AIBoolean (*YesNoAlert)(const ai::UnicodeString& text);
    ASErr (*GetAIUILanguageCode)(ai::UnicodeString& code);
    // Save-file chooser starting in `location` (a folder or a file; may be empty): kCanceledErr
    // when the user cancels.
    ASErr (*PutFileDialog)(const ai::UnicodeString& title, const ai::UnicodeString& fileTypes,
                           const ai::UnicodeString& defaultName, const ai::FilePath& location,
                           ai::FilePath& chosen);
    // Folder chooser: kCanceledErr when the user cancels.
    ASErr (*GetDirectoryDialog)(const ai::UnicodeString& title, ai::FilePath& chosen);
    // The caption of the work in progress. Each new caption is recorded in the run's transcript
    // ("progress") and, in batch runs, printed on stderr as a line "zvhost: <caption>"; setting
    // the caption shown again does nothing. CloseProgress ends the caption.
    ASErr (*SetUndoProgressText)(const ai::UnicodeString& text);
    void (*UpdateProgress)(ai::int32 current, ai::int32 max);
    void (*CloseProgress)();
    AIBoolean (*Cancel)();  // true when the user asked to stop the running work
};
