/*
 * Converts between 0x00BBGGRR integers and QColor around Qt's modal colour dialog.
 */
#include "platform/qt/QtColorChooser.h"

#include <QColorDialog>

namespace zentak::platform::qt {

std::optional<std::uint32_t> QtColorChooser::chooseColor(std::uint32_t initial)
{
    // Red is the low byte: 0x00336699 gives red 0x99, green 0x66, blue 0x33.
    const QColor start(static_cast<int>(initial & 0xff), static_cast<int>((initial >> 8) & 0xff),
        static_cast<int>((initial >> 16) & 0xff));
    const QColor chosen = QColorDialog::getColor(start, nullptr);
    // Cancelling the dialog yields an invalid QColor.
    if (!chosen.isValid())
        return std::nullopt;
    return static_cast<std::uint32_t>(chosen.red()) | static_cast<std::uint32_t>(chosen.green()) << 8
        | static_cast<std::uint32_t>(chosen.blue()) << 16;
}

} // namespace zentak::platform::qt
