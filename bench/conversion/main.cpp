// zentak_convert IN.bmp OUT.bmp BITS
// Saves a 24-bit screenshot as a BMP file of 1, 4, 8, 16 or 24 bits the way
// Zentak saves a capture of a 24-bit screen: the screenshot stands in for the
// grabbed device bitmap, CDibImage::LoadFromBitmap makes the packed DIB and
// its palette snapshot, and SaveBmp writes the bitmap kind of that depth.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "BmpSource.h"
#include "image/BitmapKind.h"
#include "image/CDibImage.h"
#include "image/CFile.h"

using namespace zentak;

namespace {

image::BitmapKind KindForBits(int bits)
{
    switch (bits) {
    case 1:
        return image::kBitmapKindMonochrome;
    case 4:
        return image::kBitmapKind16Colors;
    case 8:
        return image::kBitmapKind256Colors;
    case 16:
        return image::kBitmapKind16Bit;
    case 24:
        return image::kBitmapKind24Bit;
    default:
        throw std::invalid_argument("BITS must be 1, 4, 8, 16 or 24");
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s IN.bmp OUT.bmp BITS (1, 4, 8, 16 or 24)\n", argv[0]);
        return 2;
    }
    try {
        const image::BitmapKind kind = KindForBits(std::atoi(argv[3]));
        const image::DeviceBitmap screen = bench::ReadBmpAsScreen(argv[1]);
        const auto start = std::chrono::steady_clock::now();
        image::CDibImage picture;
        image::ScreenPalette palette;
        if (!picture.LoadFromBitmap(screen, palette))
            throw std::runtime_error("no memory for the picture");
        image::CFile file(argv[2], image::CFile::modeCreate | image::CFile::modeWrite);
        if (!picture.SaveBmp(file, screen, palette, kind))
            throw std::runtime_error("no copy at that depth could be made");
        file.Close();
        const auto end = std::chrono::steady_clock::now();
        if (std::getenv("ZENTAK_CONVERT_TIMING"))
            std::fprintf(stderr, "load and save %.1f ms\n",
                std::chrono::duration<double, std::milli>(end - start).count());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
