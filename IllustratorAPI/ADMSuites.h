// The Dialog Manager suite records. Basic, Host, Dialog, Item, Notifier, Tracker, Drawer, Image,
// List and Entry are declared in their own headers; the other object suites are slot arrays sized
// to their highest slot, filled by the toolkit's acquire procedures.
#pragma once
#include "ADMBasic.h"
#include "ADMDialog.h"
#include "ADMDrawer.h"
#include "ADMEntry.h"
#include "ADMHost.h"
#include "ADMImage.h"
#include "ADMItem.h"
#include "ADMList.h"
#include "ADMNotifier.h"
#include "ADMTracker.h"

#define ZV_ADM_SLOT_RECORD(Type, slots) \
    struct Type {                       \
        ADMSlot slot[slots];            \
    };
ZV_ADM_SLOT_RECORD(ADMIconSuite1, 8)
ZV_ADM_SLOT_RECORD(ADMDialogGroupSuite1, 8)
#undef ZV_ADM_SLOT_RECORD
