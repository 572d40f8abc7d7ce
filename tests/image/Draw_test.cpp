// Painting the picture into a drawing target, and the rows a target paints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/CDibImage.h"
#include "image/DibRgbRows.h"
#include "image/DrawingTarget.h"
#include "image/TestPictures.h"

namespace zentak::image {
namespace {

    using testing::XrgbBitmap;

    // Records what the picture asked of it, and the picture's rows as it would paint them.
    class RecordingTarget : public DrawingTarget {
    public:
        // Renders through the real row helpers, so a test can compare pixels without a screen.
        // Each call adds to calls but overwrites both rectangles and rows, so after several draws
        // only the last picture remains.
        std::int32_t DrawDib(
            const PackedDibView& picture, const Rect& destination, const Rect& source, bool oneToOne) override
        {
            calls.push_back(oneToOne ? "copy" : "stretch");
            this->destination = destination;
            this->source = source;
            // A one-to-one copy expands the source region at its own size and ignores the
            // destination's; only a stretch needs the destination's width and height.
            rows = oneToOne ? ExpandDibRegion(picture, source)
                            : StretchDibRegion(picture, source, destination.width(), destination.height());
            return result;
        }
        // Returns the palette that was in use before, as the caller needs it to put the old one
        // back. The first call on a fresh target returns null.
        const ScreenPalette* SelectPalette(const ScreenPalette* palette, bool background) override
        {
            calls.push_back(background ? "select background" : "select foreground");
            selected.push_back(palette);
            const ScreenPalette* previous = current;
            current = palette;
            return previous;
        }
        void RealizePalette() override { calls.push_back("realize"); }

        std::vector<std::string> calls;
        std::vector<const ScreenPalette*> selected;
        // Null stands for a target that has no palette to give back; a test that expects a restore
        // sets this first.
        const ScreenPalette* current = nullptr;
        Rect destination;
        Rect source;
        RgbRows rows;
        // What DrawDib reports. Draw is expected to hand this number on, while 0 means that the
        // target was never asked.
        std::int32_t result = 2;
    };

    // 3 x 2: the top row 1 2 3, the bottom row 4 5 6.
    CDibImage Picture()
    {
        // Small distinct pixel values let the expected rows be read as positions: 5 is the middle
        // of the bottom row. The palette that loading fills in is dropped, since these 32-bit
        // pixels carry their own colours.
        CDibImage image;
        ScreenPalette palette;
        image.LoadFromBitmap(XrgbBitmap(3, 2, { 1, 2, 3, 4, 5, 6 }), palette);
        return image;
    }

    TEST(Draw, ADestinationOfTheSourcesSizeElsewhereIsCopiedOneToOne)
    {
        const CDibImage image = Picture();
        RecordingTarget target;
        // The choice depends on size, not position: 13 - 10 = 3 and 22 - 20 = 2 match the 3 x 2
        // source, so nothing is scaled although the picture lands elsewhere.
        EXPECT_EQ(image.Draw(target, Rect { 10, 20, 13, 22 }, Rect { 0, 0, 3, 2 }, nullptr), 2);
        EXPECT_EQ(target.calls, std::vector<std::string> { "copy" });
        EXPECT_EQ(target.destination, (Rect { 10, 20, 13, 22 }));
        EXPECT_EQ(target.rows.pixels, (std::vector<std::uint32_t> { 1, 2, 3, 4, 5, 6 }))
            << "top-left pixel first";
        // Draw must release its lock on the block before it returns, because a locked block
        // refuses to be resized.
        EXPECT_FALSE(image.m_hBlock.IsLocked());
    }

    TEST(Draw, ADestinationOnePixelWiderOrTallerIsStretched)
    {
        const CDibImage image = Picture();
        // Each rectangle differs from the source in one dimension only, 4 x 2 in width and 3 x 3
        // in height, so a check of just one of them would fail here.
        for (const Rect& destination : { Rect { 0, 0, 4, 2 }, Rect { 0, 0, 3, 3 } }) {
            RecordingTarget target;
            image.Draw(target, destination, Rect { 0, 0, 3, 2 }, nullptr);
            EXPECT_EQ(target.calls, std::vector<std::string> { "stretch" });
        }
    }

    TEST(Draw, ThePaletteIsInUseWhileDrawingAndTheOldOneGoesBackInTheBackground)
    {
        const CDibImage image = Picture();
        ScreenPalette capture;
        capture.colors = { { 1, 2, 3 } };
        capture.isDefault = false;
        // Only the address of this palette matters: it must come back as the second selection.
        const ScreenPalette before;
        RecordingTarget target;
        target.current = &before;
        image.Draw(target, Rect { 0, 0, 3, 2 }, Rect { 0, 0, 3, 2 }, &capture);
        // The order is the point: the palette has to be selected and realized before the pixels
        // are painted, and the old one returns only afterwards.
        EXPECT_EQ(target.calls,
            (std::vector<std::string> { "select foreground", "realize", "copy", "select background" }));
        EXPECT_EQ(target.selected, (std::vector<const ScreenPalette*> { &capture, &before }));

        // A target without a colour map reports no palette replaced: nothing goes back.
        RecordingTarget plain;
        image.Draw(plain, Rect { 0, 0, 3, 2 }, Rect { 0, 0, 3, 2 }, &capture);
        EXPECT_EQ(plain.calls, (std::vector<std::string> { "select foreground", "realize", "copy" }));
    }

    TEST(Draw, WithoutAPaletteTheTargetsPaletteIsNeitherChangedNorRestored)
    {
        const CDibImage image = Picture();
        const ScreenPalette empty;
        // A null palette and one without colours count as the same thing. The 6 x 4 destination is
        // twice the source, so the stretch is the only call expected.
        for (const ScreenPalette* palette : { static_cast<const ScreenPalette*>(nullptr), &empty }) {
            RecordingTarget target;
            image.Draw(target, Rect { 0, 0, 6, 4 }, Rect { 0, 0, 3, 2 }, palette);
            EXPECT_EQ(target.calls, std::vector<std::string> { "stretch" });
        }
    }

    TEST(Draw, NoBlockDrawsNothing)
    {
        CDibImage image;
        RecordingTarget target;
        // The result is 0 and not the target's 2, which together with the empty call list shows
        // that Draw gave up before reaching the target.
        EXPECT_EQ(image.Draw(target, Rect { 0, 0, 3, 2 }, Rect { 0, 0, 3, 2 }, nullptr), 0);
        EXPECT_TRUE(target.calls.empty());
    }

    TEST(DibRgbRows, StretchingRepeatsAndDropsWholeRowsAndColumns)
    {
        const CDibImage image = Picture();
        // The view reads the block's bytes in place, so the lock has to stay alive as long as the
        // view is used.
        BlockLock lock(image.m_hBlock);
        const auto picture = PackedDibView::Of(lock.bytes(), lock.size());
        ASSERT_TRUE(picture);
        const Rect whole { 0, 0, 3, 2 };

        const RgbRows doubled = StretchDibRegion(*picture, whole, 6, 4);
        EXPECT_EQ(doubled.pixels,
            (std::vector<std::uint32_t> { 1, 1, 2, 2, 3, 3, 1, 1, 2, 2, 3, 3, //
                4, 4, 5, 5, 6, 6, 4, 4, 5, 5, 6, 6 }));
        // One pixel for the whole picture: the centre lies at column 1.5 and row 1.0, which falls
        // in column 1 of row 1, the pixel 5.
        const RgbRows shrunk = StretchDibRegion(*picture, whole, 1, 1);
        EXPECT_EQ(shrunk.pixels, std::vector<std::uint32_t> { 5 })
            << "the pixel under the centre, never a blend";
        // The source is columns 1 and 2 of the top row, pixels 2 and 3, and each fills two of the
        // four columns.
        const RgbRows part = StretchDibRegion(*picture, Rect { 1, 0, 3, 1 }, 4, 1);
        EXPECT_EQ(part.pixels, (std::vector<std::uint32_t> { 2, 2, 3, 3 }));
        EXPECT_TRUE(StretchDibRegion(*picture, whole, 0, 4).pixels.empty());

        // Bands of rows give the same pixels as the whole.
        std::vector<std::uint32_t> banded(6 * 4);
        // The last numbers are the first row and the count of rows. Rows 0 to 2 take 3 * 6 = 18
        // pixels, so the band holding row 3 is written 18 pixels further on.
        StretchDibRows(*picture, whole, 6, 4, 0, 3, banded.data());
        StretchDibRows(*picture, whole, 6, 4, 3, 1, banded.data() + 18);
        EXPECT_EQ(banded, doubled.pixels);
    }

    TEST(DibRgbRows, ExpandsARegionOfEveryDepthToTopDownRows)
    {
        // Every channel is either 0 or 255, so the colours survive the 5-bit channels of depth 16
        // unchanged and match entries of the palette below exactly. One expected list therefore
        // serves all the depths.
        const std::vector<std::uint32_t> xrgb
            = { 0x000000, 0xffffff, 0xff0000, 0x0000ff, 0x00ff00, 0xffffff };
        const DeviceBitmap bitmap = XrgbBitmap(3, 2, xrgb);
        CDibImage image;
        ScreenPalette captured;
        ASSERT_TRUE(image.LoadFromBitmap(bitmap, captured));
        ScreenPalette palette;
        palette.colors = { { 0, 0, 0 }, { 255, 255, 255 }, { 255, 0, 0 }, { 0, 0, 255 }, { 0, 255, 0 } };
        palette.isDefault = false;

        for (std::uint16_t depth : { 4, 8, 16, 24, 32 }) {
            // Depths with a colour table are read from the bitmap through the palette; the deeper
            // ones are converted from the block loaded above.
            MemoryBlock block = depth <= 8 ? CDibImage::ReadBitmapBits(bitmap, depth, &palette)
                                           : CDibImage::ConvertDirect(image.m_hBlock, depth);
            ASSERT_TRUE(block) << depth;
            BlockLock lock(block);
            const auto picture = PackedDibView::Of(lock.bytes(), lock.size());
            ASSERT_TRUE(picture);
            EXPECT_EQ(ExpandDibRegion(*picture, Rect { 0, 0, 3, 2 }).pixels, xrgb) << depth;
            // The region reaches beyond the 3 x 2 picture and is cut to columns 1 and 2 of row 1,
            // hence 2 x 1 with the last two pixels.
            const RgbRows corner = ExpandDibRegion(*picture, Rect { 1, 1, 5, 5 });
            EXPECT_EQ(corner.width, 2) << "clipped to the picture";
            EXPECT_EQ(corner.height, 1);
            EXPECT_EQ(corner.pixels, (std::vector<std::uint32_t> { 0x00ff00, 0xffffff })) << depth;
        }
        const std::vector<std::uint32_t> bw = { 0, 0xffffff, 0xffffff, 0, 0, 0xffffff };
        // Depth 1 is read without a palette, so only black and white are used here, and both must
        // come back as they were.
        MemoryBlock mono = CDibImage::ReadBitmapBits(XrgbBitmap(3, 2, bw), 1, nullptr);
        BlockLock lock(mono);
        const auto picture = PackedDibView::Of(lock.bytes(), lock.size());
        ASSERT_TRUE(picture);
        EXPECT_EQ(ExpandDibRegion(*picture, Rect { 0, 0, 3, 2 }).pixels, bw);
    }

} // namespace
} // namespace zentak::image
