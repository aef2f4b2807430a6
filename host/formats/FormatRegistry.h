// The file formats the host writes, by name: the AI File Format suite lists them, and the
// Document suite's WriteDocument looks up the writer of a format here.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "base/ByteSink.h"
#include "base/HostError.h"
#include "model/Document.h"

namespace zvhost {

// Writes the contents of the file `path` for `document` into `out`, piece by piece (the host
// stages them and puts the file in place); a failure's message names the file.
using FormatWriter = std::function<HostError(const Document& document, const std::string& path, ByteSink& out)>;

// Adds a format, or replaces the writer of a format of that name.
void RegisterFileFormat(const std::string& name, FormatWriter write);

}  // namespace zvhost

// A registered format; AIFileFormatHandle points at one.
struct _t_AIFileFormat {
    std::string name;
    zvhost::FormatWriter write;
};

namespace zvhost {

// Every format, the host's own first, in the order they were registered.
const std::vector<_t_AIFileFormat*>& FileFormats();
_t_AIFileFormat* FindFileFormat(const std::string& name);

}  // namespace zvhost
