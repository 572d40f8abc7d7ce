/*
 * Counts the requests for help and displays nothing, so a test can check how often help was asked
 * for.
 */
#pragma once

#include "platform/HelpDisplay.h"

namespace zentak::fakes {

class FakeHelpDisplay : public platform::HelpDisplay {
public:
    void showHelp() override { ++shown; }
    int shown = 0;
};

} // namespace zentak::fakes
