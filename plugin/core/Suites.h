// The host suite pointers the plug-in calls through (one per row of the import table).
#pragma once
#include "ADMSuites.h"
#include "AIArt.h"
#include "AIArtSet.h"
#include "AIBlock.h"
#include "AIDocument.h"
#include "AIDrawArt.h"
#include "AIFilePath.h"
#include "AIGroup.h"
#include "AILayer.h"
#include "AIMenu.h"
#include "AINotifier.h"
#include "AIPanel.h"
#include "AIPath.h"
#include "AIPathConstruction.h"
#include "AIPathStyle.h"
#include "AIPlugin.h"
#include "AIPreference.h"
#include "AIRasterize.h"
#include "AIRealMath.h"
#include "AIRuntime.h"
#include "AIStringFormatUtils.h"
#include "AISuiteList.h"
#include "AIUnicodeString.h"
#include "AIUser.h"
#include "SPBasic.h"

#define ZV_DECLARE_SUITE_POINTER(p, T, n, v) extern "C" T* p;
ZV_ALL_HOST_SUITES(ZV_DECLARE_SUITE_POINTER)
#undef ZV_DECLARE_SUITE_POINTER
