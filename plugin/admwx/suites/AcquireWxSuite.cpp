/*
 * Looks up a suite request in a fixed table by exact name and version, has the matching row's
 * procedure fill its static record, and hands out that record's address. The address stays the
 * same from request to request, since each record is a single global.
 */
#include "admwx/suites/AcquireWxSuite.h"

#include <cstring>


namespace {

struct WxWrapperRow {
    const char* name;
    ai::int32 version;
    void* record;
    void (*acquire)();
};

// Each slot needs a row: a shorter list would still compile and leave null names for strcmp.
const WxWrapperRow _wxWrapper[kWxSuiteCount] = {
    {"ADM Basic Suite", 5, &wxADMBasicSuite5, WxADMBasic5AcquireProc},
    {"ADM Dialog Suite", 3, &wxADMDialogSuite3, WxADMDialog3AcquireProc},
    {"ADM Item Suite", 4, &wxADMItemSuite4, WxADMItem4AcquireProc},
    {"ADM Drawer Suite", 7, &wxADMDrawerSuite7, WxADMDrawer7AcquireProc},
    {"ADM Notifier Suite", 1, &wxADMNotifierSuite1, WxADMNotifier1AcquireProc},
    {"ADM Icon Suite", 1, &wxADMIconSuite1, WxADMIcon1AcquireProc},
    {"ADM List Suite", 1, &wxADMListSuite1, WxADMList1AcquireProc},
    {"ADM Entry Suite", 2, &wxADMEntrySuite2, WxADMEntry2AcquireProc},
    {"ADM Tracker Suite", 2, &wxADMTrackerSuite2, WxADMTracker2AcquireProc},
    {"ADM Image Suite", 1, &wxADMImageSuite1, WxADMImage1AcquireProc},
    {"ADM Dialog Group Suite", 1, &wxADMDialogGroupSuite1, WxADMDialogGroup1AcquireProc},
    {"ADM Host Suite", 6, &wxADMHostSuite6, WxADMHost6AcquireProc},
};

}  // namespace


// The Icon and Dialog Group suites are handed out with every slot empty: no tool calls them.
ADMIconSuite1 wxADMIconSuite1 = {};
ADMDialogGroupSuite1 wxADMDialogGroupSuite1 = {};
// These must exist though they do nothing, because the lookup calls the row's procedure without
// testing it.
void WxADMIcon1AcquireProc() {}
void WxADMDialogGroup1AcquireProc() {}

ASErr AcquireWxSuite(const char* name, ai::int32 version, const void** suite)
{
    if (!name || !suite) return kNoErr;
    for (const WxWrapperRow& row : _wxWrapper) {
        // A request for "ADM Item Suite" 3 finds nothing, as only 4 is listed.
        if (row.version == version && std::strcmp(row.name, name) == 0) {
            row.acquire();
            *suite = row.record;
            break;
        }
    }
    return kNoErr;
}
