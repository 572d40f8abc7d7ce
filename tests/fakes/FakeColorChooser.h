#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/ColorChooser.h"

namespace zentak::fakes {

// A colour chooser whose user confirms `answer`, or cancels when it is none.
class FakeColorChooser : public platform::ColorChooser {
public:
    std::optional<std::uint32_t> chooseColor(std::uint32_t initial) override
    {
        initials.push_back(initial);
        return answer;
    }

    std::optional<std::uint32_t> answer;
    std::vector<std::uint32_t> initials;
};

} // namespace zentak::fakes
