// Every document the native reader accepts, written as EPS: the EPS writer sees every shape of
// model the reader can build.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "formats/EpsWriter.h"
#include "formats/NativeDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace zvhost;
    HostError error;
    auto doc = ReadNativeDocumentText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json", error);
    if (!doc) return 0;
    std::string eps;
    std::vector<std::string> notes;
    if (EpsDocumentText(*doc, "fuzz", eps, &notes)) return 0;
    // A written file is a DSC document from its first line to its trailer.
    if (eps.rfind("%!PS-Adobe-3.0 EPSF-3.0", 0) != 0 || eps.find("%%EOF") == std::string::npos) std::abort();
    return 0;
}
