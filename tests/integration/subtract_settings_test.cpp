// The subtract command traces its shapes with the cut frame's steps at fixed settings: those stay
// in the plug-in's record, where the cut frame's dialog starts from them, and never reach the
// stored preferences.
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "core/Globals.h"
#include "core/Preference.h"
#include "core/Suites.h"
#include "formats/NativeDocument.h"
#include "shell/Shell.h"
#include "HostFixture.h"

namespace {

// Three host starts share one preferences file: the first stores the operator's values, the second
// runs the command and checks the record, the third shows what the file still holds.
TEST_F(PluginInHost, SubtractLeavesTheFrameSettingsItUsedInMemoryOnly)
{
    // mkdtemp writes the chosen name over the X's, so this must be a writable array.
    char dir[] = "/tmp/zvsubtract-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string prefs = std::string(dir) + "/preferences.json";

    // An operator's own cut frame settings, stored.
    ASSERT_EQ(StartHost("en_US", 17, prefs), kNoErr);
    ASSERT_EQ(acquireSuites(fHost->Basic()), kNoErr);
    // Each stored value differs from what the command sets (5 against 0, false against true, round
    // against miter), so an overwrite would show after the last start.
    EXPECT_EQ(PutFloatPreference("ExtractFrameOffset", 5.0f), kNoErr);
    EXPECT_EQ(PutBooleanPreference("ExtractFrameInside", false), kNoErr);
    EXPECT_EQ(PutStringPreference("ExtractFrameJoin", "<kRoundJoinType>"), kNoErr);
    releaseSuites(fHost->Basic());
    StopHost();

    ASSERT_EQ(StartHost("en_US", 17, prefs), kNoErr);
    zvhost::HostError error;
    std::unique_ptr<zvhost::Document> doc =
        zvhost::ReadNativeDocument(std::string(ZV_SOURCE_DIR) + "/tests/fixtures/subtract_layers.json", error);
    ASSERT_TRUE(doc) << error.message;
    for (zvhost::Layer* layer : doc->Layers())
        if (layer->title == "Top" || layer->title == "Target")
            for (ArtObject* art = layer->group->firstChild; art; art = art->next)
                doc->SetAttributes(art, kArtSelected, kArtSelected);
    // The host takes ownership below; this plain pointer keeps the document within reach for the
    // layer checks, made before the host stops.
    zvhost::Document* open = doc.get();
    fHost->SetCurrentDocument(std::move(doc));
    ASSERT_EQ(RunMenu("Zelvane Subtract"), kNoErr);
    ASSERT_EQ(open->Layers().size(), 5u);
    EXPECT_EQ(open->Layers()[0]->title, "Mask1");

    EXPECT_FLOAT_EQ(g->ExtractFrameOffset, 0.0f);
    EXPECT_TRUE(g->ExtractFrameInside);
    EXPECT_STREQ(g->ExtractFrameJoin, "<kMiterJoinType>");
    EXPECT_FLOAT_EQ(g->ExtractFrameMiterLimit, 4.0f);
    StopHost();

    // Stopping the host came first, so a write made during shut-down would be caught here too.
    ASSERT_EQ(StartHost("en_US", 17, prefs), kNoErr);
    EXPECT_FLOAT_EQ(g->ExtractFrameOffset, 5.0f);
    EXPECT_FALSE(g->ExtractFrameInside);
    EXPECT_STREQ(g->ExtractFrameJoin, "<kRoundJoinType>");
    StopHost();
    // rmdir removes only an empty folder, so the file goes first.
    unlink(prefs.c_str());
    rmdir(dir);
}

}  // namespace
