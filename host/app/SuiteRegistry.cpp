/*
 * Maps a name and version pair to a suite pointer and a count of outstanding acquisitions. Acquire
 * and Release move the count up and down, and the remaining methods only read it.
 */
#include "app/SuiteRegistry.h"

namespace zvhost {

void SuiteRegistry::Add(const std::string& name, ai::int32 version, const void* suite)
{
    // Adding a pair again replaces the pointer and sets its count back to 0.
    fSuites[{name, version}] = Entry{suite, 0};
}

ASErr SuiteRegistry::Acquire(const std::string& name, ai::int32 version, const void** suite)
{
    if (!suite) return kBadParameterErr;
    auto it = fSuites.find({name, version});
    if (it == fSuites.end()) return kSuiteNotFoundErr;
    ++it->second.acquired;
    *suite = it->second.suite;
    return kNoErr;
}

ASErr SuiteRegistry::Release(const std::string& name, ai::int32 version)
{
    auto it = fSuites.find({name, version});
    if (it == fSuites.end()) return kSuiteNotFoundErr;
    // The count cannot go below zero; the extra release is reported instead.
    if (it->second.acquired == 0) return kBadParameterErr;
    --it->second.acquired;
    return kNoErr;
}

int SuiteRegistry::AcquireCount(const std::string& name, ai::int32 version) const
{
    auto it = fSuites.find({name, version});
    return it == fSuites.end() ? 0 : it->second.acquired;
}

int SuiteRegistry::TotalAcquired() const
{
    // The sum is 0 when each acquisition has been matched by a release.
    int n = 0;
    for (const auto& kv : fSuites) n += kv.second.acquired;
    return n;
}

bool SuiteRegistry::Has(const std::string& name, ai::int32 version) const
{
    return fSuites.count({name, version}) != 0;
}

}  // namespace zvhost
