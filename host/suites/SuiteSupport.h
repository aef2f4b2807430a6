// Shared by the document-side suites: finding the document a handle belongs to, and checking
// handles before they are followed (a handle the host no longer knows is refused, not followed).
#pragma once
#include <string>
#include <vector>

#include "AIArt.h"
#include "AIArtSet.h"
#include "AIUnicodeString.h"
#include "app/Host.h"
#include "model/Document.h"

namespace zvhost {

// The current document, or null.
Document* CurrentDoc();

// The open document owning `art` (art in the tree or kept for a revert), or null.
Document* DocOfArt(const ArtObject* art);

// The open document that has `layer` among its layers, or null.
Document* DocOfLayer(AILayerHandle layer);

// A custom colour, swatch or gradient of an open document (in the document now), or null.
CustomColor* FindColor(AICustomColorHandle handle, Document** owner = nullptr);
Swatch* FindSwatch(AISwatchRef handle, Document** owner = nullptr);
Gradient* FindGradient(AIGradientHandle handle, Document** owner = nullptr);

// An open document from its handle (null = none).
Document* DocFromHandle(AIDocumentHandle handle);
AIDocumentHandle HandleOf(Document* doc);

// The user attributes as plug-ins read them: the object's own flags, the clip-mask bit from its
// style (one state with the style's clip flag), and for a layer's group "locked" when the layer
// is not editable and "hidden" when it is not visible.
ai::int32 UserAttributes(const ArtObject* art);
// The same without kArtIsClipMask, which needs the art's style: for callers that do not ask for it.
ai::int32 UserAttributesExceptClip(const ArtObject* art);
// The clip state of a path, compound path (its first member) or text; false for other art.
bool IsClipArt(const ArtObject* art);
// Sets the clip state (every member of a compound path); other art is left as it is.
void SetClipArt(Document* doc, ArtObject* art, bool clip);

// Records that the document changed (journaled, so a revert restores the flag as well).
void MarkModified(Document* doc);

// Where new art placed by paint order lands when no prep object is given (ArtSuite.cpp): the
// inside orders at the top or bottom of the current layer, above all and below all as they are;
// false for an order that needs a prep object.
bool ResolvePlacement(Document* doc, ai::int16& order, AIArtHandle& prep);

// The art of a set, front to back (ArtSetSuite.cpp); null for a set handle the host does not know.
const std::vector<AIArtHandle>* ArtSetContents(AIArtSet set);

inline std::string Utf8(const ai::UnicodeString& s) { return s.as_UTF8(); }

}  // namespace zvhost
