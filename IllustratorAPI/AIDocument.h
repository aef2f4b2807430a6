// The current document: settings, file, writing, selection upkeep.
#pragma once
#include "AIFileFormat.h"
#include "SPBasic.h"

// Ruler unit codes.
enum {
    kUnknownUnits = 0,
    kInchesUnits = 1,
    kCentimetersUnits = 2,
    kPointsUnits = 3,
    kPicasUnits = 4,
    kMillimetersUnits = 5,
    kPixelsUnits = 6,
    kQUnits = 7,
};

enum : ai::int32 { kDocGrayColor = 0, kDocRGBColor = 1, kDocCMYKColor = 2 };

#define kAIDocumentSuite "AI Document Suite"
#define kAIDocumentSuiteVersion 1016
struct AIDocumentSuite {
    ASErr (*GetDocumentRulerUnits)(ai::int16* units);  // 'DOC?' without a document
    ASErr (*SetDocumentRulerUnits)(ai::int16 units);
    ASErr (*GetDocument)(AIDocumentHandle* document);
    ASErr (*GetDocumentFileSpecification)(ai::FilePath& file);
    ASErr (*GetDocumentColorModel)(ai::int32* model);
    ASErr (*GetDocumentModified)(AIBoolean* modified);
    ASErr (*SetDocumentModified)(AIBoolean modified);
    ASErr (*SetDocumentFileFormat)(AIFileFormatHandle format);
    ASErr (*SetDocumentFileFormatParameters)(void* parameters);
    // Writes a copy of the document to `file` in the named format, asking nothing.
    ASErr (*WriteDocument)(const ai::FilePath& file, const char* formatName, AIBoolean askForParameters);
    // Brings the document up to date after the plug-in changed the selection.
    ASErr (*SyncDocument)();
    // Copies the selected art of the current document to the host's clipboard (replacing what it
    // held); kBadParameterErr when nothing is selected. Swatches, gradients and custom colours
    // the art uses travel with it.
    ASErr (*Copy)();
    // Pastes the clipboard into the current document, at the place it was copied from, on top of
    // the current layer; the pasted art becomes the selection. kNotFoundErr when the clipboard is
    // empty. Custom colours, swatches and gradients of the same name are taken from the target
    // document; the others are added to it.
    ASErr (*Paste)();
};
