// Shared by the tests of the appearance and command suites: a fixture that loads a native
// document as the current one (committed, as an earlier message left it), and a snapshot of
// everything an Undo must restore.
#pragma once
#include <sstream>
#include <string>

#include "HostDocumentFixture.h"
#include "formats/NativeDocument.h"

class HostSuiteDocumentTest : public HostDocumentTest {
protected:
    // Makes the document read from `text` current, outside the fixture's message, then opens a
    // new message.
    void Load(const std::string& text)
    {
        host->LeaveMessage();
        zvhost::HostError error;
        auto d = zvhost::ReadNativeDocumentText(text, "test.json", error);
        ASSERT_TRUE(d) << error.message;
        host->SetCurrentDocument(std::move(d));
        doc = host->CurrentDocument();
        host->EnterMessage();
    }

    // The document as the native writer writes it, the artboards, and every object's identity
    // and place in the tree.
    std::string Snapshot()
    {
        std::string text;
        zvhost::HostError error = zvhost::NativeDocumentText(*doc, text);
        EXPECT_FALSE(error) << error.message;
        std::ostringstream out;
        out << text << "\n";
        for (const zvhost::ArtboardRecord& a : doc->artboards)
            out << "artboard " << a.bounds.left << " " << a.bounds.top << " " << a.bounds.right << " "
                << a.bounds.bottom << "\n";
        for (zvhost::Layer* layer : doc->Layers())
            zvhost::Document::Walk(layer->group, [&](ArtObject* a) {
                out << a << " in " << a->parent << " live " << a->inDocument << "\n";
                return true;
            });
        return out.str();
    }

    // The art of layer 0 by name.
    AIArtHandle Named(const std::string& name)
    {
        AIArtHandle found = nullptr;
        zvhost::Document::Walk(doc->Layers()[0]->group, [&](ArtObject* a) {
            if (a->name == name) found = a;
            return found == nullptr;
        });
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
};
