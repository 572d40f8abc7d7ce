/*
 * Looks up the program's resources by identifier and compares them with literal values: toolbar
 * sets, images, cursors, strings, error texts and the main menu. Toolbar, cursor and menu lookups
 * must also come back empty for a number that has no such resource. The button images, the icon
 * and the cursors are all XPM data, so they share one helper that checks their form.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "res/Images.h"
#include "res/Menus.h"
#include "res/Strings.h"
#include "res/ToolBars.h"

namespace zentak::res {
namespace {

    // Checks an XPM image: 32 x 32, one character per pixel, every pixel one
    // of the declared colours, at most sixteen colours besides transparency.
    void ExpectValidButtonImage(XpmData xpm, const std::string& what)
    {
        // ASSERT leaves only this helper, not the calling test, so the test goes on with its next
        // image.
        ASSERT_NE(xpm, nullptr) << what;
        int width = 0, height = 0, colours = 0, perPixel = 0;
        // The header gives width, height, number of colours and characters per pixel. The loops
        // below index by these numbers, so all four must be read before going on.
        ASSERT_EQ(std::sscanf(xpm[0], "%d %d %d %d", &width, &height, &colours, &perPixel), 4) << what;
        EXPECT_EQ(width, 32) << what;
        EXPECT_EQ(height, 32) << what;
        EXPECT_EQ(perPixel, 1) << what;
        std::set<char> declared;
        int opaque = 0;
        // Colour lines follow the header at indices 1 to colours, and the first character of each
        // is the key used in the rows. A line with None is the transparent colour and does not
        // count towards the sixteen.
        for (int i = 1; i <= colours; ++i) {
            declared.insert(xpm[i][0]);
            if (!std::strstr(xpm[i], "None"))
                ++opaque;
        }
        EXPECT_LE(opaque, 16) << what;
        for (int y = 0; y < height; ++y) {
            // Pixel rows come after the header and the colour lines: with 3 colours, row 0 is
            // xpm[4].
            const char* row = xpm[1 + colours + y];
            // The length has to be right before the loop reads row[x] up to width.
            ASSERT_EQ(std::strlen(row), static_cast<std::size_t>(width)) << what << " row " << y;
            for (int x = 0; x < width; ++x)
                ASSERT_TRUE(declared.count(row[x])) << what << " at " << x << "," << y;
        }
    }

    TEST(ResourcesTest, ToolbarSetsHaveTheirButtonsWithImagesAndToolTips)
    {
        const auto capture = LoadToolBar(IDR_CAPTURE_TOOLBAR);
        const auto picture = LoadToolBar(IDR_PICTURE_TOOLBAR);
        // Both results are dereferenced below, so an empty one has to end the test here.
        ASSERT_TRUE(capture && picture);
        EXPECT_EQ(capture->buttons,
            (std::vector<CommandId> {
                ID_CAPTURE_RECT, ID_CAPTURE_WINDOW, ID_CAPTURE_TIMER, ID_SEPARATOR, ID_APP_ABOUT }));
        EXPECT_EQ(picture->buttons,
            (std::vector<CommandId> { ID_FILE_SAVE_AS, ID_SEND_TO_CLIPBOARD, ID_SEND_TO_PAINT, ID_FILE_PRINT,
                ID_FILE_PRINT_PREVIEW, ID_APP_ABOUT, ID_SEPARATOR, ID_DELETE_FILE }));
        EXPECT_FALSE(LoadToolBar(131));
        for (const auto& set : { *capture, *picture }) {
            EXPECT_EQ(set.buttonWidth, 32);
            EXPECT_EQ(set.buttonHeight, 32);
            for (CommandId command : set.buttons) {
                // Image and tooltip are required only of real commands, not of the gap between
                // buttons.
                if (command == ID_SEPARATOR)
                    continue;
                ExpectValidButtonImage(ButtonImage(command), std::to_string(ToNumber(command)));
                EXPECT_FALSE(ToolTipOf(command).empty()) << ToNumber(command);
            }
        }
        ExpectValidButtonImage(MainIcon(), "icon");
        EXPECT_EQ(ToolTipOf(ID_FILE_PRINT_PREVIEW), "印刷ﾌﾟﾚﾋﾞｭｰ");
    }

    TEST(ResourcesTest, CursorsAreOwnImagesWithTheirHotSpots)
    {
        for (const auto& [id, hotX, hotY] :
            { std::tuple { IDC_RECT_CURSOR, 10, 10 }, std::tuple { IDC_WINDOW_CURSOR, 15, 15 } }) {
            const std::optional<CursorImage> cursor = LoadCursorImage(id);
            ASSERT_TRUE(cursor.has_value());
            EXPECT_EQ(cursor->hotX, hotX);
            EXPECT_EQ(cursor->hotY, hotY);
            ExpectValidButtonImage(cursor->xpm, "cursor " + std::to_string(id));
        }
        // The rectangle cursor is a cross-hair of inverting lines through its
        // hot spot, with a gap at the hot spot's neighbours.
        const CursorImage rect = *LoadCursorImage(IDC_RECT_CURSOR);
        EXPECT_EQ(rect.pixel(10, 0), CursorPixel::Invert);
        EXPECT_EQ(rect.pixel(0, 10), CursorPixel::Invert);
        EXPECT_EQ(rect.pixel(10, 10), CursorPixel::Invert);
        EXPECT_EQ(rect.pixel(11, 10), CursorPixel::Transparent);
        // This point lies outside the 32 by 32 image and must read as transparent, so a caller can
        // ask for it without clipping first.
        EXPECT_EQ(rect.pixel(40, 40), CursorPixel::Transparent);
        EXPECT_FALSE(LoadCursorImage(148));
    }

    TEST(ResourcesTest, DocumentStringFields)
    {
        const char* fields[]
            = { "Zentak", "無題", "", "白黒 ﾋﾞｯﾄﾏｯﾌﾟ", ".bmp", "Zentak.Document", "Zentak Document" };
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(DocumentStringField(i), fields[i]) << i;
        // Index 7 is one past the last field and gives an empty string. Field 2 is empty too, so
        // an empty result does not by itself mark the end.
        EXPECT_EQ(DocumentStringField(7), "");
        EXPECT_EQ(LoadString(IDS_APP_TITLE), "Zentak");
    }

    TEST(ResourcesTest, FileErrorTextsCarryThePath)
    {
        EXPECT_EQ(FileErrorText(FileErrorCause::FileNotFound, "/tmp/a.bmp"), "/tmp/a.bmp が見つかりません。");
        EXPECT_EQ(FileErrorText(FileErrorCause::AccessDenied, "x"), "x へのｱｸｾｽは拒否されました。");
        // This text has no place for the path, so the "x" passed in does not appear.
        EXPECT_EQ(FileErrorText(FileErrorCause::NoError, "x"), "ｴﾗｰはありません。");
        EXPECT_EQ(FileErrorText(FileErrorCause::EndOfFile, "x"), "x のﾌｧｲﾙの終わりです。");
    }

    TEST(ResourcesTest, MainMenuIsAFreshCopyEachTime)
    {
        auto first = LoadMenu(IDR_MAINFRAME_MENU);
        // The && keeps popups from being read when there is no menu, and the size makes index 0
        // valid below.
        ASSERT_TRUE(first && first->popups.size() == 1);
        EXPECT_EQ(first->popups[0].title, "_ﾎﾟｯﾌﾟｱｯﾌﾟ1_");
        // Unchecking the item in the first copy would show up in the second if both loads handed
        // out the same menu.
        first->popups[0].items[2].checkState = MF_UNCHECKED;
        const auto second = LoadMenu(IDR_MAINFRAME_MENU);
        EXPECT_EQ(second->popups[0].items[2].checkState, MF_CHECKED);
        EXPECT_FALSE(LoadMenu(129));
    }

} // namespace
} // namespace zentak::res
