// Pictures of open dialogs, for people reviewing how the dialogs look in each language.
#pragma once
#include <string>

#include "base/HostError.h"

class wxImage;
class wxTopLevelWindow;

namespace zvhost {

// Lets the dialog finish painting, copies it from the screen and writes it as a PNG file with
// a title bar showing the dialog's caption (the window manager's frame is not part of the
// window). A failure's message names the file.
HostError SaveDialogPicture(wxTopLevelWindow* dialog, const std::string& pngPath);
// A picture encoded as PNG and written atomically. A failure's message names the file.
HostError SaveImagePng(const wxImage& image, const std::string& pngPath);

}  // namespace zvhost
