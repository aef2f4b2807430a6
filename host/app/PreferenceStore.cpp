/*
 * Keeps two-level JSON data in memory and writes the whole of it to the file after a change.
 * Loading checks the parsed tree and decodes its byte strings before it replaces the data, so the
 * getters can rely on each prefix holding an object. The getters look a value up and convert it
 * where the types allow. Changes go through one routine that writes the file, records the outcome
 * and calls the listener.
 */
#include "app/PreferenceStore.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sys/stat.h>

#include "AIUnicodeString.h"
#include "app/JsonBytes.h"
#include "base/AtomicFile.h"
#include "base/JsonLimits.h"

namespace zvhost {

namespace {

// Thrown by the parser callback when a value is nested too deep.
struct TooDeep {};

bool IsUTF8(const std::string& s) { return ai::IsValidUTF8(s.data(), s.size()); }

}  // namespace

PreferenceStore::PreferenceStore(std::string path) : fPath(std::move(path)) {}

std::string PreferenceStore::DefaultPath()
{
    // An empty variable counts as unset, here and for HOME below.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (xdg && *xdg) base = xdg;
    else {
        const char* home = std::getenv("HOME");
        base = std::string(home && *home ? home : ".") + "/.config";
    }
    return base + "/zvhost/preferences.json";
}

HostError PreferenceStore::Load()
{
    fData = nlohmann::json::object();
    if (fPath.empty()) return {};
    struct stat st;
    // Only a missing file counts as an empty store. Other stat failures fall through to the read,
    // which reports them.
    if (::stat(fPath.c_str(), &st) != 0 && errno == ENOENT) return {};
    std::string text;
    HostError error;
    if (!ReadRegularFile(fPath, text, &error)) return error;
    return LoadText(text);
}

HostError PreferenceStore::LoadText(const std::string& text)
{
    // Cleared first and assigned only after all checks pass, so each error return leaves an empty
    // store.
    fData = nlohmann::json::object();
    try {
        // The parser builds the tree without recursion; the callback stops it at the depth limit
        // before a hostile file can make the tree (or the file written back) huge.
        auto limitDepth = [](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
            // The outermost value starts at depth 0, so a start event at depth kMaxJsonDepth would
            // open one level more than allowed.
            if ((event == nlohmann::json::parse_event_t::object_start ||
                 event == nlohmann::json::parse_event_t::array_start) &&
                (size_t)depth >= kMaxJsonDepth)
                throw TooDeep{};
            return true;
        };
        nlohmann::json parsed = nlohmann::json::parse(text, limitDepth);
        if (!parsed.is_object())
            return HostError{ErrorKind::BadInput, fPath + ": the preference file must hold a JSON object"};
        // Find and Put index into a prefix as an object, so a prefix with any other kind of value
        // is refused here.
        for (auto it = parsed.begin(); it != parsed.end(); ++it) {
            if (!it.value().is_object())
                return HostError{ErrorKind::BadInput,
                                 fPath + ": preference prefix \"" + it.key() + "\" must hold an object of keys"};
            // Byte strings are values: a prefix that holds one key named "bytes" is still a
            // prefix, so only the keys' values are decoded.
            for (nlohmann::json& value : it.value())
                if (HostError bad = DecodeByteStrings(value, fPath)) return bad;
        }
        fData = std::move(parsed);
    } catch (const TooDeep&) {
        return HostError{ErrorKind::BadInput, fPath + ": expected at most " + std::to_string(kMaxJsonDepth) +
                                                  " levels of nested arrays and objects"};
    } catch (const nlohmann::json::exception& e) {
        // Not only syntax: a number too large for a double is an out_of_range error.
        return HostError{ErrorKind::BadInput, fPath + ": not valid JSON (" + e.what() + ")"};
    }
    return {};
}

// The pointer leads into fData, so it must not be kept across a change to the store. Null means
// that the prefix or the key is absent.
const nlohmann::json* PreferenceStore::Find(const std::string& prefix, const std::string& key) const
{
    auto p = fData.find(prefix);
    if (p == fData.end()) return nullptr;
    auto k = p->find(key);
    return k == p->end() ? nullptr : &*k;
}

// Integers are accepted as well, with nonzero meaning true. As in the other getters, `value` is
// left untouched on an error.
ASErr PreferenceStore::GetBoolean(const std::string& prefix, const std::string& key, bool& value) const
{
    const nlohmann::json* v = Find(prefix, key);
    if (!v) return kNotFoundErr;
    if (v->is_boolean()) value = v->get<bool>();
    else if (v->is_number_integer()) value = v->get<long long>() != 0;
    else return kWrongTypeErr;
    return kNoErr;
}

// Accepts integers, reals without a fraction, and booleans as 1 or 0: a stored 3.0 gives 3, while
// 3.5 is a wrong type.
ASErr PreferenceStore::GetInteger(const std::string& prefix, const std::string& key, ai::int32& value) const
{
    const nlohmann::json* v = Find(prefix, key);
    if (!v) return kNotFoundErr;
    double d;
    if (v->is_number_integer()) d = (double)v->get<long long>();
    else if (v->is_number_float() && std::floor(v->get<double>()) == v->get<double>()) d = v->get<double>();
    else if (v->is_boolean()) d = v->get<bool>() ? 1 : 0;
    else return kWrongTypeErr;
    // The range is checked before the cast, because converting an out-of-range double to an
    // integer is undefined. A double holds each 32-bit integer exactly, so the limits compare
    // precisely: 2147483647 passes and 2147483648 does not.
    if (d < std::numeric_limits<ai::int32>::min() || d > std::numeric_limits<ai::int32>::max())
        return kWrongTypeErr;
    value = (ai::int32)d;
    return kNoErr;
}

ASErr PreferenceStore::GetReal(const std::string& prefix, const std::string& key, double& value) const
{
    const nlohmann::json* v = Find(prefix, key);
    if (!v) return kNotFoundErr;
    if (!v->is_number()) return kWrongTypeErr;
    value = v->get<double>();
    return kNoErr;
}

ASErr PreferenceStore::GetString(const std::string& prefix, const std::string& key, std::string& value) const
{
    const nlohmann::json* v = Find(prefix, key);
    if (!v) return kNotFoundErr;
    if (!v->is_string()) return kWrongTypeErr;
    value = v->get<std::string>();
    return kNoErr;
}

// Either the prefix or the key may be empty, but not both.
ASErr PreferenceStore::Put(const std::string& prefix, const std::string& key, const nlohmann::json& value)
{
    if ((prefix.empty() && key.empty()) || !IsUTF8(prefix) || !IsUTF8(key)) return kBadParameterErr;
    const nlohmann::json* old = Find(prefix, key);
    // The shortcut needs fFileCurrent: after a failed write, memory already holds the value but
    // the file does not, so setting it again must retry the write.
    if (old && *old == value && fFileCurrent) {
        // Nothing changes, so the file is not written again; the setting is still reported.
        fWriteError = {};
        if (onChange) onChange(prefix, key, value);
        return kNoErr;
    }
    // Creates the prefix object if it is not there yet.
    fData[prefix][key] = value;
    return Persist(prefix, key, value);
}

// Runs after fData has changed. A failed write does not roll the change back: the getters see the
// new value, the listener is called, and the caller gets kCantHappenErr with the reason in
// fWriteError.
ASErr PreferenceStore::Persist(const std::string& prefix, const std::string& key, const nlohmann::json& value)
{
    fWriteError = {};
    if (!fPath.empty()) {
        size_t slash = fPath.rfind('/');
        // For a file directly under the root, such as "/p.json", the folder part is empty and
        // MakeDirectories does nothing.
        if (slash != std::string::npos) fWriteError = MakeDirectories(fPath.substr(0, slash));
        if (!fWriteError) fWriteError = WriteFileAtomically(fPath, JsonTextWithBytes(fData, 2));
    }
    // With an empty path nothing is written and no error is set, so a store in memory counts as
    // current.
    fFileCurrent = !fWriteError;
    if (onChange) onChange(prefix, key, value);
    return fWriteError ? kCantHappenErr : kNoErr;
}

// A prefix whose last key is removed stays as an empty object. The listener is given null as the
// value.
ASErr PreferenceStore::Remove(const std::string& prefix, const std::string& key)
{
    auto p = fData.find(prefix);
    if (p == fData.end() || !p->contains(key)) return kNotFoundErr;
    p->erase(key);
    return Persist(prefix, key, nullptr);
}

nlohmann::json PreferenceStore::ParseCommandLineValue(const std::string& text)
{
    if (text == "true") return true;
    if (text == "false") return false;
    // Without this test an empty text would pass as the number 0, since strtoll consumes nothing
    // and already stands at the end.
    if (!text.empty()) {
        char* end = nullptr;
        long long i = std::strtoll(text.c_str(), &end, 10);
        // A number must use up the whole text: "12" is an integer, "1.5" stops at the dot and goes
        // on to strtod, and "12px" ends up as a string.
        if (end && *end == '\0') return i;
        double d = std::strtod(text.c_str(), &end);
        // Texts such as "inf" and "1e999" parse to values that are not finite, which JSON cannot
        // hold, so they stay strings.
        if (end && *end == '\0' && std::isfinite(d)) return d;
    }
    return text;
}

}  // namespace zvhost
