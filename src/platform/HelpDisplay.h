#pragma once

namespace zentak::platform {

// Shows the program's help text.
class HelpDisplay {
public:
    virtual ~HelpDisplay() = default;
    virtual void showHelp() = 0;
};

} // namespace zentak::platform
