#pragma once

#include <string_view>

namespace zentak::platform {

// The program's own messages to the user: a modal box with an OK button, an
// exclamation icon and the application's name as its caption.
class MessageBox {
public:
    virtual ~MessageBox() = default;
    virtual void showExclamation(std::string_view text) = 0;
};

}  // namespace zentak::platform
