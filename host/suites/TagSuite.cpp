// The AI Tag suite: named values on art (string, integer, real or boolean).
#include <cstring>

#include "AITag.h"
#include "suites/HostSuites.h"
#include "suites/SuiteSupport.h"
#include "suites/SuiteCalls.h"

namespace zvhost {
namespace {

// A null `type` matches no name, so SetTag and GetTag end in their last branch and return
// kBadParameterErr.
bool Is(const char* type, const char* name) { return type && std::strcmp(type, name) == 0; }

// `type` decides how `value` is read: for "string" it points to a `const char*`, not to the
// characters, and for the others to the number or flag itself. The type name is not stored; GetTag
// later judges by the kind of the JSON value.
ASErr SetTag(AIArtHandle art, const char* name, const char* type, const void* value)
{
    Document* doc = DocOfArt(art);
    if (!doc || !name || !*name || !value) return kBadParameterErr;
    nlohmann::json v;
    if (Is(type, "string")) {
        const char* s = *static_cast<const char* const*>(value);
        // A null string pointer is stored as an empty string, so the tag exists and still reads
        // back as a string.
        v = s ? std::string(s) : std::string();
    } else if (Is(type, "integer")) {
        v = *static_cast<const ai::int32*>(value);
    } else if (Is(type, "real")) {
        v = *static_cast<const AIReal*>(value);
    } else if (Is(type, "boolean")) {
        v = *static_cast<const AIBoolean*>(value) != 0;
    } else {
        return kBadParameterErr;
    }
    // The edit is made on a copy and the whole object goes through doc->Set, so the document
    // handles the change; writing into art->tags directly would bypass it. Art whose tags are not
    // yet an object starts from an empty one.
    nlohmann::json tags = art->tags.is_object() ? art->tags : nlohmann::json::object();
    tags[name] = v;
    doc->Set(art->tags, tags);
    MarkModified(doc);
    return kNoErr;
}

// `value` may be null: the call then only tells whether the tag exists and has the asked type.
ASErr GetTag(AIArtHandle art, const char* name, const char* type, void* value, size_t capacity)
{
    if (!DocOfArt(art) || !name) return kBadParameterErr;
    if (!art->tags.is_object() || !art->tags.contains(name)) return kNotFoundErr;
    const nlohmann::json& v = art->tags[name];
    if (Is(type, "string")) {
        if (!v.is_string()) return kWrongTypeErr;
        if (value && capacity > 0) {
            const std::string& s = v.get_ref<const std::string&>();
            // Text that does not fit is cut and still returns kNoErr: "abcdef" with a capacity of
            // 4 copies 3 bytes and gives "abc" plus the terminator.
            size_t n = std::min(s.size(), capacity - 1);
            std::memcpy(value, s.data(), n);
            static_cast<char*>(value)[n] = '\0';
        }
    } else if (Is(type, "integer")) {
        if (!v.is_number_integer()) return kWrongTypeErr;
        if (value) *static_cast<ai::int32*>(value) = v.get<ai::int32>();
    } else if (Is(type, "real")) {
        // Any number passes here, so a tag set as integer 3 reads as real 3.0; a real tag read as
        // "integer" gives kWrongTypeErr.
        if (!v.is_number()) return kWrongTypeErr;
        if (value) *static_cast<AIReal*>(value) = v.get<double>();
    } else if (Is(type, "boolean")) {
        if (!v.is_boolean()) return kWrongTypeErr;
        if (value) *static_cast<AIBoolean*>(value) = v.get<bool>();
    } else {
        return kBadParameterErr;
    }
    return kNoErr;
}

ASErr HasTag(AIArtHandle art, const char* name, AIBoolean* has)
{
    if (!DocOfArt(art) || !name || !has) return kBadParameterErr;
    *has = art->tags.is_object() && art->tags.contains(name);
    return kNoErr;
}

ASErr RemoveTag(AIArtHandle art, const char* name)
{
    Document* doc = DocOfArt(art);
    if (!doc || !name) return kBadParameterErr;
    // A name that is not there returns before the document is touched or marked modified.
    if (!art->tags.is_object() || !art->tags.contains(name)) return kNotFoundErr;
    nlohmann::json tags = art->tags;
    tags.erase(name);
    doc->Set(art->tags, tags);
    MarkModified(doc);
    return kNoErr;
}

AITagSuite sTag = {
    ZV_SUITE_CALL(SetTag),
    ZV_SUITE_CALL(GetTag),
    ZV_SUITE_CALL(HasTag),
    ZV_SUITE_CALL(RemoveTag),
};

}  // namespace

void RegisterTagSuite(SuiteRegistry& registry) { registry.Add(kAITagSuite, kAITagSuiteVersion, &sTag); }

}  // namespace zvhost
