// Turning art the tools cannot print or trace directly into plain paths.
#pragma once
#include "ASTypes.h"

// Turns text frames and legacy text into filled outlines: the selected ones when `selectedOnly`
// (the outlines are then selected), otherwise every visible text object of the document.
ASErr OutlineOfText(bool selectedOnly);
