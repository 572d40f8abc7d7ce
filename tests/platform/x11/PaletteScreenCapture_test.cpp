// GoogleTest comes before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include <mutex>

#include "image/BlockLock.h"
#include "image/CDibImage.h"
#include "platform/x11/X11ScreenGrabber.h"

#include "platform/x11/X11TestSupport.h"
#include "support/VirtualDisplay.h"

namespace zentak::platform::x11 {
namespace {

    using testing::PatternWindow;
    using testing::VirtualDisplay;

    // Qt cannot paint on an 8-bit screen, so the capture of a palette screen
    // is checked from the X grab to the packed DIB without the program: the
    // picture keeps the screen's indices and carries the colour map as its
    // colour table.
    TEST(PaletteScreenCapture, KeepsTheIndicesWithTheColourMapAsColourTable)
    {
        VirtualDisplay::Options options;
        options.width = 160;
        options.height = 120;
        options.depth = 8;
        options.windowManager = false;
        VirtualDisplay server(options);
        X11Connection connection(server.name());
        ASSERT_TRUE(connection.isOpen());
        Display* display = connection.display();

        // A colour of our own in a free cell, so the table is not just the
        // server's default cube.
        const auto stored
            = testing::storeColourInFreeCell(display, connection.screen(), 0x2000, 0x9000, 0xf000);
        ASSERT_TRUE(stored);
        const unsigned long cell = *stored;

        // Diagonal bands of three indices: our cell, white (1) and black (0).
        const auto indexAt = [cell](int x, int y) -> std::uint32_t {
            const int band = (x + 2 * y) % 3;
            return band == 0 ? static_cast<std::uint32_t>(cell) : band == 1 ? 1u : 0u;
        };
        PatternWindow window(display, 0, 0, 160, 120, indexAt);

        X11ScreenGrabber grabber(connection);
        image::DeviceBitmap bitmap;
        ASSERT_TRUE(grabber.grab(Rect { 10, 20, 17, 25 }, bitmap));
        image::CDibImage dib;
        image::ScreenPalette palette;
        ASSERT_TRUE(dib.LoadFromBitmap(bitmap, palette));
        EXPECT_FALSE(palette.isDefault);
        EXPECT_EQ(dib.m_nBitCount, 8);

        std::uint8_t *header = nullptr, *table = nullptr, *rows = nullptr;
        ASSERT_TRUE(image::CDibImage::LockParts(dib.m_hBlock, header, table, rows));
        image::BlockLock lock(dib.m_hBlock, header, std::adopt_lock);
        ASSERT_EQ(image::CDibImage::ColorCount(header), 256);

        // The colour table is the colour map, blue, green, red, reserved.
        const auto entry = [table](unsigned long index) {
            const std::uint8_t* e = table + 4 * index;
            return image::PaletteColor { e[2], e[1], e[0] };
        };
        EXPECT_EQ(entry(cell), (image::PaletteColor { 0x20, 0x90, 0xf0 }));
        EXPECT_EQ(entry(0), (image::PaletteColor { 0, 0, 0 }));
        EXPECT_EQ(entry(1), (image::PaletteColor { 255, 255, 255 }));
        for (std::size_t i = 0; i < bitmap.colormap.size(); ++i)
            EXPECT_EQ(entry(i), bitmap.colormap[i]) << "entry " << i;

        // 7 x 5 pixels, rows of 8 bytes, the bottom row first.
        constexpr int kStride = 8;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                EXPECT_EQ(rows[(4 - y) * kStride + x], indexAt(10 + x, 20 + y)) << x << "," << y;
    }

} // namespace
} // namespace zentak::platform::x11
