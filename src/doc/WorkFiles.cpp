#include "doc/WorkFiles.h"

#include <cstdio>
#include <limits>
#include <unistd.h>

namespace zentak::doc {

std::string WorkFilePath(std::string_view directory, std::uint16_t number)
{
    char name[16];
    std::snprintf(name, sizeof name, "temp%02u.bmp", static_cast<unsigned>(number));
    std::string path(directory);
    path += name;
    return path;
}

std::uint32_t DeleteWorkFiles(std::string_view directory)
{
    if (directory.empty())
        return 0;
    // The count is a 16-bit number like the file numbers, so the row ends at
    // the last number a run can give even if every file deletes.
    std::uint32_t deleted = 0;
    for (std::uint32_t number = 0; number <= std::numeric_limits<std::uint16_t>::max(); ++number) {
        // unlink removes a link itself, never what it points to.
        if (::unlink(WorkFilePath(directory, static_cast<std::uint16_t>(number)).c_str()) != 0)
            break;
        ++deleted;
    }
    return deleted;
}

} // namespace zentak::doc
