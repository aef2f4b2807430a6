// A host with one document and no plug-ins, inside an open message (so changes are journaled
// as they are while a plug-in runs), and the document suites acquired as a plug-in would.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "AIArt.h"
#include "AIArtSet.h"
#include "AIArtboard.h"
#include "AICustomColor.h"
#include "AIDocument.h"
#include "AIFileFormat.h"
#include "AIGradient.h"
#include "AIGroup.h"
#include "AIIsolationMode.h"
#include "AILayer.h"
#include "AIPath.h"
#include "AIPathConstruction.h"
#include "AIPathStyle.h"
#include "AIRealMath.h"
#include "AISwatchList.h"
#include "AITag.h"
#include "AITransformArt.h"
#include "AIUndo.h"
#include "app/Host.h"
#include "suites/HostSuites.h"

// Builds a host with a single document of one layer, opens a message and fetches the document
// suites through the host's basic suite, so test bodies call the same function tables a plug-in
// would. SetUp has a fixed order: suites are registered before they are acquired, and the document
// is made current before the message opens. The helpers below make and list art through those
// suites and default to the group of layer 0. They report trouble with EXPECT, so a failed call
// marks the test and hands back whatever the handle held, normally null.
class HostDocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = std::make_unique<zvhost::Host>(zvhost::HostOptions{}, ui);
        zvhost::RegisterHostSuites(*host);
        auto d = std::make_unique<zvhost::Document>();
        // The layer is added while the document is still outside any message, so it is not one of
        // the changes a test makes and can take back.
        d->InsertLayer(nullptr, kPlaceAboveAll, "Layer 1");
        host->SetCurrentDocument(std::move(d));
        doc = host->CurrentDocument();
        host->EnterMessage();
        Acquire(kAIArtSuite, kAIArtSuiteVersion, art);
        Acquire(kAIArtSetSuite, kAIArtSetSuiteVersion, artSet);
        Acquire(kAILayerSuite, kAILayerSuiteVersion, layers);
        Acquire(kAIGroupSuite, kAIGroupSuiteVersion, group);
        Acquire(kAIPathSuite, kAIPathSuiteVersion, path);
        Acquire(kAIPathStyleSuite, kAIPathStyleSuiteVersion, style);
        Acquire(kAIPathConstructionSuite, kAIPathConstructionSuiteVersion, construction);
        Acquire(kAIRealMathSuite, kAIRealMathSuiteVersion, math);
        Acquire(kAITransformArtSuite, kAITransformArtSuiteVersion, transform);
        Acquire(kAICustomColorSuite, kAICustomColorSuiteVersion, colors);
        Acquire(kAISwatchListSuite, kAISwatchListSuiteVersion, swatches);
        Acquire(kAIGradientSuite, kAIGradientSuiteVersion, gradients);
        Acquire(kAITagSuite, kAITagSuiteVersion, tags);
        Acquire(kAIUndoSuite, kAIUndoSuiteVersion, undo);
        Acquire(kAIArtboardSuite, kAIArtboardSuiteVersion, artboards);
        Acquire(kAIIsolationModeSuite, kAIIsolationModeSuiteVersion, isolation);
        Acquire(kAIFileFormatSuite, kAIFileFormatSuiteVersion, formats);
        Acquire(kAIDocumentListSuite, kAIDocumentListSuiteVersion, documents);
        Acquire(kAIDocumentSuite, kAIDocumentSuiteVersion, document);
    }
    void TearDown() override
    {
        // A test may have left the message itself, so the state is asked first to keep enter and
        // leave paired.
        if (host->InMessage()) host->LeaveMessage();
    }

    // T is deduced from the member passed in, and nothing ties it to the name: a name paired with
    // the wrong member compiles and yields the wrong function table. A failed ASSERT returns from
    // this helper only, so SetUp carries on and that member stays null.
    template <class T>
    void Acquire(const char* name, ai::int32 version, T*& suite)
    {
        const void* p = nullptr;
        ASSERT_EQ(host->Basic()->AcquireSuite(name, version, &p), kNoErr) << name;
        suite = static_cast<T*>(const_cast<void*>(p));
    }

    AILayerHandle Layer(int index)
    {
        AILayerHandle l = nullptr;
        EXPECT_EQ(layers->GetNthLayer(index, &l), kNoErr);
        return l;
    }
    // A layer's first art is its container group, so the result serves as the prep object for the
    // inside orders.
    AIArtHandle LayerGroup(int index)
    {
        AIArtHandle g = nullptr;
        EXPECT_EQ(art->GetFirstArtOfLayer(Layer(index), &g), kNoErr);
        return g;
    }
    // A closed rectangle path (clockwise from its bottom-left corner), placed by paint order.
    AIArtHandle Rect(double l, double b, double r, double t, ai::int16 order = kPlaceInsideOnBottom,
                     AIArtHandle prep = nullptr)
    {
        AIArtHandle p = nullptr;
        EXPECT_EQ(art->NewArt(kPathArt, order, prep ? prep : LayerGroup(0), &p), kNoErr);
        AIPathSegment s[4];
        AIRealPoint pts[4] = {{l, b}, {l, t}, {r, t}, {r, b}};
        // Both handles sit on the anchor and the point is a corner, which makes the sides
        // straight. Rect(0, 0, 10, 5) gives (0,0), (0,5), (10,5), (10,0).
        for (int i = 0; i < 4; ++i) s[i] = {pts[i], pts[i], pts[i], true};
        EXPECT_EQ(path->SetPathSegments(p, 0, 4, s), kNoErr);
        EXPECT_EQ(path->SetPathClosed(p, true), kNoErr);
        return p;
    }
    // With the defaults each new object goes behind its siblings, so the first one made stays in
    // front.
    AIArtHandle NewGroup(ai::int16 order = kPlaceInsideOnBottom, AIArtHandle prep = nullptr)
    {
        AIArtHandle g = nullptr;
        EXPECT_EQ(art->NewArt(kGroupArt, order, prep ? prep : LayerGroup(0), &g), kNoErr);
        return g;
    }
    std::vector<AIArtHandle> Children(AIArtHandle parent)
    {
        std::vector<AIArtHandle> out;
        AIArtHandle c = nullptr;
        EXPECT_EQ(art->GetArtFirstChild(parent, &c), kNoErr);
        // The handle is both input and output of the sibling call; null after the last child ends
        // the loop.
        for (; c; art->GetArtSibling(c, &c)) out.push_back(c);
        return out;
    }
    std::vector<AIArtHandle> SetContents(AIArtSet set)
    {
        size_t n = 0;
        EXPECT_EQ(artSet->CountArtSet(set, &n), kNoErr);
        // The slots start as null, so an index that fails leaves a null entry and the others keep
        // their positions.
        std::vector<AIArtHandle> out(n);
        for (size_t i = 0; i < n; ++i) EXPECT_EQ(artSet->IndexArtSet(set, i, &out[i]), kNoErr);
        return out;
    }

    // Declared before the host, which is built with it: members are destroyed in reverse order, so
    // it outlives the host.
    zvhost::ScriptedInteraction ui;
    std::unique_ptr<zvhost::Host> host;
    // Not owned. It must be fetched again whenever another document is made current.
    zvhost::Document* doc = nullptr;

    AIArtSuite* art = nullptr;
    AIArtSetSuite* artSet = nullptr;
    AILayerSuite* layers = nullptr;
    AIGroupSuite* group = nullptr;
    AIPathSuite* path = nullptr;
    AIPathStyleSuite* style = nullptr;
    AIPathConstructionSuite* construction = nullptr;
    AIRealMathSuite* math = nullptr;
    AITransformArtSuite* transform = nullptr;
    AICustomColorSuite* colors = nullptr;
    AISwatchListSuite* swatches = nullptr;
    AIGradientSuite* gradients = nullptr;
    AITagSuite* tags = nullptr;
    AIUndoSuite* undo = nullptr;
    AIArtboardSuite* artboards = nullptr;
    AIIsolationModeSuite* isolation = nullptr;
    AIFileFormatSuite* formats = nullptr;
    AIDocumentListSuite* documents = nullptr;
    AIDocumentSuite* document = nullptr;
};
