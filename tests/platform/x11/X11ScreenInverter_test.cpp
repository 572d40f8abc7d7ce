// GoogleTest comes before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include <X11/Xutil.h>

#include "platform/x11/X11ScreenInverter.h"
#include "platform/x11/X11TestSupport.h"
#include "support/VirtualDisplay.h"

namespace zentak::platform::x11 {
namespace {

    using testing::patternPixel;
    using testing::PatternWindow;
    using testing::VirtualDisplay;
    using PixelSet = std::set<std::pair<int, int>>;

    // Size of the server's screen, of the pattern window and of the area read back, so every
    // compared pixel has a known value.
    constexpr int kWidth = 200;
    constexpr int kHeight = 160;

    // Right and bottom lie one past the last pixel, so { 30, 5, 31, 50 } gives the 45 pixels of
    // column 30, where the left and right edges coincide. A rectangle with no width or height
    // gives an empty set, and so does one with swapped corners, which is why the swapped shape
    // below lists its expected rectangle in sorted order.
    PixelSet perimeterOf(Rect r)
    {
        PixelSet pixels;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (x == r.left || x == r.right - 1 || y == r.top || y == r.bottom - 1)
                    pixels.insert({ x, y });
        return pixels;
    }

    // Clips the expectation to what can be read back. Of { -5, -6, 250, 100 } only the bottom edge
    // survives: row 99, x from 0 to 199.
    PixelSet onScreen(const PixelSet& pixels)
    {
        PixelSet visible;
        for (const auto& p : pixels)
            if (p.first >= 0 && p.first < kWidth && p.second >= 0 && p.second < kHeight)
                visible.insert(p);
        return visible;
    }

    // The test calls draw twice per shape, so it must make the same drawing each time.
    struct Shape {
        const char* name;
        std::function<void(ScreenInverter&)> draw;
        PixelSet inverted;
    };

    std::vector<Shape> shapes()
    {
        // The returned closures capture the rectangle or the points by value, because they run
        // after these parameters are gone.
        const auto outline = [](Rect r) { return [r](ScreenInverter& s) { s.invertRectangleOutline(r); }; };
        const auto polyline
            = [](std::vector<Point> p) { return [p](ScreenInverter& s) { s.invertPolyline(p); }; };
        // A polyline leaves out its last point, so a closed one flips its starting corner once; a
        // second flip would undo the first. Its points are inclusive, so the far corner (120, 80)
        // becomes right 121 and bottom 81 in perimeterOf.
        return {
            { "outline", outline({ 10, 20, 110, 70 }), perimeterOf({ 10, 20, 110, 70 }) },
            { "outline with swapped corners", outline({ 110, 70, 10, 20 }),
                perimeterOf({ 10, 20, 110, 70 }) },
            { "outline one pixel wide", outline({ 30, 5, 31, 50 }), perimeterOf({ 30, 5, 31, 50 }) },
            { "outline two pixels high", outline({ 30, 5, 60, 7 }), perimeterOf({ 30, 5, 60, 7 }) },
            { "outline of a single pixel", outline({ 7, 8, 8, 9 }), { { 7, 8 } } },
            { "empty outline", outline({ 40, 40, 40, 90 }), {} },
            { "outline past the screen edges", outline({ -5, -6, 250, 100 }),
                onScreen(perimeterOf({ -5, -6, 250, 100 })) },
            // The window frame: a closed polyline just outside the area (L, T, R, B).
            { "closed frame polyline",
                polyline({ { 19, 29 }, { 120, 29 }, { 120, 80 }, { 19, 80 }, { 19, 29 } }),
                perimeterOf({ 19, 29, 121, 81 }) },
            { "frame polyline past the screen",
                polyline({ { -1, -1 }, { 200, -1 }, { 200, 160 }, { -1, 160 }, { -1, -1 } }), {} },
            { "open polyline leaves out its last point", polyline({ { 5, 100 }, { 9, 100 }, { 9, 97 } }),
                { { 5, 100 }, { 6, 100 }, { 7, 100 }, { 8, 100 }, { 9, 100 }, { 9, 99 }, { 9, 98 } } },
            { "diagonal", polyline({ { 50, 100 }, { 54, 104 } }),
                { { 50, 100 }, { 51, 101 }, { 52, 102 }, { 53, 103 } } },
        };
    }

    class InvertAtDepth : public ::testing::TestWithParam<int> { };

    // Another program's window fills the screen with a pattern; each shape must
    // invert exactly its own pixels over it and the second drawing must restore
    // every pixel.
    TEST_P(InvertAtDepth, InvertsExactlyTheShapesPixelsAndRestoresThemOnTheSecondDrawing)
    {
        const int depth = GetParam();
        VirtualDisplay::Options options;
        options.width = kWidth;
        options.height = kHeight;
        options.depth = depth;
        options.windowManager = false;
        // Declared before the connections and the window, so it is destroyed last and the server
        // outlives its clients.
        VirtualDisplay server(options);
        X11Connection otherProgram(server.name());
        PatternWindow window(otherProgram.display(), 0, 0, kWidth, kHeight,
            [depth](int x, int y) { return patternPixel(x, y, depth); });
        X11Connection connection(server.name());
        X11ScreenInverter inverter(connection);

        // Grabbing the root window also picks up the pattern window on top of it. An empty set
        // means the untouched pattern is expected everywhere.
        const auto compareScreen = [&](const PixelSet& inverted) -> ::testing::AssertionResult {
            XImage* image = XGetImage(otherProgram.display(), DefaultRootWindow(otherProgram.display()), 0, 0,
                kWidth, kHeight, AllPlanes, ZPixmap);
            int wrong = 0;
            std::string first;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    std::uint32_t expected = patternPixel(x, y, depth);
                    // Inversion flips every bit within the depth: at depth 8, 0x3A becomes 0xC5.
                    // The mask drops the higher bits that ~ sets in the 32-bit value.
                    if (inverted.count({ x, y }))
                        expected = ~expected & testing::depthMask(depth);
                    // The increment runs only on a mismatch, so wrong counts the bad pixels and
                    // first keeps the earliest in row order.
                    if (static_cast<std::uint32_t>(XGetPixel(image, x, y)) != expected && wrong++ == 0)
                        first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
                }
            XDestroyImage(image);
            if (wrong == 0)
                return ::testing::AssertionSuccess();
            return ::testing::AssertionFailure() << wrong << " pixels wrong, first at " << first;
        };

        for (const Shape& shape : shapes()) {
            SCOPED_TRACE(shape.name);
            shape.draw(inverter);
            // The comparison reads through another connection, so the drawing must have reached
            // the server before it.
            inverter.flush();
            EXPECT_TRUE(compareScreen(shape.inverted));
            shape.draw(inverter);
            inverter.flush();
            // Besides proving the restore, this confirms that the next shape starts from the plain
            // pattern.
            EXPECT_TRUE(compareScreen({}));
        }
    }

    INSTANTIATE_TEST_SUITE_P(PaletteAndDirectColour, InvertAtDepth, ::testing::Values(8, 16, 24),
        [](const ::testing::TestParamInfo<int>& info) { return "Depth" + std::to_string(info.param); });

} // namespace
} // namespace zentak::platform::x11
