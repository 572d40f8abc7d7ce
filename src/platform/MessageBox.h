#pragma once

#include <string_view>

namespace zentak::platform {

// The program's own messages to the user: a modal box with an OK button and
// an exclamation icon.
class MessageBox {
public:
    virtual ~MessageBox() = default;
    // Captioned with the application's name.
    virtual void showExclamation(std::string_view text) = 0;
    // Captioned with `caption`.
    virtual void showExclamationCaptioned(std::string_view text, std::string_view caption) = 0;
};

} // namespace zentak::platform
