// SVG import on arbitrary bytes. The drawing is named as a file in an empty private folder, so
// images linked by a relative name find nothing.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "formats/SvgImport.h"

namespace {

std::string gFolder;

void RemoveFolder() { ::rmdir(gFolder.c_str()); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::string pattern = "/tmp/zv-fuzz-svg-XXXXXX";
    if (!::mkdtemp(pattern.data())) std::abort();
    gFolder = pattern;
    std::atexit(RemoveFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace zvhost;
    HostError error;
    std::vector<std::string> warnings;
    auto doc = ReadSvgDocumentText(std::string(reinterpret_cast<const char*>(data), size), gFolder + "/fuzz.svg", error,
                                   warnings);
    if (!doc && !error) std::abort();  // a refusal always says why
    return 0;
}
