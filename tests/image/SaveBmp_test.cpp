// Writing BMP files at every depth and bitmap kind, read back by Pillow.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/resource.h>

#include "image/BmpDecoder.h"
#include "image/CDibImage.h"
#include "image/CFile.h"
#include "image/ChannelScaling.h"
#include "image/TestBlockAllocator.h"
#include "image/TestPictures.h"

namespace zentak::image {
namespace {

    using testing::BytesOf;
    using testing::DecodeWithPillow;
    using testing::DirectBitmap;
    using testing::IndexedBitmap;
    using testing::TestBlockAllocator;
    using testing::XrgbBitmap;

    constexpr ByteOrder kLsb = ByteOrder::LsbFirst;

    // Gives each test a new temporary directory, so files of the same name in different tests
    // can't meet, and removes it with all its contents afterwards.
    class SaveBmpTest : public ::testing::Test {
    protected:
        void SetUp() override
        {
            // mkdtemp writes the chosen name over the six X characters, so this has to be a
            // writable array and not a pointer to a literal.
            char pattern[] = "/tmp/zentak-savebmp-XXXXXX";
            ASSERT_NE(::mkdtemp(pattern), nullptr);
            m_dir = pattern;
        }
        void TearDown() override { std::filesystem::remove_all(m_dir); }

        std::string PathFor(const std::string& name) const { return (m_dir / name).string(); }

        std::vector<std::uint8_t> FileBytes(const std::string& path) const
        {
            std::ifstream in(path, std::ios::binary);
            // The stream buffer iterator reads raw bytes; an ordinary istream_iterator would skip
            // those that look like white space. A file that can't be opened gives an empty vector.
            return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
        }

        // Saves `image` at `kind` into a new file and returns its path.
        std::string Save(const CDibImage& image, const DeviceBitmap& bitmap, const ScreenPalette& palette,
            BitmapKind kind, const std::string& name)
        {
            const std::string path = PathFor(name);
            // The file is closed before the path is returned, because the callers open it again by
            // name. A failed save is recorded without stopping, so the path comes back in any
            // case.
            CFile file(path, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive);
            EXPECT_TRUE(image.SaveBmp(file, bitmap, palette, kind));
            file.Close();
            return path;
        }

        std::filesystem::path m_dir;
    };

    // A 5-5-5 channel as Pillow spreads it over 8 bits.
    std::uint32_t PillowFrom5(std::uint32_t v5) { return v5 * 255 / 31; }

    // 0x00RRGGBB saved at 16 bits and read back by Pillow.
    std::uint32_t Through16Bits(std::uint32_t xrgb)
    {
        // Goes down to 5 bits a channel with the program's own XrgbTo555 and back up with Pillow's
        // formula. A channel value of 16 is read back as 16 * 255 / 31 = 131, so the expected
        // pixels are not the original ones.
        const std::uint32_t p = XrgbTo555(xrgb);
        return (PillowFrom5((p >> 10) & 31) << 16) | (PillowFrom5((p >> 5) & 31) << 8) | PillowFrom5(p & 31);
    }

    // One row of the table below: a screen, the kind to save it as, and the depth and pixels that
    // the finished file must have.
    struct KindCase {
        const char* name;
        DeviceBitmap bitmap;
        BitmapKind kind;
        std::uint16_t depth;
        std::vector<std::uint32_t> pixels; // what Pillow must read, top row first
    };

    // Builds the screens first, from true colour down to 1 bit, each together with the pixels
    // expected from it, and then pairs them with the kinds. The expected pixels are worked out
    // from the source values, not from the code that saves, apart from the shared helpers for
    // 5-bit channels.
    std::vector<KindCase> KindCases()
    {
        // 5 x 3: odd widths give every depth its row padding.
        const std::vector<std::uint32_t> colours
            = { 0x000000, 0xffffff, 0xff0000, 0x00ff00, 0x0000ff, 0x123456, 0x808080, 0xfe0102, 0x7f7f7f,
                  0x0a0b0c, 0xabcdef, 0x010101, 0xfefefe, 0x404040, 0xc0c0c0 };
        std::vector<std::uint32_t> colours16;
        for (std::uint32_t c : colours)
            colours16.push_back(Through16Bits(c));
        // Black and white only: what colour reduction makes of it does not depend on its algorithm.
        const std::vector<std::uint32_t> blackWhite = { 0, 0xffffff, 0xffffff, 0, 0, 0xffffff, 0, 0, 0xffffff,
            0xffffff, 0, 0xffffff, 0, 0xffffff, 0 };
        const DeviceBitmap screen24 = XrgbBitmap(5, 3, colours, 0xff);
        const DeviceBitmap screen24bw = XrgbBitmap(5, 3, blackWhite);
        const DeviceBitmap screen24in24 = DirectBitmap(5, 3, 24, 24, 0xff0000, 0xff00, 0xff, kLsb, colours);

        // A 5-6-5 screen: the picture is 5-5-5 with green rounded to 5 bits.
        std::vector<std::uint32_t> units565, pillow565, spread565;
        for (std::uint32_t i = 0; i < 15; ++i) {
            // Green steps by 9 and wraps past 63, so 7 * 9 = 63 is followed by 72 & 63 = 8. Red
            // runs from 0 to 28 in steps of 2, blue from 31 down to 17.
            const std::uint32_t r = (i * 2) & 31, g = (i * 9) & 63, b = 31 - i;
            units565.push_back((r << 11) | (g << 5) | b);
            // Adding 31, half of 63 rounded down, makes the division round to the nearest value:
            // green 36 gives 1147 / 63 = 18, where plain division would give 17. The ends stay
            // fixed, 0 at 0 and 63 at 31.
            const std::uint32_t g5 = (g * 31 + 31) / 63;
            // Two expectations are needed for the same 5-bit values. In a 16-bit file they are
            // stored as they are and Pillow spreads them on reading.
            pillow565.push_back((PillowFrom5(r) << 16) | (PillowFrom5(g5) << 8) | PillowFrom5(b));
            // In a 24-bit file the program has already spread them itself with ExpandFrom5Bits
            // before writing, and Pillow only reads the bytes.
            spread565.push_back((ExpandFrom5Bits(r) << 16) | (ExpandFrom5Bits(g5) << 8) | ExpandFrom5Bits(b));
        }
        const DeviceBitmap screen16 = DirectBitmap(5, 3, 16, 16, 0xf800, 0x07e0, 0x001f, kLsb, units565);

        // A palette screen: its colours are used as they are at 8 and 4 bits;
        // at 1 bit the dark ones become black and the light ones white.
        const std::vector<PaletteColor> colormap
            = { { 0, 0, 0 }, { 255, 255, 255 }, { 10, 20, 30 }, { 240, 230, 220 }, { 200, 100, 50 } };
        const std::vector<std::uint8_t> indices = { 0, 1, 2, 3, 4, 4, 3, 2, 1, 0, 2, 2, 3, 3, 4 };
        std::vector<std::uint32_t> paletteRgb, palette16;
        // Index 4, the middle tone 200, 100, 50, is left out here, so each pixel is clearly near
        // black or near white.
        std::vector<std::uint8_t> twoTone = { 0, 1, 2, 3, 0, 1, 3, 2, 1, 0, 2, 2, 3, 3, 1 };
        std::vector<std::uint32_t> twoToneBw;
        for (std::uint8_t i : indices) {
            const PaletteColor c = colormap[i];
            paletteRgb.push_back((std::uint32_t { c.red } << 16) | (std::uint32_t { c.green } << 8) | c.blue);
            // A palette colour saved at 16 bits loses precision just as a true-colour pixel does,
            // so it takes the same way through 5 bits.
            palette16.push_back(Through16Bits(paletteRgb.back()));
        }
        // Entries 0 and 2 are the dark ones, 1 and 3 the light ones.
        for (std::uint8_t i : twoTone)
            twoToneBw.push_back(i == 0 || i == 2 ? 0 : 0xffffff);
        const DeviceBitmap screen8 = IndexedBitmap(5, 3, 8, 8, kLsb, indices, colormap);
        const DeviceBitmap screen8TwoTone = IndexedBitmap(5, 3, 8, 8, kLsb, twoTone, colormap);

        std::vector<PaletteColor> sixteen;
        // Red climbs from 0 to 255 in steps of 17 while green falls from 255 to 15 in steps of 16,
        // so all sixteen entries differ and a wrong index shows as a wrong colour.
        for (std::uint8_t i = 0; i < 16; ++i)
            sixteen.push_back(
                { static_cast<std::uint8_t>(i * 17), static_cast<std::uint8_t>(255 - i * 16), 7 });
        std::vector<std::uint8_t> indices4;
        std::vector<std::uint32_t> rgb4;
        for (std::uint8_t i = 0; i < 15; ++i) {
            // As 7 and 16 share no factor, the 15 pixels use 15 different entries: 0, 7, 14, 5 and
            // so on. Only entry 9 doesn't occur.
            indices4.push_back(static_cast<std::uint8_t>((i * 7) % 16));
            const PaletteColor c = sixteen[indices4.back()];
            rgb4.push_back((std::uint32_t { c.red } << 16) | (std::uint32_t { c.green } << 8) | c.blue);
        }
        const DeviceBitmap screen4 = IndexedBitmap(5, 3, 4, 4, kLsb, indices4, sixteen);
        std::vector<std::uint8_t> bits1;
        std::vector<std::uint32_t> rgb1;
        for (std::uint32_t v : blackWhite) {
            bits1.push_back(v ? 1 : 0);
            rgb1.push_back(v);
        }
        const DeviceBitmap screen1bw
            = IndexedBitmap(5, 3, 1, 1, kLsb, bits1, { { 0, 0, 0 }, { 255, 255, 255 } });

        // Kind 9 has no meaning of its own and must behave like the own depth. The true-colour
        // screen keeps 32 bits for each pixel, so its own depth is 32 and the 24-bit kind is a
        // real conversion. Reductions to fewer colours use pictures whose colours fit the smaller
        // table or are plainly dark or light.
        return {
            { "24-bit screen, own depth", screen24, kBitmapKindOwnDepth, 32, colours },
            { "24-bit screen, all files", screen24, kBitmapKindAllFiles, 32, colours },
            { "24-bit screen, unknown kind", screen24, 9, 32, colours },
            { "24-bit screen, 24-bit kind", screen24, kBitmapKind24Bit, 24, colours },
            { "24-bit screen, 16-bit kind", screen24, kBitmapKind16Bit, 16, colours16 },
            { "24-bit screen, 256 colours", screen24bw, kBitmapKind256Colors, 8, blackWhite },
            { "24-bit screen, 16 colours", screen24bw, kBitmapKind16Colors, 4, blackWhite },
            { "24-bit screen, monochrome", screen24bw, kBitmapKindMonochrome, 1, blackWhite },
            { "24-bit pixels, 24-bit kind", screen24in24, kBitmapKind24Bit, 24, colours },
            { "24-bit pixels, 16-bit kind", screen24in24, kBitmapKind16Bit, 16, colours16 },
            { "16-bit screen, own depth", screen16, kBitmapKindOwnDepth, 16, pillow565 },
            { "16-bit screen, 16-bit kind", screen16, kBitmapKind16Bit, 16, pillow565 },
            { "16-bit screen, 24-bit kind", screen16, kBitmapKind24Bit, 24, spread565 },
            { "8-bit screen, own depth", screen8, kBitmapKindOwnDepth, 8, paletteRgb },
            { "8-bit screen, 256 colours", screen8, kBitmapKind256Colors, 8, paletteRgb },
            { "8-bit screen, 16 colours", screen8, kBitmapKind16Colors, 4, paletteRgb },
            { "8-bit screen, monochrome", screen8TwoTone, kBitmapKindMonochrome, 1, twoToneBw },
            { "8-bit screen, 16-bit kind", screen8, kBitmapKind16Bit, 16, palette16 },
            { "8-bit screen, 24-bit kind", screen8, kBitmapKind24Bit, 24, paletteRgb },
            { "4-bit screen, own depth", screen4, kBitmapKindOwnDepth, 4, rgb4 },
            { "4-bit screen, 256 colours", screen4, kBitmapKind256Colors, 8, rgb4 },
            { "4-bit screen, 24-bit kind", screen4, kBitmapKind24Bit, 24, rgb4 },
            { "1-bit screen, own depth", screen1bw, kBitmapKindOwnDepth, 1, rgb1 },
            { "1-bit screen, 16 colours", screen1bw, kBitmapKind16Colors, 4, rgb1 },
            { "1-bit screen, 24-bit kind", screen1bw, kBitmapKind24Bit, 24, rgb1 },
        };
    }

    TEST_F(SaveBmpTest, EveryKindOnEveryScreenIsReadBackByPillow)
    {
        int n = 0;
        for (const KindCase& c : KindCases()) {
            SCOPED_TRACE(c.name);
            // A new allocator for each case lets the count of live blocks start at zero. It is
            // declared before the image, so it is destroyed after the image has given its block
            // back.
            TestBlockAllocator heap;
            CDibImage image;
            ScreenPalette palette;
            ASSERT_TRUE(image.LoadFromBitmap(c.bitmap, palette));
            // Taken before the save, to show afterwards that the conversion worked on a copy.
            const auto pictureBefore = BytesOf(image.m_hBlock);
            const std::string path
                = Save(image, c.bitmap, palette, c.kind, "kind" + std::to_string(n++) + ".bmp");

            const auto decoded = DecodeWithPillow(path);
            ASSERT_TRUE(decoded.ok) << decoded.error;
            // Only depths up to 8 have a colour table, always at its full length: 8 bytes at 1
            // bit, 64 at 4 bits, 1024 at 8 bits.
            const std::uint32_t tableBytes = c.depth <= 8 ? 4u << c.depth : 0;
            // Five pixels at 24 bits are 15 bytes, padded to 16; at 1 bit they fit into a single
            // 4-byte unit.
            const std::uint32_t stride = (5 * c.depth + 31) / 32 * 4;
            // These are the letters B and M read as one little-endian 16-bit number.
            EXPECT_EQ(decoded.type, 0x4d42u);
            EXPECT_EQ(decoded.bitCount, c.depth);
            EXPECT_EQ(decoded.offBits, 14 + 40 + tableBytes);
            EXPECT_EQ(decoded.fileSizeField, 14 + 40 + tableBytes + stride * 3);
            // The size in the header must match the real length, so nothing follows the last row.
            EXPECT_EQ(decoded.fileLength, decoded.fileSizeField);
            EXPECT_EQ(decoded.headerSize, 40u);
            EXPECT_EQ(decoded.format, "BMP");
            EXPECT_EQ(decoded.width, 5);
            EXPECT_EQ(decoded.height, 3);
            EXPECT_EQ(decoded.pixels, c.pixels);

            EXPECT_EQ(BytesOf(image.m_hBlock), pictureBefore) << "the picture itself is not changed";
            // The one block still alive is the picture held by the image.
            EXPECT_EQ(heap.live(), 1) << "no converted copy outlives the call";
            EXPECT_FALSE(image.m_hBlock.IsLocked());
        }
    }

    TEST_F(SaveBmpTest, OffsetsAndSizesOfA640x480PictureAtEveryDepth)
    {
        // The values are written out as numbers instead of being computed, so an error in a size
        // formula can't hide in the test as well. At 4 bits a row is 320 bytes: 480 * 320 =
        // 153600, plus 14 + 40 + 64 = 118 before the pixels, makes 153718.
        struct Case {
            BitmapKind kind;
            std::uint16_t depth;
            std::uint32_t offBits;
            std::uint32_t fileSize;
        };
        const DeviceBitmap bitmap = XrgbBitmap(640, 480, std::vector<std::uint32_t>(640 * 480, 0));
        CDibImage image;
        ScreenPalette palette;
        ASSERT_TRUE(image.LoadFromBitmap(bitmap, palette));
        for (const Case& c :
            { Case { 1, 1, 62, 38462 }, Case { 2, 4, 118, 153718 }, Case { 3, 8, 1078, 308278 },
                Case { 4, 16, 54, 614454 }, Case { 5, 24, 54, 921654 }, Case { 0, 32, 54, 1228854 } }) {
            const std::string path = Save(image, bitmap, palette, c.kind, "big.bmp");
            const auto bytes = FileBytes(path);
            ASSERT_EQ(bytes.size(), c.fileSize) << c.depth;
            // In the file, offset 2 holds the file size and 10 the start of the pixels. The bit
            // count at 28 is offset 14 of the info header, which follows the 14-byte file header.
            EXPECT_EQ(testing::Le32(bytes, 2), c.fileSize);
            EXPECT_EQ(testing::Le32(bytes, 10), c.offBits);
            EXPECT_EQ(testing::Le16(bytes, 28), c.depth);
        }
    }

    TEST_F(SaveBmpTest, SameDepthWritesThePicturesOwnBlockUnchanged)
    {
        const DeviceBitmap bitmap = DirectBitmap(1, 1, 24, 24, 0xff0000, 0xff00, 0xff, kLsb, { 0x102030 });
        CDibImage image;
        ScreenPalette palette;
        ASSERT_TRUE(image.LoadFromBitmap(bitmap, palette));
        // Created only after the load, so that it counts the allocations of the save alone.
        TestBlockAllocator heap;
        const std::string path = Save(image, bitmap, palette, kBitmapKind24Bit, "one.bmp");
        EXPECT_EQ(heap.allocations(), 0) << "no copy is made";
        const auto bytes = FileBytes(path);
        // That is 14 + 40 bytes of headers and one pixel of 3 bytes padded to 4.
        ASSERT_EQ(bytes.size(), 58u);
        EXPECT_EQ(testing::Le32(bytes, 2), 58u);
        EXPECT_EQ(testing::Le32(bytes, 10), 54u);
        // Past the file header the file is the block byte for byte: 40 bytes of header and 4 of
        // pixels.
        EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 14, bytes.end()), BytesOf(image.m_hBlock, 44));
    }

    TEST_F(SaveBmpTest, NothingToWriteOrNoCopyGivesFalseAndWritesNothing)
    {
        const DeviceBitmap bitmap = XrgbBitmap(2, 2, { 0, 0xffffff, 0xffffff, 0 });
        const ScreenPalette palette;
        // All the failing saves in this test share this one file, so its length at the end shows
        // whether any of them wrote something, even just a file header.
        CFile file(PathFor("none.bmp"), CFile::modeCreate | CFile::modeWrite);
        // An image that was never loaded has no picture to save.
        CDibImage empty;
        EXPECT_FALSE(empty.SaveBmp(file, bitmap, palette, kBitmapKind24Bit));

        CDibImage image;
        ScreenPalette captured;
        ASSERT_TRUE(image.LoadFromBitmap(bitmap, captured));
        // Every allocation a save makes: the clone, then the converted copy (and
        // on the reduction road its true-colour rows, unless the screen's serve).
        for (BitmapKind kind : { kBitmapKindMonochrome, kBitmapKind16Bit, kBitmapKindOwnDepth }) {
            // The own-depth kind is in the list too: here it also needs both allocations, unlike a
            // save at a kind whose depth the picture already has.
            for (int failing = 1; failing <= 2; ++failing) {
                TestBlockAllocator heap;
                heap.FailAllocation(failing);
                EXPECT_FALSE(image.SaveBmp(file, bitmap, captured, kind))
                    << kind << ", allocation " << failing;
                EXPECT_EQ(heap.live(), 0);
            }
        }
        // A screen whose pixels need converting before reduction needs one allocation more.
        const DeviceBitmap screen16 = DirectBitmap(2, 1, 16, 16, 0xf800, 0x07e0, 0x001f, kLsb, { 0, 0xffff });
        CDibImage image16;
        ASSERT_TRUE(image16.LoadFromBitmap(screen16, captured));
        TestBlockAllocator heap;
        // The first two allocations succeed, so two blocks have to be released when the third one
        // fails.
        heap.FailAllocation(3);
        EXPECT_FALSE(image16.SaveBmp(file, screen16, captured, kBitmapKindMonochrome));
        EXPECT_EQ(heap.live(), 0);
        // Closing comes first, so that anything the file object might still hold would count in
        // the size.
        file.Close();
        EXPECT_EQ(std::filesystem::file_size(PathFor("none.bmp")), 0u);
    }

    TEST_F(SaveBmpTest, AFullDiskRaisesTheFileExceptionAndReleasesTheCopy)
    {
        const DeviceBitmap bitmap = XrgbBitmap(2, 2, { 0, 0xffffff, 0xffffff, 0 });
        CDibImage image;
        ScreenPalette palette;
        ASSERT_TRUE(image.LoadFromBitmap(bitmap, palette));
        TestBlockAllocator heap;
        // On Linux this device can be opened like a file, but every write to it fails for lack of
        // space. It already exists, so the create flag isn't used.
        CFile file("/dev/full", CFile::modeWrite);
        try {
            // The 16-bit kind differs from the picture's depth, so a converted copy exists when
            // the write fails and the exception has to pass through its release.
            image.SaveBmp(file, bitmap, palette, kBitmapKind16Bit);
            FAIL() << "the write to a full disk must raise";
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_cause, CFileException::diskFull);
            EXPECT_EQ(e.m_strFileName, "/dev/full");
        }
        EXPECT_EQ(heap.live(), 0) << "the converted copy is gone";
        EXPECT_FALSE(image.m_hBlock.IsLocked());
    }

    TEST_F(SaveBmpTest, AWriteFailingAfterTheFileHeaderRaisesWithTheCause)
    {
        const DeviceBitmap bitmap = XrgbBitmap(4, 4, std::vector<std::uint32_t>(16, 0x123456));
        CDibImage image;
        ScreenPalette palette;
        ASSERT_TRUE(image.LoadFromBitmap(bitmap, palette));
        const std::string path = PathFor("limited.bmp");
        // The file is opened before the limit is set, so only the writes of the save meet it.
        CFile file(path, CFile::modeCreate | CFile::modeWrite);

        // A file size limit of 14 bytes lets the file header through and stops
        // the block; the signal it would raise is ignored so the write fails instead.
        struct rlimit saved { };
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        // By default SIGXFSZ ends the process. With the signal ignored, the write past the limit
        // returns an error that can become an exception.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limited = saved;
        // Only the soft limit is lowered. The hard limit stays as it was, because a process
        // without privileges could not raise it again afterwards.
        limited.rlim_cur = 14;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
        TestBlockAllocator heap;
        // If nothing is thrown this stays at none, and the check after the limits are restored
        // fails.
        CFileException::Cause cause = CFileException::none;
        // The exception is only noted here. The limit and the signal setting apply to the whole
        // process, so both are put back before any check can leave the test or any other file is
        // written.
        try {
            image.SaveBmp(file, bitmap, palette, kBitmapKind24Bit);
        } catch (const CFileException& e) {
            cause = e.m_cause;
        }
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);

        // Hitting the size limit is reported with the same cause as a full disk.
        EXPECT_EQ(cause, CFileException::diskFull);
        EXPECT_EQ(heap.live(), 0) << "the converted copy is gone";
        file.Close();
        const auto bytes = FileBytes(path);
        // The unfinished file is left in place: a failed save doesn't remove it or shorten it.
        ASSERT_EQ(bytes.size(), 14u) << "the file holds what was written before the failure";
        EXPECT_EQ(bytes[0], 'B');
        EXPECT_EQ(bytes[1], 'M');
    }

    TEST(DepthForKind, NamesTheDepthOfEachKindAndTheOwnDepthForTheRest)
    {
        // A depth of 0 stands for the screen's own. Kinds 1 to 5 have a fixed depth; 0, the values
        // just above 5 and the largest 16-bit number all give 0, so an unknown kind is not an
        // error.
        const std::pair<BitmapKind, std::uint16_t> cases[] = { { 0, 0 }, { 1, 1 }, { 2, 4 }, { 3, 8 },
            { 4, 16 }, { 5, 24 }, { 6, 0 }, { 7, 0 }, { 0xffff, 0 } };
        for (const auto& [kind, depth] : cases)
            EXPECT_EQ(CDibImage::DepthForKind(kind), depth) << kind;
    }

} // namespace
} // namespace zentak::image
