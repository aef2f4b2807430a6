// The cut-line command: the selected paths become cutting lines (the extract frame's style).
#pragma once

namespace cutline {

void ConvertCutline();

}  // namespace cutline
