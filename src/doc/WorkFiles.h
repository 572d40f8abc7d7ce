#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zentak::doc {

// The path of work file `number` in `directory` (which ends in '/'):
// "temp" and the number in at least two digits, ".bmp": temp00.bmp,
// temp07.bmp, temp99.bmp, temp100.bmp.
std::string WorkFilePath(std::string_view directory, std::uint16_t number);

// Deletes temp00.bmp, temp01.bmp and so on from `directory`, stopping at the
// first one whose deletion fails for any reason (missing, a directory, no
// permission), so that the unbroken row from 00, earlier runs' files
// included, goes. Nothing is deleted for an empty directory path. Returns how
// many files were deleted.
std::uint32_t DeleteWorkFiles(std::string_view directory);

} // namespace zentak::doc
