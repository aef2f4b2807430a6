// PDF import (page 1 through poppler and the importer's output device) on arbitrary bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "formats/PdfImport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace zvhost;
    HostError error;
    std::vector<std::string> warnings;
    auto doc = ReadPdfDocumentData(std::string(reinterpret_cast<const char*>(data), size), "fuzz.pdf", error, warnings);
    if (!doc && !error) std::abort();  // a refusal always says why
    return 0;
}
