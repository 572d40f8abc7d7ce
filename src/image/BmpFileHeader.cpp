/*
 * Builds the file header for a packed DIB and writes its 14 bytes little-endian.
 */
#include "image/BmpFileHeader.h"

#include "image/LittleEndian.h"

namespace zentak::image {

std::optional<BmpFileHeader> BmpFileHeader::ForDib(std::uint32_t dibBytes, std::uint32_t pixelOffset)
{
    // Subtracting from the limit avoids wrapping: 4294967281 bytes is the largest DIB accepted.
    if (dibBytes > 0xffffffffu - kBytes || pixelOffset > dibBytes)
        return std::nullopt;
    BmpFileHeader header;
    header.bfSize = dibBytes + kBytes;
    // Rows at 40 in the DIB are at 54 in the file.
    header.bfOffBits = pixelOffset + kBytes;
    return header;
}

void BmpFileHeader::Store(std::uint8_t* bytes) const
{
    StoreLe16(bytes + 0, bfType);
    StoreLe32(bytes + 2, bfSize);
    StoreLe16(bytes + 6, bfReserved1);
    StoreLe16(bytes + 8, bfReserved2);
    StoreLe32(bytes + 10, bfOffBits);
}

} // namespace zentak::image
