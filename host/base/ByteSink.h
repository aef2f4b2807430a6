// Where a writer puts the bytes of a file as it makes them, piece by piece: a staged file on disk
// (AtomicFileWriter), or a string in memory. A large output then never has to be held whole.
#pragma once
#include <cstddef>
#include <functional>
#include <string>

#include "base/HostError.h"

namespace zvhost {

class ByteSink {
public:
    virtual ~ByteSink() = default;
    // Appends `size` bytes; a failure's message names the file.
    virtual HostError Write(const void* data, size_t size) = 0;
    HostError Write(const std::string& bytes) { return Write(bytes.data(), bytes.size()); }
};

// Collects the bytes in a string.
class StringSink : public ByteSink {
public:
    explicit StringSink(std::string& out) : fOut(out) {}
    HostError Write(const void* data, size_t size) override
    {
        fOut.append(static_cast<const char*>(data), size);
        return {};
    }
    using ByteSink::Write;

private:
    std::string& fOut;
};

// Makes a file's contents into a sink; the first failure it returns stops the file.
using ContentWriter = std::function<HostError(ByteSink& out)>;

}  // namespace zvhost
