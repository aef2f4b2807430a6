#include "NativeDocument.h"

#include <nlohmann/json.hpp>

#include "app/AtomicFile.h"

namespace zvhost {

bool RulerUnitsFromName(const std::string& name, ai::int16& units)
{
    static const struct {
        const char* name;
        ai::int16 units;
    } kUnits[] = {{"in", kInchesUnits},      {"cm", kCentimetersUnits}, {"pt", kPointsUnits}, {"pc", kPicasUnits},
                  {"mm", kMillimetersUnits}, {"px", kPixelsUnits},      {"q", kQUnits}};
    for (const auto& u : kUnits)
        if (name == u.name) {
            units = u.units;
            return true;
        }
    return false;
}

std::unique_ptr<Document> ReadNativeDocument(const std::string& path, std::string& error)
{
    std::string text;
    if (!ReadWholeFile(path, text, &error)) return nullptr;
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        error = path + ": not a JSON document (" + e.what() + ")";
        return nullptr;
    }
    if (!j.is_object() || j.value("format", "") != "zvdoc") {
        error = path + ": field \"format\": expected \"zvdoc\"";
        return nullptr;
    }
    auto doc = std::make_unique<Document>();
    doc->path = path;
    size_t slash = path.rfind('/');
    doc->fileName = slash == std::string::npos ? path : path.substr(slash + 1);
    if (j.contains("file")) {
        if (!j["file"].is_string()) {
            error = path + ": field \"file\": expected a string";
            return nullptr;
        }
        doc->fileName = j["file"].get<std::string>();
    }
    if (j.contains("rulerUnits")) {
        if (!j["rulerUnits"].is_string() || !RulerUnitsFromName(j["rulerUnits"].get<std::string>(), doc->rulerUnits)) {
            error = path + ": field \"rulerUnits\": expected one of \"pt\", \"mm\", \"cm\", \"in\", \"pc\", \"px\", \"q\"";
            return nullptr;
        }
    }
    return doc;
}

}  // namespace zvhost
