/*
 * Drives the view's GrabScreen with screen areas and checks what reaches the document, the frame,
 * the window and the tool bar. The fixture's grabber records the requested areas, and its window
 * and log record moves, restores, style changes and titles, so a test can check the outcome as
 * well as the order of steps. A successful grab replaces the document's picture and fits the
 * window around the place it was taken from. An area without pixels or a failed grab must still
 * bring the window back, with the earlier state kept.
 */
#include <gtest/gtest.h>

#include "ViewTestSupport.h"
#include "image/BlockLock.h"

namespace zentak::view {
namespace {

    using platform::Rect;
    using testing::ViewFixture;

    // The packed DIB's bytes, to compare two grabs.
    std::vector<std::uint8_t> DibBytes(const image::CDibImage& dib)
    {
        // The bytes are copied while the lock is held, so the result stays usable after the block
        // is unlocked and the picture replaced.
        image::BlockLock lock(dib.m_hBlock);
        return std::vector<std::uint8_t>(lock.bytes(), lock.bytes() + lock.size());
    }

    // GoogleTest builds a new object for each test, so the log, the requests and the style count
    // start afresh.
    class GrabScreenTest : public ::testing::Test, public ViewFixture { };

    TEST_F(GrabScreenTest, CornersInEitherOrderGrabTheSamePixels)
    {
        view->GrabScreen(10, 220, 110, 270);
        const std::vector<std::uint8_t> forward = DibBytes(*document->m_pDib);
        view->GrabScreen(110, 270, 10, 220);
        EXPECT_EQ(DibBytes(*document->m_pDib), forward);
        view->GrabScreen(10, 270, 110, 220);
        EXPECT_EQ(DibBytes(*document->m_pDib), forward);
        EXPECT_EQ(document->m_pDib->m_nWidth, 100);
        EXPECT_EQ(document->m_pDib->m_nHeight, 50);
        // The last call passed top 270 and bottom 220; the grabber must still receive them sorted.
        EXPECT_EQ(grabber.requests.back(), (Rect { 10, 220, 110, 270 }));
        EXPECT_EQ(window.title, "Zentak       画像 100X50 32bits");
    }

    TEST_F(GrabScreenTest, PictureFormIsFittedAroundThePictureWhereItWas)
    {
        setPictureToolBarWidth(300);
        // Height the window needs above the picture, read before the grab. The fitted window's top
        // is the picture's top minus this.
        const int h0 = view->m_sizeInitialFrame.cy;
        ASSERT_GT(h0, 0);
        view->GrabScreen(400, 500, 800, 700);

        EXPECT_EQ(toolBar.naturalSize().cx, 300);
        ASSERT_EQ(toolBar.buttons.size(), 8u);
        EXPECT_EQ(toolBar.buttons.front().command, 57604);
        EXPECT_EQ(view->m_sizePicture, (doc::CSize { 400, 200 }));
        // The margin is 6 pixels at the left, right and bottom, so a 400 by 200 picture gives a
        // window 412 wide and h0 + 206 high.
        const Rect fit { 400 - 6, 500 - h0, 400 + 400 + 6, 500 + 200 + 6 };
        EXPECT_EQ(frame->m_rcFit, fit);
        EXPECT_EQ(window.rect, fit);
        // The restore took the fit rectangle, and cleared the pending flag.
        ASSERT_EQ(restoredTo.size(), 1u);
        EXPECT_EQ(restoredTo[0], fit);
        EXPECT_FALSE(frame->m_bFitPending);
        EXPECT_EQ(scrollView.extent, (platform::ScreenSize { 400, 200 }));
        EXPECT_TRUE(window.pictureStyle);
        EXPECT_FALSE(view->m_bCompactFrame);
    }

    TEST_F(GrabScreenTest, NarrowPictureWidensTheWindowToThePictureToolBar)
    {
        setPictureToolBarWidth(300);
        view->GrabScreen(500, 400, 540, 460);
        // The picture is 40 wide, but the view is widened to 297, 3 less than the tool bar's 300.
        // Adding 6 on both sides gives the window's 309, while the DIB keeps its 40 pixels.
        EXPECT_EQ(view->m_sizePicture.cx, 297);
        EXPECT_EQ(window.rect.width(), 309);
        EXPECT_EQ(frame->m_rcFit.width(), 309);
        EXPECT_EQ(document->m_pDib->m_nWidth, 40);
        EXPECT_EQ(scrollView.extent.cx, 297);
    }

    TEST_F(GrabScreenTest, PictureNearTheTopPutsTheWindowOnTheScreensTopEdge)
    {
        view->m_sizeInitialFrame = { 200, 150 };
        // The values lie on both sides of the initial frame height of 150. Top 10 gives max(10,
        // 150) - 150 = 0, while top 151 gives 1; the window's height stays 256 throughout.
        for (int top : { 0, 10, 149, 150, 151 }) {
            view->GrabScreen(100, top, 400, top + 100);
            const int windowTop = std::max(top, 150) - 150;
            EXPECT_EQ(window.rect.top, windowTop) << top;
            EXPECT_EQ(frame->m_rcFit.top, windowTop) << top;
            EXPECT_EQ(window.rect.height(), 150 + 100 + 6) << top;
            // The copy itself is taken from the true top.
            EXPECT_EQ(grabber.requests.back().top, top) << top;
        }
    }

    TEST_F(GrabScreenTest, TwoGrabsChangeTheStyleOnceAndReplaceThePicture)
    {
        view->GrabScreen(0, 300, 320, 500);
        const image::DeviceBitmap* first = document->m_pBitmap.get();
        view->GrabScreen(600, 400, 700, 450);
        EXPECT_NE(document->m_pBitmap.get(), first);
        EXPECT_EQ(document->m_pBitmap->width, 100);
        // The first grab already switched to the picture style, so the second must not switch
        // again.
        EXPECT_EQ(window.styleChanges, 1);
        EXPECT_EQ(restoredTo.size(), 2u);
        EXPECT_EQ(titles().back(), "Zentak       画像 100X50 32bits");
        // The style changes before the restore; the restore before the last move.
        const auto at = [this](const std::string& event) {
            // Index of the event's first occurrence; an event that was not logged gives the log's
            // size and so sorts after all others.
            return std::find(log.begin(), log.end(), event) - log.begin();
        };
        EXPECT_LT(at("picture style"), at("restore"));
        EXPECT_EQ(log.back(), "move");
    }

    TEST_F(GrabScreenTest, FitIsNotLeftPendingWhenTheRestoreMovesNothing)
    {
        // A window that was not minimised makes no position change on restore.
        window.onRestore = nullptr;
        view->GrabScreen(100, 300, 300, 400);
        // With no position change during the restore, the flag must still be cleared by the time
        // GrabScreen returns.
        EXPECT_FALSE(frame->m_bFitPending);
        EXPECT_EQ(window.rect, frame->m_rcFit);
    }

    TEST_F(GrabScreenTest, AreaWithoutPixelsKeepsThePreviousPictureAndBringsTheWindowBack)
    {
        view->GrabScreen(100, 300, 300, 400);
        const image::CDibImage* picture = document->m_pDib.get();
        const Rect fitted = window.rect;
        const std::string title = window.title;
        const std::size_t grabs = grabber.requests.size();

        // No width and no height, no width, no height, wholly above and left of the screen, and
        // starting at x = 1280, the first column past the right edge.
        const Rect empty[] = { { 50, 60, 50, 60 }, { 50, 60, 50, 200 }, { 50, 60, 300, 60 },
            { -300, -200, -100, -100 }, { 1280, 0, 1400, 50 } };
        for (const Rect& area : empty) {
            // Minimised anew for each area, so every pass shows that the window comes back.
            window.minimize();
            view->GrabScreen(area.left, area.top, area.right, area.bottom);
            EXPECT_EQ(document->m_pDib.get(), picture);
            EXPECT_FALSE(window.minimized);
            EXPECT_EQ(window.rect, fitted);
            EXPECT_EQ(window.title, title);
            EXPECT_FALSE(frame->m_bFitPending);
        }
        // None of these areas may even reach the grabber.
        EXPECT_EQ(grabber.requests.size(), grabs);
        EXPECT_EQ(window.styleChanges, 1);
    }

    TEST_F(GrabScreenTest, FailedFirstGrabLeavesTheCompactForm)
    {
        grabber.failGrabs = true;
        window.minimize();
        view->GrabScreen(100, 300, 300, 400);
        EXPECT_FALSE(document->m_pDib);
        EXPECT_FALSE(document->m_pBitmap);
        EXPECT_TRUE(view->m_bCompactFrame);
        // With no picture to show, the style and the title must stay as they were before the grab.
        EXPECT_EQ(window.styleChanges, 0);
        EXPECT_FALSE(window.minimized);
        EXPECT_EQ(window.title, "Zentak");
    }

    TEST_F(GrabScreenTest, AreaPartlyOffTheScreenIsFittedAroundItsOnScreenPart)
    {
        // The screen is 1280 by 1024, so 1280 - 1200 = 80 columns and 1024 - 900 = 124 rows
        // remain.
        view->GrabScreen(1200, 900, 1400, 1100);
        EXPECT_EQ(document->m_pDib->m_nWidth, 80);
        EXPECT_EQ(document->m_pDib->m_nHeight, 124);
        EXPECT_EQ(frame->m_rcFit.left, 1200 - 6);
    }

    TEST_F(GrabScreenTest, FullScreenGrabMakesAWindowLargerThanTheScreen)
    {
        view->GrabScreen(0, 0, 1280, 1024);
        // The margins come on top of the full picture: 1280 + 12 = 1292 wide. The window is not
        // shrunk to the screen, and only its top is held at 0.
        EXPECT_GT(window.rect.width(), 1280);
        EXPECT_GT(window.rect.height(), 1024);
        EXPECT_EQ(window.rect.top, 0);
        EXPECT_EQ(scrollView.extent, (platform::ScreenSize { 1280, 1024 }));
    }

} // namespace
} // namespace zentak::view
