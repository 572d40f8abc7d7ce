/*
 * Renders the scrollable image view offscreen and reads back its pixels and scroll bars. The view
 * paints through a handler, here one that fills a background and draws a picture if it has one.
 * Tests set the scroll extent, let pending events run so that the layout settles, and then grab
 * the viewport or read the bars. Pixels that encode their own coordinates show which part of the
 * picture is in view.
 */
#include "platform/qt/QtImageView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include "image/BlockLock.h"
#include "image/CDibImage.h"

namespace zentak::platform::qt {
namespace {

    // Paints a 4 x 3 block of one colour at the logical origin, as the view's
    // logic paints its picture, and a background of its own colour.
    class SquarePainter final : public ViewPaintHandler {
    public:
        bool OnEraseBkgnd(BackgroundSurface& surface) override
        {
            surface.fillClipBox(background);
            return true;
        }
        void OnDraw(image::DrawingTarget& target) override
        {
            ++draws;
            if (picture)
                picture->Draw(target, { 0, 0, picture->m_nWidth, picture->m_nHeight },
                    { 0, 0, picture->m_nWidth, picture->m_nHeight }, nullptr);
        }

        // Not owned. While it is null, a draw is counted but only the background appears.
        image::CDibImage* picture = nullptr;

        std::uint32_t background = 0x00204080; // blue 0x20, green 0x40, red 0x80
        int draws = 0;
    };

    QApplication& App()
    {
        static int argc = 1;
        static char name[] = "qt_view_tests";
        static char* argv[] = { name, nullptr };
        // Painted offscreen: no display needed, and pixels read back exactly.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Qt reads the platform variable when the application is constructed, so it is set first.
        // The object is made on the first call and not deleted, which keeps it alive for every
        // widget in the tests.
        static QApplication* app = new QApplication(argc, argv);
        return *app;
    }

    // Makes the application before the fixture's widgets.
    struct WithApplication {
        // Base classes are constructed before members, so the application exists by the time the
        // fixture's view is made. Qt aborts when a widget is constructed without one.
        WithApplication() { App(); }
    };

    class QtImageViewTest : public ::testing::Test, private WithApplication {
    protected:
        void SetUp() override
        {
            view.resize(200, 150);
            view.setPaintHandler(&handler);
        }

        // Declared before the view that is given its address, so it is destroyed after it.
        SquarePainter handler;
        QtImageView view;
    };

    TEST_F(QtImageViewTest, BackgroundFillsTheWholeViewWithTheHandlersColour)
    {
        const QImage shot = view.viewport()->grab().toImage();
        ASSERT_FALSE(shot.isNull());
        // The handler's colour has red in its lowest byte while QImage has red above green and
        // blue, so 0x00204080 reads back as 0x804020. (199, 149) is the last pixel of the 200 x
        // 150 view, so nothing may take space at the edges.
        for (const QPoint p : { QPoint(0, 0), QPoint(199, 149), QPoint(100, 70) })
            EXPECT_EQ(shot.pixel(p) & 0xffffff, 0x804020u) << p.x() << "," << p.y();
        EXPECT_GE(handler.draws, 1);
        EXPECT_FALSE(view.horizontalScrollBar()->isVisible());
    }

    TEST_F(QtImageViewTest, ScrollExtentGivesTenthPagesAndTenthLines)
    {
        // The bars' visibility is checked below, and a child widget counts as visible only when
        // its window is shown.
        view.show();
        view.setScrollSizes({ 1000, 600 });
        QApplication::processEvents();
        const QScrollBar* h = view.horizontalScrollBar();
        const QScrollBar* v = view.verticalScrollBar();
        // A page is a tenth of the extent and a line a tenth of a page: 1000 gives 100 and 10, 600
        // gives 60 and 6.
        EXPECT_EQ(h->pageStep(), 100);
        EXPECT_EQ(h->singleStep(), 10);
        EXPECT_EQ(v->pageStep(), 60);
        EXPECT_EQ(v->singleStep(), 6);
        // The largest offset brings the end of the extent to the edge of the viewport, whose size
        // is read after the bars have taken their share.
        EXPECT_EQ(h->maximum(), 1000 - view.viewport()->width());
        EXPECT_EQ(v->maximum(), 600 - view.viewport()->height());

        // An extent that fits the window exactly needs no bar at all.
        view.setScrollSizes({ view.maximumViewportSize().width(), view.maximumViewportSize().height() });
        QApplication::processEvents();
        EXPECT_EQ(h->maximum(), 0);
        EXPECT_EQ(v->maximum(), 0);
        EXPECT_FALSE(h->isVisible());
        EXPECT_FALSE(v->isVisible());

        // An extent smaller than the window scrolls nowhere.
        view.setScrollSizes({ 50, 40 });
        QApplication::processEvents();
        // The range stops at 0 instead of going negative, although 50 is less than the width of
        // the view.
        EXPECT_EQ(h->maximum(), 0);
        EXPECT_EQ(v->maximum(), 0);
    }

    // A 32-bit picture whose pixel at (x, y) is 0x00xxyy00 (x and y below 256).
    image::CDibImage GradientPicture(int width, int height)
    {
        image::CDibImage dib;
        dib.m_hBlock = image::CDibImage::AllocDirect(width, height, 32);
        dib.m_nWidth = width;
        dib.m_nHeight = height;
        dib.m_nBitCount = 32;
        image::BlockLock lock(dib.m_hBlock);
        std::uint8_t* rows = image::CDibImage::PixelData(lock.bytes());
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Rows are stored bottom first, so y = 0 lies in the last one: with a height of
                // 180 it is row 179. At 4 bytes per pixel the rows need no padding.
                std::uint8_t* p = rows + (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
                // The bytes are blue, green and red in that order, so green holds y and red holds
                // x.
                p[0] = 0;
                p[1] = static_cast<std::uint8_t>(y);
                p[2] = static_cast<std::uint8_t>(x);
            }
        return dib;
    }

    TEST_F(QtImageViewTest, PictureStaysAnchoredAtTheTopLeftAndScrollsWithTheBars)
    {
        image::CDibImage picture = GradientPicture(250, 180);
        handler.picture = &picture;
        view.show();
        view.setScrollSizes({ 250, 180 });
        QApplication::processEvents();

        QImage shot = view.viewport()->grab().toImage();
        EXPECT_EQ(shot.pixel(0, 0) & 0xffffff, 0x000000u);
        // x = 17 is 0x11 in red and y = 9 is 0x09 in green.
        EXPECT_EQ(shot.pixel(17, 9) & 0xffffff, 0x110900u);

        // Bar values are pixel offsets. At (30, 20) the corner shows picture pixel (30, 20), or
        // 0x1e1400, and view pixel (17, 9) shows (47, 29), or 0x2f1d00.
        view.horizontalScrollBar()->setValue(30);
        view.verticalScrollBar()->setValue(20);
        QApplication::processEvents();
        shot = view.viewport()->grab().toImage();
        EXPECT_EQ(shot.pixel(0, 0) & 0xffffff, 0x1e1400u);
        EXPECT_EQ(shot.pixel(17, 9) & 0xffffff, 0x2f1d00u);

        // Wider than the picture: the background to the right and below.
        view.horizontalScrollBar()->setValue(0);
        view.verticalScrollBar()->setValue(0);
        view.resize(400, 300);
        QApplication::processEvents();
        shot = view.viewport()->grab().toImage();
        // (249, 179) is the picture's last pixel, 0xf9 and 0xb3. One column further right or one
        // row further down is already background, so the picture is neither stretched nor centred.
        EXPECT_EQ(shot.pixel(249, 179) & 0xffffff, 0xf9b300u);
        EXPECT_EQ(shot.pixel(250, 10) & 0xffffff, 0x804020u);
        EXPECT_EQ(shot.pixel(10, 180) & 0xffffff, 0x804020u);
    }

} // namespace
} // namespace zentak::platform::qt
