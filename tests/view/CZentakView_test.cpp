/*
 * Runs the view against fakes supplied by the fixture, so tests can set a picture, a colour answer
 * or a palette message and read back what reached the window, the scroll view or the drawing
 * target. Each test gets a fresh fixture, whose constructor has already run the view's initial
 * update. Painting goes through the fake scroll view into a recording target, which keeps the draw
 * calls and palette selections in order for comparison.
 */
#include <gtest/gtest.h>

#include "ViewTestSupport.h"

namespace zentak::view {
namespace {

    using testing::RecordingTarget;
    using testing::ViewFixture;

    class ViewTest : public ::testing::Test, public ViewFixture { };

    TEST_F(ViewTest, InitialUpdateRecordsTheCompactFrameAndStartsGrey)
    {
        EXPECT_EQ(view->m_sizeInitialFrame, (doc::CSize { frame->m_rcFit.width(), frame->m_rcFit.height() }));
        // The fixture's metrics give a caption of 23 and d = 3, so this expects 29 pixels plus the
        // toolbar's natural height.
        EXPECT_EQ(view->m_sizeInitialFrame.cy, 23 + 2 * 3 + toolBar.naturalSize().cy);
        EXPECT_TRUE(view->m_bCompactFrame);
        EXPECT_EQ(view->m_crBack, 0x808080u);
        EXPECT_EQ(scrollView.extentChanges, 0);
    }

    TEST_F(ViewTest, BeforeTheFirstCaptureOnlyTheBackgroundIsPainted)
    {
        RecordingTarget target;
        scrollView.paint(target);
        EXPECT_EQ(scrollView.fills, std::vector<std::uint32_t> { 0x808080 });
        EXPECT_TRUE(target.calls.empty());
    }

    TEST_F(ViewTest, PictureIsDrawnOneToOneAtTheOrigin)
    {
        // The arguments are two corners, so 130 - 30 and 450 - 400 make the 100 x 50 picture
        // expected below.
        view->GrabScreen(30, 400, 130, 450);
        RecordingTarget target;
        scrollView.paint(target);
        ASSERT_EQ(target.calls.size(), 1u);
        const image::Rect whole { 0, 0, 100, 50 };
        EXPECT_EQ(target.calls[0].destination, whole);
        EXPECT_EQ(target.calls[0].source, whole);
        EXPECT_TRUE(target.calls[0].oneToOne);
        EXPECT_EQ(target.calls[0].pictureWidth, 100);
    }

    TEST_F(ViewTest, FitPlacesTheWindowAndCapsTheScrollExtentAtTheScreen)
    {
        struct Case {
            doc::CSize picture;
            platform::Rect window;
            platform::ScreenSize extent;
        };
        // At d = 3 each window is 12 wider than its picture and starts 6 left of the requested x,
        // 100 - 6 = 94. Its height is the picture's plus the initial frame's 150 plus 6, so 200
        // gives 356. The extent follows the picture until the screen limits it: 2000 becomes 1280
        // and 3000 becomes 1024.
        const Case cases[] = {
            { { 300, 200 }, { 94, 50, 94 + 312, 50 + 356 }, { 300, 200 } },
            { { 2000, 200 }, { 94, 50, 94 + 2012, 50 + 356 }, { 1280, 200 } },
            { { 300, 3000 }, { 94, 50, 94 + 312, 50 + 3156 }, { 300, 1024 } },
        };
        view->m_sizeInitialFrame = { 200, 150 };
        for (const Case& c : cases) {
            view->m_sizePicture = c.picture;
            view->FitFrameToPicture(100, 50);
            EXPECT_EQ(window.rect, c.window) << c.picture.cx << "x" << c.picture.cy;
            EXPECT_EQ(scrollView.extent, c.extent) << c.picture.cx << "x" << c.picture.cy;
        }
    }

    TEST_F(ViewTest, ChosenBackgroundColourShowsAtOnceThroughTheCommand)
    {
        colors.answer = 0x00336699;
        const int before = scrollView.invalidations;
        // Dispatching by command id also covers the routing that the fixture attached, not just
        // the handler.
        EXPECT_TRUE(router.dispatch(res::ID_BACK_COLOR));
        EXPECT_EQ(colors.initials, std::vector<std::uint32_t> { 0x808080 });
        EXPECT_EQ(view->m_crBack, 0x00336699u);
        EXPECT_EQ(scrollView.invalidations, before + 1);

        RecordingTarget target;
        scrollView.paint(target);
        EXPECT_EQ(scrollView.fills.back(), 0x00336699u);

        // The next opening starts from the colour now shown.
        colors.answer.reset();
        view->OnBackColor();
        EXPECT_EQ(colors.initials.back(), 0x00336699u);
    }

    TEST_F(ViewTest, CancelledColourChooserChangesNothing)
    {
        const int before = scrollView.invalidations;
        view->OnBackColor();
        EXPECT_EQ(view->m_crBack, 0x808080u);
        EXPECT_EQ(scrollView.invalidations, before);
    }

    TEST_F(ViewTest, PaletteMessageSelectsThePaletteByWhomItNames)
    {
        RecordingTarget target;
        scrollView.target = &target;
        EXPECT_EQ(view->OnRealizePicturePalette(scrollView.id, 0), 0);
        EXPECT_TRUE(target.selections.empty()) << "no picture, no palette";

        // A capture is needed first, because the document's palette compared below comes with the
        // picture.
        view->GrabScreen(0, 300, 50, 350);
        const image::ScreenPalette previous;
        // The target hands this back as the palette being replaced, which lets the test see it put
        // back afterwards.
        target.inUse = &previous;
        EXPECT_EQ(view->OnRealizePicturePalette(0, 0), 0);
        EXPECT_TRUE(target.selections.empty());

        struct Case {
            std::uint64_t wParam;
            bool background;
        };
        // The view's own id expects a foreground selection, a different id a background one. Each
        // round ends with the previous palette selected again, so the second starts from the same
        // state as the first.
        for (const Case c : { Case { scrollView.id, false }, Case { 0x77, true } }) {
            target.selections.clear();
            EXPECT_EQ(view->OnRealizePicturePalette(c.wParam, 0), 0);
            ASSERT_EQ(target.selections.size(), 2u);
            EXPECT_EQ(target.selections[0].first, document->m_pPalette.get());
            EXPECT_EQ(target.selections[0].second, c.background);
            EXPECT_EQ(target.selections[1].first, &previous);
            EXPECT_TRUE(target.selections[1].second);
        }

        // A display without a colour map gives no previous palette: nothing more.
        target.inUse = nullptr;
        target.selections.clear();
        const int realized = target.realizations;
        view->OnRealizePicturePalette(scrollView.id, 0);
        EXPECT_EQ(target.selections.size(), 1u);
        EXPECT_EQ(target.realizations, realized);
    }

} // namespace
} // namespace zentak::view
