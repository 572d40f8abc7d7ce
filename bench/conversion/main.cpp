// zentak_convert IN.bmp OUT.bmp BITS
// Converts a 24-bit screenshot to a BMP of 1, 4, 8 or 16 bits with Zentak's
// image core, as saving a capture of a 24-bit screen does.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "BmpSource.h"
#include "image/ColorReducer.h"

using namespace zentak;

namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

std::vector<std::uint8_t> Convert(const image::DeviceBitmap& screen, std::uint16_t bits)
{
    const std::uint32_t stride = (std::uint32_t(screen.width) * bits + 31) / 32 * 4;
    const std::uint32_t colors = bits <= 8 ? 1u << bits : 0;
    const std::uint32_t imageBytes = stride * std::uint32_t(screen.height);
    std::vector<std::uint8_t> file;
    file.reserve(14 + 40 + colors * 4 + imageBytes);
    file.push_back('B');
    file.push_back('M');
    Put32(file, 14 + 40 + colors * 4 + imageBytes);
    Put32(file, 0);
    Put32(file, 14 + 40 + colors * 4);
    Put32(file, 40);
    Put32(file, std::uint32_t(screen.width));
    Put32(file, std::uint32_t(screen.height));
    Put16(file, 1);
    Put16(file, bits);
    Put32(file, 0);
    Put32(file, imageBytes);
    for (int i = 0; i < 4; ++i)
        Put32(file, 0);
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(screen.pixels.data());
    if (bits <= 8) {
        std::vector<image::PaletteColor> table(colors);
        std::vector<std::uint8_t> rows(imageBytes);
        const image::RgbImage source { pixels, screen.width, screen.height, screen.bytesPerLine / 4 };
        image::ReduceColors(source, bits, nullptr, table.data(), rows.data(), stride);
        for (const image::PaletteColor& c : table) {
            file.push_back(c.blue);
            file.push_back(c.green);
            file.push_back(c.red);
            file.push_back(0);
        }
        file.insert(file.end(), rows.begin(), rows.end());
        return file;
    }
    // 16 bits: 5-5-5, each channel rounded to the nearest of 32 levels.
    const std::size_t start = file.size();
    file.resize(start + imageBytes, 0);
    for (std::int32_t y = 0; y < screen.height; ++y) {
        const std::uint32_t* in = pixels + std::size_t(screen.height - 1 - y) * (screen.bytesPerLine / 4);
        std::uint8_t* out = file.data() + start + std::size_t(y) * stride;
        for (std::int32_t x = 0; x < screen.width; ++x) {
            const std::uint32_t p = in[x];
            const auto five = [](std::uint32_t v) { return (v * 31 + 127) / 255; };
            const std::uint32_t v = five((p >> 16) & 0xff) << 10 | five((p >> 8) & 0xff) << 5 | five(p & 0xff);
            out[2 * x] = std::uint8_t(v);
            out[2 * x + 1] = std::uint8_t(v >> 8);
        }
    }
    return file;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s IN.bmp OUT.bmp BITS (1, 4, 8 or 16)\n", argv[0]);
        return 2;
    }
    const int bits = std::atoi(argv[3]);
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16) {
        std::fprintf(stderr, "BITS must be 1, 4, 8 or 16\n");
        return 2;
    }
    try {
        const image::DeviceBitmap screen = bench::ReadBmpAsScreen(argv[1]);
        const auto start = std::chrono::steady_clock::now();
        const std::vector<std::uint8_t> file = Convert(screen, std::uint16_t(bits));
        const auto end = std::chrono::steady_clock::now();
        std::ofstream out(argv[2], std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
        if (!out)
            throw std::runtime_error(std::string("cannot write ") + argv[2]);
        if (std::getenv("ZENTAK_CONVERT_TIMING"))
            std::fprintf(stderr, "conversion %.1f ms\n",
                         std::chrono::duration<double, std::milli>(end - start).count());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
