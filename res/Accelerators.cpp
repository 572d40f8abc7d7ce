#include "res/Accelerators.h"

#include <array>

namespace zentak::res {
namespace {

    constexpr std::array kMainAccelerators {
        Accelerator { 'P', true, false, ID_FILE_PRINT },
        Accelerator { 'S', true, false, ID_FILE_SAVE },
        Accelerator { VK_F1, false, false, ID_HELP },
        // Context help has no handler: the key is taken and does nothing.
        Accelerator { VK_F1, false, true, ID_CONTEXT_HELP },
    };

} // namespace

std::span<const Accelerator> MainAccelerators() { return kMainAccelerators; }

} // namespace zentak::res
