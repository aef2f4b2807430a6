// The styling side of SVG files: colours, CSS declarations ("fill:#fff;stroke:none") and a
// minimal style sheet of simple selectors (element, .class, #id, element.class, *), which is
// what drawing programs write into a <style> element.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Color.h"

namespace zvhost::svg {

using Rgb = zvhost::Rgb;

// #rgb, #rrggbb, rgb(r, g, b) with numbers or percentages, and the CSS colour names; an ICC
// colour written after the colour ("#fff icc-color(...)") is ignored. False for anything else
// (none, currentColor and url(...) are paint, not colours: the caller handles them).
bool ParseColor(std::string_view text, Rgb& out);

using Declarations = std::vector<std::pair<std::string, std::string>>;

// "name: value; name: value" into pairs in order (names lower-cased, values trimmed,
// "!important" dropped, comments skipped).
void ParseDeclarations(std::string_view text, Declarations& out);

struct StyleRule {
    std::string element;  // "" = any
    std::string id;
    std::vector<std::string> classes;
    int specificity = 0;
    size_t order = 0;
    Declarations declarations;
};

struct StyleSheet {
    std::vector<StyleRule> rules;
    // Selectors left out because they are not simple (descendants, attributes, pseudo-classes).
    std::vector<std::string> ignoredSelectors;

    // Adds the rules of one <style> element's text.
    void Add(std::string_view css);
    // The declarations of every rule matching an element, lowest specificity first.
    void Match(std::string_view element, std::string_view id, std::string_view classAttribute,
               Declarations& out) const;
    bool Empty() const { return rules.empty(); }
};

std::string_view Trim(std::string_view s);

}  // namespace zvhost::svg
