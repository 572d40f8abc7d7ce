#pragma once

#include "image/BitmapKind.h"
#include "platform/MessageBox.h"
#include "platform/WaitCursor.h"
#include "platform/WindowOperations.h"

namespace zentak::doc {

// What the document reaches outside itself: the main window (for its
// caption), the program's message box, the wait cursor, and the
// application's current bitmap kind, which every save reads at the moment it
// writes. All of them outlive the document.
struct DocumentServices {
    platform::WindowOperations& mainWindow;
    platform::MessageBox& messageBox;
    platform::WaitCursor& waitCursor;
    image::BitmapKind& bitmapKind;
};

} // namespace zentak::doc
