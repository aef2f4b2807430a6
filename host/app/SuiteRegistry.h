// The suites the host serves, by exact name and version, with acquisition counts so that a
// release without a matching acquire is refused.
#pragma once
#include <map>
#include <string>
#include <utility>

#include "ASTypes.h"

namespace zvhost {

class SuiteRegistry {
public:
    void Add(const std::string& name, ai::int32 version, const void* suite);
    ASErr Acquire(const std::string& name, ai::int32 version, const void** suite);
    ASErr Release(const std::string& name, ai::int32 version);
    int AcquireCount(const std::string& name, ai::int32 version) const;
    int TotalAcquired() const;
    bool Has(const std::string& name, ai::int32 version) const;

private:
    struct Entry {
        const void* suite;
        int acquired;
    };
    std::map<std::pair<std::string, ai::int32>, Entry> fSuites;
};

}  // namespace zvhost
