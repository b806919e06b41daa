#pragma once
// "Import Picture As Text...": a bitmap becomes the document, one symbol per grey level.

#include "core/PictureText.h"

namespace ql {

class TAppForm;

// Kept for the main window (TAppForm::pictureImport): the last picture, greyed, and its palette.
struct PictureImport {
    PixelGrid PictureBitmap;
    PicturePalette palette;
};

// Asks for a bitmap and replaces the document with its picture in symbols, in a fixed-pitch
// font with word wrap off; a cancelled dialog changes nothing.
void importPictureAsText(TAppForm& form);

} // namespace ql
