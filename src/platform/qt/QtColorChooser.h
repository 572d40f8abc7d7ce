#pragma once

#include "platform/ColorChooser.h"

namespace zentak::platform::qt {

// Qt's standard colour dialog, modal, without a parent window.
class QtColorChooser final : public ColorChooser {
public:
    std::optional<std::uint32_t> chooseColor(std::uint32_t initial) override;
};

} // namespace zentak::platform::qt
