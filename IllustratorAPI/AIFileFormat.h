// File formats the host can write, and the document list.
#pragma once
#include "AIFilePath.h"
#include "AISwatchList.h"

typedef struct _t_AIFileFormat* AIFileFormatHandle;

#define kAIEPSFileFormatName "Adobe Illustrator EPSF"
#define kAIPDFFileFormatName "PDF File Format"

#define kAIFileFormatSuite "AI File Format Suite"
#define kAIFileFormatSuiteVersion 1013
struct AIFileFormatSuite {
    ASErr (*CountFileFormats)(ai::int32* count);
    ASErr (*GetNthFileFormat)(ai::int32 n, AIFileFormatHandle* format);
    ASErr (*GetFileFormatName)(AIFileFormatHandle format, const char** name);
};

#define kAIDocumentListSuite "AI Document List Suite"
#define kAIDocumentListSuiteVersion 1009
struct AIDocumentListSuite {
    ASErr (*Count)(ai::int32* count);
    ASErr (*GetNthDocument)(AIDocumentHandle* document, ai::int32 n);
    // Makes `document` the current document for every suite.
    ASErr (*Activate)(AIDocumentHandle document, AIBoolean bringToFront);
    ASErr (*Close)(AIDocumentHandle document);
};
