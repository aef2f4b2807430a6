// A document held by the host.
#pragma once
#include <string>

#include "AIDocument.h"

namespace zvhost {

class Document {
public:
    std::string path;      // where it was read from ("" for a new document)
    std::string fileName;  // the name the document reports ("card.ai")
    ai::int16 rulerUnits = kPointsUnits;
};

}  // namespace zvhost
