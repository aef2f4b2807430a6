// --select: what each spec selects, what it leaves out, and the errors that leave the
// selection alone.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "cli/SelectOption.h"
#include "model/Document.h"

using namespace zvhost;

namespace {

// Layers, top first: "Art" [ group "logo" [ "mark", "fixed" (locked) ], "ghost" (hidden) ],
// "Back" [ "plate" ], "Locked" (locked layer) [ "logo" ], "Off" (hidden layer) [ "off" ].
struct Sample {
    // The map below holds plain pointers to objects made by this document, so they can be used
    // only while this Sample lives.
    Document doc;
    std::map<std::string, ArtObject*> art;  // by name; the locked layer's "logo" is "logo2"

    ArtObject* Add(ArtObject* parent, ai::int16 type, const std::string& name, const std::string& key = "")
    {
        // New art goes to the bottom of its parent, so art added in reading order ends up front to
        // back, as in the sketch above.
        ArtObject* a = doc.NewArt(type, kPlaceInsideOnBottom, parent);
        a->name = name;
        // The key keeps the two objects named "logo" apart. Without it the second would replace
        // the first in the map and one of them would go unchecked.
        art[key.empty() ? name : key] = a;
        return a;
    }

    Sample()
    {
        // Layers are inserted above the ones already there, so they are made bottom first: "Off"
        // ends up lowest and "Art" on top.
        Layer* off = doc.InsertLayer(nullptr, kPlaceAboveAll, "Off");
        Layer* locked = doc.InsertLayer(nullptr, kPlaceAboveAll, "Locked");
        Layer* back = doc.InsertLayer(nullptr, kPlaceAboveAll, "Back");
        Layer* top = doc.InsertLayer(nullptr, kPlaceAboveAll, "Art");
        off->visible = false;
        locked->editable = false;
        ArtObject* logo = Add(top->group, kGroupArt, "logo");
        Add(logo, kPathArt, "mark");
        Add(logo, kPathArt, "fixed")->attributes = kArtLocked;
        Add(top->group, kPathArt, "ghost")->attributes = kArtHidden;
        Add(back->group, kPathArt, "plate");
        Add(locked->group, kPathArt, "logo", "logo2");
        Add(off->group, kPathArt, "off");
    }

    std::set<std::string> Selected() const
    {
        std::set<std::string> out;
        for (const auto& [key, a] : art)
            if (a->attributes & kArtSelected) out.insert(key);
        return out;
    }
};

TEST(SelectOption, EachSpecSelectsWhatAPersonCould)
{
    using Names = std::set<std::string>;
    // Selecting the group "logo" brings its child "mark" but not the locked "fixed", while naming
    // "mark" leaves its parent out. Several specs add up: "layer:Back" gives "plate" and
    // "name:mark" adds "mark".
    struct Case {
        std::vector<std::string> specs;
        Names selected;
    } cases[] = {
        {{"all"}, {"logo", "mark", "plate"}},
        {{"layer:Art"}, {"logo", "mark"}},
        {{"name:logo"}, {"logo", "mark"}},  // not the one on the locked layer
        {{"name:mark"}, {"mark"}},
        {{"layer:Back", "name:mark"}, {"mark", "plate"}},
    };
    for (const Case& c : cases) {
        Sample s;
        // Cases whose expected set lacks "plate" show that the specs replace an earlier selection
        // instead of adding to it.
        s.art["plate"]->attributes |= kArtSelected;  // a selection the document came with
        HostError err = ApplySelectOptions(s.doc, c.specs);
        EXPECT_FALSE(err) << c.specs[0] << ": " << err.message;
        EXPECT_EQ(s.Selected(), c.selected) << c.specs[0];
    }
}

TEST(SelectOption, SpecsThatFindNothingAreRefusedAndChangeNothing)
{
    // The first two specs match nothing; the other three match something that cannot be selected,
    // which has a message of its own.
    struct Case {
        std::string spec;
        std::string message;
    } cases[] = {
        {"layer:Nope", "--select layer:Nope: the document has no layer titled \"Nope\""},
        {"name:nobody", "--select name:nobody: no object of the document is named \"nobody\""},
        {"layer:Locked", "--select layer:Locked: what it names is locked or hidden, or on a locked or hidden layer"},
        {"name:ghost", "--select name:ghost: what it names is locked or hidden, or on a locked or hidden layer"},
        {"name:off", "--select name:off: what it names is locked or hidden, or on a locked or hidden layer"},
    };
    for (const Case& c : cases) {
        Sample s;
        s.art["plate"]->attributes |= kArtSelected;
        // The good spec comes first on purpose: if specs took effect one by one, "mark" would be
        // selected, and "plate" deselected, before the second one failed.
        HostError err = ApplySelectOptions(s.doc, {"name:mark", c.spec});
        EXPECT_EQ(err.kind, ErrorKind::BadInput) << c.spec;
        EXPECT_EQ(err.message, c.message);
        EXPECT_EQ(s.Selected(), std::set<std::string>{"plate"}) << c.spec << ": the selection changed";
    }
}

}  // namespace
