// The picture's three forms and the main window's caption across grabs and
// a delete.
#include <gtest/gtest.h>

#include "doc/DocTestSupport.h"

namespace zentak::doc::testing {
namespace {

    // Feeds synthetic screen grabs to a document through DocFixture and checks what the document
    // then holds: the device bitmap, the palette, the DIB, the remembered size and the captions
    // sent to the main window. Grab stores a new device bitmap and calls UpdateImage, which
    // rebuilds the other forms from it and sets the caption; the captions are read back from the
    // fixture's event log. CaptionCase is one row of the table-driven caption test, and its name
    // becomes the test's suffix. The later tests cover a missing bitmap, a second grab, deletion,
    // a new document and command dispatch.
    struct CaptionCase {
        const char* name;
        image::DeviceBitmap bitmap;
        const char* caption;
    };

    class CaptionAfterGrab : public ::testing::TestWithParam<CaptionCase> { };

    TEST_P(CaptionAfterGrab, NamesTheSizeAndTheDepth)
    {
        DocFixture fixture;
        fixture.Grab(GetParam().bitmap);

        // One grab gives exactly one caption. The count is asserted first because back() on an
        // empty vector is undefined.
        ASSERT_EQ(fixture.Titles().size(), 1u);
        EXPECT_EQ(fixture.Titles().back(), GetParam().caption);
        // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
        // comma inside the braces.
        EXPECT_EQ(fixture.doc->m_sizeImage, (CSize { GetParam().bitmap.width, GetParam().bitmap.height }));
    }

    // The caption gives the bits stored for a pixel, not the depth of the screen: a depth of 24
    // arrives as 32-bit pixels and so reads 32bits, while 16 reads 16bits.
    INSTANTIATE_TEST_SUITE_P(Screens, CaptionAfterGrab,
        ::testing::Values(
            CaptionCase { "Monochrome1x1", MonochromeScreenBitmap(1, 1), "Zentak       画像 1X1 1bits" },
            CaptionCase {
                "Depth24At800x600", DirectScreenBitmap(800, 600, 24), "Zentak       画像 800X600 32bits" },
            CaptionCase { "Depth16At1024x768", DirectScreenBitmap(1024, 768, 16),
                "Zentak       画像 1024X768 16bits" }),
        [](const auto& info) { return std::string(info.param.name); });

    TEST(CZentakDocImage, StartsWithoutAPictureAndLeavesTheCaptionAlone)
    {
        DocFixture fixture;
        const CZentakDoc& doc = *fixture.doc;
        // The size before a grab is 1 by 1, not 0 by 0.
        EXPECT_EQ(doc.m_sizeImage, (CSize { 1, 1 }));
        EXPECT_FALSE(doc.m_pBitmap);
        EXPECT_FALSE(doc.m_pPalette);
        EXPECT_FALSE(doc.m_pDib);
        EXPECT_EQ(doc.GetTitle(), "無題");
        EXPECT_TRUE(doc.GetPathName().empty());
        EXPECT_TRUE(fixture.Titles().empty());
    }

    TEST(CZentakDocImage, UpdateWithoutABitmapKeepsSizeAndCaption)
    {
        DocFixture fixture;
        fixture.Grab(DirectScreenBitmap(30, 20, 24));
        // UpdateImage works from m_pBitmap, so taking it away after a good grab shows what an
        // update without a source leaves behind.
        fixture.doc->m_pBitmap.reset();
        fixture.doc->UpdateImage();

        EXPECT_EQ(fixture.Titles().size(), 1u);
        EXPECT_EQ(fixture.doc->m_sizeImage, (CSize { 30, 20 }));
        // The old picture is gone; the new record was made but holds nothing.
        ASSERT_TRUE(fixture.doc->m_pDib);
        EXPECT_FALSE(fixture.doc->m_pDib->m_hBlock);
    }

    TEST(CZentakDocImage, TwoGrabsThenADelete)
    {
        DocFixture fixture;
        CZentakDoc& doc = *fixture.doc;
        fixture.Grab(DirectScreenBitmap(64, 48, 24));
        ASSERT_TRUE(doc.m_pBitmap && doc.m_pPalette && doc.m_pDib);
        EXPECT_TRUE(doc.m_pDib->m_hBlock);
        // A direct-colour grab brings no colour map, so the palette is the default one; the
        // monochrome test below shows the other case.
        EXPECT_TRUE(doc.m_pPalette->isDefault);

        fixture.Grab(DirectScreenBitmap(10, 5, 16));
        ASSERT_TRUE(doc.m_pBitmap && doc.m_pPalette && doc.m_pDib);
        // The DIB must describe the second grab, which differs from the first in width, height and
        // bit count, so a leftover from the first would show here.
        EXPECT_EQ(doc.m_pDib->m_nWidth, 10);
        EXPECT_EQ(doc.m_pDib->m_nHeight, 5);
        EXPECT_EQ(doc.m_pDib->m_nBitCount, 16);
        EXPECT_EQ(fixture.Titles(),
            (std::vector<std::string> { "Zentak       画像 64X48 32bits", "Zentak       画像 10X5 16bits" }));

        doc.SetPathName("/somewhere/shot.bmp");
        doc.DeleteContents();
        EXPECT_FALSE(doc.m_pBitmap);
        EXPECT_FALSE(doc.m_pPalette);
        EXPECT_FALSE(doc.m_pDib);
        // The size, the caption and the saved file's name outlive the picture.
        EXPECT_EQ(doc.m_sizeImage, (CSize { 10, 5 }));
        // Still the two captions of the two grabs: deleting sends no third one.
        EXPECT_EQ(fixture.Titles().size(), 2u);
        EXPECT_EQ(doc.GetPathName(), "/somewhere/shot.bmp");
        EXPECT_EQ(doc.GetTitle(), "shot.bmp");
    }

    TEST(CZentakDocImage, PaletteScreenGivesItsColourMapAsSnapshot)
    {
        DocFixture fixture;
        fixture.Grab(MonochromeScreenBitmap(9, 3));
        ASSERT_TRUE(fixture.doc->m_pPalette);
        EXPECT_FALSE(fixture.doc->m_pPalette->isDefault);
        EXPECT_EQ(fixture.doc->m_pPalette->colors,
            (std::vector<image::PaletteColor> { { 0, 0, 0 }, { 255, 255, 255 } }));
    }

    TEST(CZentakDocImage, NewDocumentForgetsPictureAndPath)
    {
        DocFixture fixture;
        CZentakDoc& doc = *fixture.doc;
        fixture.Grab(DirectScreenBitmap(4, 4, 24));
        doc.SetPathName("/x/y.bmp");
        // Sets the flag so that the check for false below proves OnNewDocument cleared it.
        doc.SetModifiedFlag();

        EXPECT_TRUE(doc.OnNewDocument());
        EXPECT_FALSE(doc.m_pDib);
        EXPECT_FALSE(doc.m_pBitmap);
        EXPECT_TRUE(doc.GetPathName().empty());
        EXPECT_FALSE(doc.IsModified());
    }

    TEST(CZentakDocCommands, SendToPaintRunsTheInstalledHandlerOnly)
    {
        DocFixture fixture;
        CZentakDoc& doc = *fixture.doc;
        EXPECT_FALSE(doc.HandlesCommand(res::ID_SEND_TO_PAINT));
        // Without a handler the command is reported as not handled, rather than swallowed.
        EXPECT_FALSE(doc.OnCmdMsg(res::ID_SEND_TO_PAINT));

        int runs = 0;
        doc.SetCommandHandler(res::ID_SEND_TO_PAINT, [&] { ++runs; });
        EXPECT_TRUE(doc.HandlesCommand(res::ID_SEND_TO_PAINT));
        EXPECT_TRUE(doc.OnCmdMsg(res::ID_SEND_TO_PAINT));
        EXPECT_FALSE(doc.OnCmdMsg(res::ID_SEND_TO_CLIPBOARD)); // the clipboard belongs to the view
        // Counts one run for two dispatched commands: asking HandlesCommand does not run the
        // handler, and neither does another command's id.
        EXPECT_EQ(runs, 1);
    }

} // namespace
} // namespace zentak::doc::testing
