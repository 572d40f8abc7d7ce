/*
 * Draws device-independent bitmaps through a QPainter into a QImage and compares the canvas, pixel
 * by pixel, with colours expanded from the same bitmap without Qt. PictureAt builds a synthetic
 * screen bitmap and turns it into a memory block of the wanted depth. Each test locks that block,
 * views its bytes as a packed bitmap, draws it and reads the canvas back. The lock is held for as
 * long as the view is in use.
 */
#include "platform/qt/QtDrawingTarget.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "image/BlockLock.h"
#include "image/CDibImage.h"
#include "image/DibRgbRows.h"
#include "image/PackedDibView.h"

namespace zentak::platform::qt {
namespace {

    // A 37 x 23 picture (odd sizes, so rows carry padding) of a 24-bit screen
    // with many different colours, converted to `depth` as a save would.
    image::MemoryBlock PictureAt(
        std::uint16_t depth, image::DeviceBitmap& bitmap, image::ScreenPalette& palette)
    {
        // A 24-bit row of 37 pixels takes 111 bytes and is padded to 112. The source itself uses 4
        // bytes per pixel, so its rows of 148 bytes need no padding.
        bitmap.width = 37;
        bitmap.height = 23;
        bitmap.depth = 24;
        bitmap.bitsPerPixel = 32;
        bitmap.bytesPerLine = 37 * 4;
        bitmap.redMask = 0xff0000;
        bitmap.greenMask = 0xff00;
        bitmap.blueMask = 0xff;
        for (int y = 0; y < bitmap.height; ++y)
            for (int x = 0; x < bitmap.width; ++x) {
                // Red reaches 36 * 7 = 252 and green 22 * 11 = 242, so both fit a byte. The blue
                // product reaches 3960 and has to be masked to stay out of green.
                const std::uint32_t rgb = (x * 7u) << 16 | (y * 11u) << 8 | ((x * y * 5u) & 0xff);
                // The lowest byte goes first, giving blue, green, red and zero, which matches the
                // masks above for little-endian pixels.
                for (int b = 0; b < 4; ++b)
                    bitmap.pixels.push_back(static_cast<std::uint8_t>(rgb >> (8 * b)));
            }
        image::CDibImage dib;
        dib.LoadFromBitmap(bitmap, palette);
        // Loading a bitmap with 32 bits per pixel already gives a 32-bit block, so no conversion
        // is needed.
        if (depth == 32)
            return std::move(dib.m_hBlock);
        return image::CDibImage::ConvertDepth(std::move(dib.m_hBlock), depth, bitmap, palette);
    }

    // What the picture's rows say each pixel is, independently of Qt.
    std::uint32_t ExpectedPixel(const image::RgbRows& rows, int x, int y)
    {
        return rows.pixels[static_cast<std::size_t>(y) * rows.width + x] & 0xffffff;
    }

    TEST(QtDrawingTarget, OneToOneCopiesEveryPixelExactlyAtEveryDepth)
    {
        for (std::uint16_t depth : { 1, 4, 8, 16, 24, 32 }) {
            image::DeviceBitmap bitmap;
            image::ScreenPalette palette;
            const image::MemoryBlock block = PictureAt(depth, bitmap, palette);
            ASSERT_TRUE(block) << depth;
            image::BlockLock lock(block);
            const auto picture = image::PackedDibView::Of(lock.bytes(), lock.size());
            ASSERT_TRUE(picture) << depth;
            ASSERT_EQ(picture->bitCount(), depth);

            // The whole picture at (5, 3), and its part from (4, 6) at (60, 40).
            QImage canvas(120, 80, QImage::Format_RGB32);
            // Magenta marks the untouched canvas, so drawing outside the two target rectangles
            // shows up as a mismatch.
            canvas.fill(Qt::magenta);
            {
                // The painter's scope ends before the canvas is read, so all drawing is finished
                // by then.
                QPainter painter(&canvas);
                QtDrawingTarget target(painter);
                // Rectangles are left, top, right, bottom with the last two exclusive: 42 - 5 = 37
                // columns and 26 - 3 = 23 rows. The result is the number of rows drawn, 23 here
                // and 10 for the part below.
                EXPECT_EQ(target.DrawDib(*picture, { 5, 3, 42, 26 }, { 0, 0, 37, 23 }, true), 23);
                EXPECT_EQ(target.DrawDib(*picture, { 60, 40, 70, 50 }, { 4, 6, 14, 16 }, true), 10);
            }
            const image::RgbRows rows = image::ExpandDibRegion(*picture, { 0, 0, 37, 23 });
            for (int y = 0; y < 80; ++y)
                for (int x = 0; x < 120; ++x) {
                    std::uint32_t expected = 0xff00ff;
                    if (x >= 5 && x < 42 && y >= 3 && y < 26)
                        expected = ExpectedPixel(rows, x - 5, y - 3);
                    else if (x >= 60 && x < 70 && y >= 40 && y < 50)
                        expected = ExpectedPixel(rows, x - 60 + 4, y - 40 + 6);
                    ASSERT_EQ(canvas.pixel(x, y) & 0xffffff, expected)
                        << depth << " bits at " << x << "," << y;
                }
        }
    }

    TEST(QtDrawingTarget, StretchedDrawingRepeatsWholePixels)
    {
        image::DeviceBitmap bitmap;
        image::ScreenPalette palette;
        const image::MemoryBlock block = PictureAt(32, bitmap, palette);
        image::BlockLock lock(block);
        const auto picture = image::PackedDibView::Of(lock.bytes(), lock.size());
        // Exactly twice 37 x 23, so each picture pixel covers a 2 x 2 square.
        QImage canvas(74, 46, QImage::Format_RGB32);
        {
            QPainter painter(&canvas);
            QtDrawingTarget target(painter);
            target.DrawDib(*picture, { 0, 0, 74, 46 }, { 0, 0, 37, 23 }, false);
        }
        const image::RgbRows rows = image::ExpandDibRegion(*picture, { 0, 0, 37, 23 });
        // Halving with integer division maps canvas columns 0 and 1 to picture column 0, and 2 and
        // 3 to column 1. Smoothing would blend neighbours and break the equality.
        for (int y = 0; y < 46; ++y)
            for (int x = 0; x < 74; ++x)
                ASSERT_EQ(canvas.pixel(x, y) & 0xffffff, ExpectedPixel(rows, x / 2, y / 2)) << x << "," << y;
    }

} // namespace
} // namespace zentak::platform::qt
