// GoogleTest comes before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/x11/X11ScreenGrabber.h"

#include "platform/x11/X11TestSupport.h"
#include "support/VirtualDisplay.h"

namespace zentak::platform::x11 {
namespace {

    using testing::patternPixel;
    using testing::PatternWindow;
    using testing::pixelAt;
    using testing::VirtualDisplay;

    // Small enough for the tests to compare whole screens pixel by pixel.
    constexpr int kScreenWidth = 320;
    constexpr int kScreenHeight = 240;

    // What a grabbed bitmap should say of its pixels at one depth. The masks are 0 at depth 8,
    // where a pixel is an index into the colour map.
    struct ScreenFormat {
        int depth;
        int bitsPerPixel;
        std::uint32_t redMask, greenMask, blueMask;
    };

    void PrintTo(const ScreenFormat& format, std::ostream* out) { *out << "depth " << format.depth; }

    // What Xvfb offers at each depth it starts with.
    const ScreenFormat kFormats[] = {
        { 8, 8, 0, 0, 0 },
        { 15, 16, 0x7c00, 0x03e0, 0x001f },
        { 16, 16, 0xf800, 0x07e0, 0x001f },
        { 24, 32, 0xff0000, 0x00ff00, 0x0000ff },
        { 30, 32, 0x3ff00000, 0x000ffc00, 0x000003ff },
    };

    // Settings for a server without a window manager, so that no other program draws over the
    // pattern.
    VirtualDisplay::Options screenOf(int depth, std::string extraArgs = {})
    {
        VirtualDisplay::Options options;
        options.width = kScreenWidth;
        options.height = kScreenHeight;
        options.depth = depth;
        options.windowManager = false;
        options.extraServerArgs = std::move(extraArgs);
        return options;
    }

    // A private server whose whole screen shows the test pattern.
    class PatternScreen {
    public:
        // The pattern function captures the parameter and not m_depth, which is declared last and
        // so has no value yet when the window is made.
        explicit PatternScreen(int depth, std::string extraArgs = {})
            : m_server(screenOf(depth, std::move(extraArgs)))
            , m_connection(m_server.name())
            , m_window(m_connection.display(), 0, 0, kScreenWidth, kScreenHeight,
                  [depth](int x, int y) { return patternPixel(x, y, depth); })
            , m_depth(depth)
        {
        }
        X11Connection& connection() { return m_connection; }

        // Every pixel of `bitmap` is the pattern's at `origin` plus its position.
        ::testing::AssertionResult showsPattern(const image::DeviceBitmap& bitmap, Point origin) const
        {
            // Stops at the first wrong pixel and names it. For a grab at 17, 9 the bitmap's pixel
            // 0, 0 is compared with the pattern at 17, 9. An empty bitmap passes, so callers check
            // the size themselves.
            for (int y = 0; y < bitmap.height; ++y)
                for (int x = 0; x < bitmap.width; ++x) {
                    const std::uint32_t expected = patternPixel(origin.x + x, origin.y + y, m_depth);
                    // A pixel can take more bits than its depth, such as 32 for 24; the mask
                    // removes the spare ones, which are no part of the picture.
                    const std::uint32_t actual = pixelAt(bitmap, x, y) & testing::depthMask(m_depth);
                    if (actual != expected)
                        return ::testing::AssertionFailure()
                            << "pixel (" << x << ", " << y << ") is " << std::hex << actual << ", screen has "
                            << expected;
                }
            return ::testing::AssertionSuccess();
        }

    private:
        // The order matters: the window needs the connection and the connection needs the server,
        // and they are taken down in reverse.
        VirtualDisplay m_server;
        X11Connection m_connection;
        PatternWindow m_window;
        int m_depth;
    };

    using Transfer = X11ScreenGrabber::Transfer;

} // namespace

// Transfer belongs to X11ScreenGrabber, so GoogleTest looks for its PrintTo in the namespace of
// that class and would not find one in the unnamed namespace.
void PrintTo(Transfer transfer, std::ostream* out)
{
    *out << (transfer == Transfer::PlainRequestsOnly ? "plain requests" : "shared memory");
}

namespace {

    // Runs with each of the five formats in both ways of transfer, ten cases in all.
    class GrabAtDepth : public ::testing::TestWithParam<std::tuple<ScreenFormat, Transfer>> { };

    TEST_P(GrabAtDepth, DeliversTheScreenPixelsAndFormat)
    {
        const auto [format, transfer] = GetParam();
        PatternScreen screen(format.depth);
        ASSERT_TRUE(screen.connection().isOpen());
        X11ScreenGrabber grabber(screen.connection(), transfer);

        image::DeviceBitmap bitmap;
        // An odd width makes padding at the end of a row show: at depth 8 a row has 161 bytes of
        // pixels but takes at least 164, and at depth 16 it has 322 and takes at least 324.
        ASSERT_TRUE(grabber.grab(Rect { 17, 9, 17 + 161, 9 + 130 }, bitmap));
        // Without this a grabber that quietly used plain requests would pass both halves of the
        // cases.
        EXPECT_EQ(grabber.lastGrabUsedSharedMemory(), transfer == Transfer::SharedMemoryWhereAvailable);
        EXPECT_EQ(bitmap.width, 161);
        EXPECT_EQ(bitmap.height, 130);
        EXPECT_EQ(bitmap.depth, format.depth);
        EXPECT_EQ(bitmap.bitsPerPixel, format.bitsPerPixel);
        EXPECT_GE(bitmap.bytesPerLine, 161u * format.bitsPerPixel / 8);
        EXPECT_EQ(bitmap.bytesPerLine % 4, 0u);
        // The padding of the last row is included, and there is nothing after it.
        EXPECT_EQ(bitmap.pixels.size(), bitmap.bytesPerLine * 130u);
        EXPECT_EQ(bitmap.redMask, format.redMask);
        EXPECT_EQ(bitmap.greenMask, format.greenMask);
        EXPECT_EQ(bitmap.blueMask, format.blueMask);
        EXPECT_EQ(bitmap.byteOrder, image::ByteOrder::LsbFirst);
        // Only depth 8 works through a colour map, with 2 to the power of 8 entries.
        EXPECT_EQ(bitmap.colormap.size(), format.depth == 8 ? 256u : 0u);
        EXPECT_TRUE(screen.showsPattern(bitmap, { 17, 9 }));
    }

    // Gives names such as Depth16SharedMemory, which differ for each pair and hold only letters
    // and digits.
    std::string depthCaseName(const ::testing::TestParamInfo<GrabAtDepth::ParamType>& info)
    {
        return "Depth" + std::to_string(std::get<0>(info.param).depth)
            + (std::get<1>(info.param) == Transfer::SharedMemoryWhereAvailable ? "SharedMemory"
                                                                               : "PlainRequests");
    }

    INSTANTIATE_TEST_SUITE_P(EveryDepth, GrabAtDepth,
        ::testing::Combine(::testing::ValuesIn(kFormats),
            ::testing::Values(Transfer::SharedMemoryWhereAvailable, Transfer::PlainRequestsOnly)),
        depthCaseName);

    // An area to ask for and the part of it that should come back.
    struct ClipCase {
        const char* name;
        Rect area;
        Rect onScreen; // empty: nothing to grab
    };

    TEST(X11ScreenGrabber, ClipsToTheScreenAndGivesNothingForEmptyAreas)
    {
        // Corners are put in order before clipping: 400, 300, 200, 150 means 200, 150 to 400, 300,
        // of which 200, 150 to 320, 240 is on the screen. Right and bottom are exclusive, so an
        // area that ends at 0, 0 has no pixel on it.
        const ClipCase cases[] = {
            { "inside", { 10, 20, 110, 70 }, { 10, 20, 110, 70 } },
            { "corners swapped", { 110, 70, 10, 20 }, { 10, 20, 110, 70 } },
            { "over the top left", { -30, -20, 10, 12 }, { 0, 0, 10, 12 } },
            { "over the bottom right", { 400, 300, 200, 150 }, { 200, 150, kScreenWidth, kScreenHeight } },
            { "larger than the screen", { -5, -5, 5000, 5000 }, { 0, 0, kScreenWidth, kScreenHeight } },
            { "zero width", { 5, 5, 5, 50 }, {} },
            { "zero size", { 40, 40, 40, 40 }, {} },
            { "right of the screen", { 400, 10, 500, 20 }, {} },
            { "above and left", { -100, -100, 0, 0 }, {} },
        };
        PatternScreen screen(24);
        X11ScreenGrabber grabber(screen.connection());
        image::DeviceBitmap bitmap;
        for (const ClipCase& c : cases) {
            SCOPED_TRACE(c.name);
            // Each grab replaces whatever the previous one left in the bitmap.
            const bool grabbed = grabber.grab(c.area, bitmap);
            EXPECT_EQ(grabbed, !c.onScreen.isEmpty());
            // An empty result has to be 0 x 0 even if only one side was empty: the area of zero
            // width is 45 high, yet a height of 0 is expected.
            EXPECT_EQ(bitmap.width, c.onScreen.width());
            EXPECT_EQ(bitmap.height, c.onScreen.height());
            // The pattern is compared from the corner of the clipped area, since pixels off the
            // screen are left out and not filled in.
            if (grabbed)
                EXPECT_TRUE(screen.showsPattern(bitmap, { c.onScreen.left, c.onScreen.top }));
            else
                EXPECT_TRUE(bitmap.pixels.empty());
        }
    }

    TEST(X11ScreenGrabber, KeepsGivingExactPixelsAsTheSharedSegmentGrowsAndShrinks)
    {
        PatternScreen screen(16);
        X11ScreenGrabber grabber(screen.connection());
        image::DeviceBitmap bitmap;
        // From 10 x 5 up to the full screen, down to 51 x 40 and a single pixel, then full again,
        // so that both growing and reusing a larger segment are covered.
        const Rect areas[] = { { 3, 4, 13, 9 }, { 0, 0, kScreenWidth, kScreenHeight }, { 100, 50, 151, 90 },
            { 1, 1, 2, 2 }, { 0, 0, kScreenWidth, kScreenHeight } };
        for (const Rect& area : areas) {
            ASSERT_TRUE(grabber.grab(area, bitmap));
            // Checked each time, as a fall back to plain requests would give right pixels too and
            // hide a fault in the segment.
            EXPECT_TRUE(grabber.lastGrabUsedSharedMemory());
            EXPECT_EQ(bitmap.width, area.width());
            EXPECT_TRUE(screen.showsPattern(bitmap, { area.left, area.top }));
        }
    }

    TEST(X11ScreenGrabber, PicturesStillHeldKeepTheirPixelsThroughLaterGrabsAndTheGrabbersEnd)
    {
        // The program grabs the next picture while the document still holds
        // the previous one, and drops that one afterwards. Some pictures here
        // are kept longer (as copies or themselves), so that more are held
        // than the grabber keeps segments for.
        PatternScreen screen(24);
        struct Step {
            Rect area;
            // What happens to a picture once it is the document. Drop leaves it there until the
            // next grab is done, KeepCopy stores a second bitmap beside it, and KeepItself moves
            // it out and leaves no document.
            enum { Drop, KeepCopy, KeepItself } afterwards;
        };
        const Step steps[] = {
            { { 0, 0, 200, 100 }, Step::Drop },
            { { 7, 9, 207, 109 }, Step::KeepItself },
            { { 30, 40, 230, 140 }, Step::KeepCopy },
            { { 1, 2, 201, 102 }, Step::KeepItself },
            { { 0, 0, 320, 240 }, Step::Drop },
            { { 100, 100, 300, 200 }, Step::KeepItself },
        };
        struct Held {
            std::unique_ptr<image::DeviceBitmap> bitmap;
            Point origin;
        };
        // Declared outside the block so that these pictures outlive the grabber, which is
        // destroyed at the block's end.
        std::vector<Held> held;
        {
            X11ScreenGrabber grabber(screen.connection());
            std::unique_ptr<image::DeviceBitmap> document;
            Point documentOrigin;
            for (const Step& step : steps) {
                // A new bitmap for each grab, filled while the document and the held pictures
                // still have their pixels in use.
                auto next = std::make_unique<image::DeviceBitmap>();
                ASSERT_TRUE(grabber.grab(step.area, *next));
                EXPECT_TRUE(grabber.lastGrabUsedSharedMemory());
                EXPECT_TRUE(screen.showsPattern(*next, { step.area.left, step.area.top }));
                // There is no document in the first round, nor after a step that moved it into
                // held.
                if (document) {
                    EXPECT_TRUE(screen.showsPattern(*document, documentOrigin))
                        << "previous picture overwritten";
                }
                // All earlier pictures are compared after each grab, so an overwritten one is
                // noticed at the step that did it.
                for (const Held& h : held)
                    EXPECT_TRUE(screen.showsPattern(*h.bitmap, h.origin)) << "held picture overwritten";
                // The previous document is destroyed only here, after the new grab, so the grabber
                // could not reuse its memory for this picture.
                document = std::move(next);
                documentOrigin = { step.area.left, step.area.top };
                if (step.afterwards == Step::KeepCopy)
                    held.push_back({ std::make_unique<image::DeviceBitmap>(*document), documentOrigin });
                else if (step.afterwards == Step::KeepItself)
                    held.push_back({ std::move(document), documentOrigin });
            }
        }
        // Three steps keep the picture itself and one keeps a copy.
        ASSERT_EQ(held.size(), 4u);
        for (const Held& h : held)
            EXPECT_TRUE(screen.showsPattern(*h.bitmap, h.origin)) << "picture lost with the grabber";
    }

    TEST(X11ScreenGrabber, FallsBackToPlainRequestsWhenTheServerHasNoSharedMemory)
    {
        // The server starts without the MIT-SHM extension, while the grabber is left to its
        // default way of transfer.
        PatternScreen screen(24, "-extension MIT-SHM");
        X11ScreenGrabber grabber(screen.connection());
        image::DeviceBitmap bitmap;
        ASSERT_TRUE(grabber.grab(Rect { 5, 6, 205, 106 }, bitmap));
        EXPECT_FALSE(grabber.lastGrabUsedSharedMemory());
        EXPECT_TRUE(screen.showsPattern(bitmap, { 5, 6 }));
    }

    TEST(X11ScreenGrabber, SnapshotsThePaletteScreensColourMapScaledToEightBits)
    {
        VirtualDisplay server(screenOf(8));
        X11Connection connection(server.name());
        Display* display = connection.display();
        // Stores a colour with different high and low bytes in a cell of its own; there may be no
        // free cell, so the result is checked before use.
        const auto stored
            = testing::storeColourInFreeCell(display, connection.screen(), 0x1234, 0xabcd, 0x8000);
        ASSERT_TRUE(stored);
        const unsigned long cell = *stored;
        // Fills the window with the number of the cell, so what is on the screen is the index and
        // the colour is found only in the map.
        PatternWindow window(
            display, 0, 0, 64, 64, [cell](int, int) { return static_cast<std::uint32_t>(cell); });

        X11ScreenGrabber grabber(connection);
        image::DeviceBitmap bitmap;
        ASSERT_TRUE(grabber.grab(Rect { 0, 0, 64, 64 }, bitmap));
        ASSERT_EQ(bitmap.colormap.size(), 256u);
        EXPECT_TRUE(bitmap.isPaletteBased());
        EXPECT_EQ(pixelAt(bitmap, 10, 10), cell);
        // Each 16-bit channel is reduced to its high byte: 0x1234 becomes 0x12, 0xabcd becomes
        // 0xab and 0x8000 becomes 0x80.
        EXPECT_EQ(bitmap.colormap[cell], (image::PaletteColor { 0x12, 0xab, 0x80 }));
        EXPECT_EQ(bitmap.colormap[0], (image::PaletteColor { 0, 0, 0 }));
        EXPECT_EQ(bitmap.colormap[1], (image::PaletteColor { 255, 255, 255 }));

        // The snapshot is of the moment of the grab.
        XColor brighter {};
        brighter.pixel = cell;
        brighter.red = 0xffff;
        // Only red is to be changed; green and blue in this structure are 0 and would otherwise be
        // stored too.
        brighter.flags = DoRed;
        // No XSync is needed, since the grabber uses the same connection and the server handles
        // its requests in order.
        XStoreColor(display, DefaultColormap(display, connection.screen()), &brighter);
        ASSERT_TRUE(grabber.grab(Rect { 0, 0, 8, 8 }, bitmap));
        // The pixels still hold the same cell number, so the new red, 0xffff cut to 255, can only
        // come from reading the map again.
        EXPECT_EQ(bitmap.colormap[cell].red, 255);
    }

} // namespace
} // namespace zentak::platform::x11
