// Pictures of open dialogs, for people reviewing how the dialogs look in each language.
#pragma once
#include <string>

class wxDialog;

// Lets the dialog finish painting, copies it from the screen and writes it as a PNG file with
// a title bar showing the dialog's caption (the window manager's frame is not part of the
// window). Returns "" or what went wrong, naming the file.
std::string SaveDialogPicture(wxDialog* dialog, const std::string& pngPath);
