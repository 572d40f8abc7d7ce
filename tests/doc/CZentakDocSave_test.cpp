// Saving the picture: what is written, and that a failed save leaves the
// file that was there exactly as it was, with no new file beside it.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "doc/DocTestSupport.h"
#include "image/BlockLock.h"

namespace zentak::doc::testing {
namespace {

    // Saves a grabbed picture with OnSaveDocument into a scratch directory and compares the bytes,
    // permissions, directory listing, messages and wait cursor with what is expected. The
    // DocumentSave fixture supplies the directory and a document wired to fakes; PictureBlock
    // computes the expected file body from the document's own DIB, and ExpectUntouched gathers the
    // checks shared by failed saves. Failures are provoked with real file system conditions:
    // missing directories, permissions, a full device and a file-size limit. Tests that replace a
    // file first fill it with kOldContent, so both a lost and a surviving old file can be
    // recognised.
    constexpr const char* kOldContent = "the picture saved last time, which must survive";
    const std::string kFailedToSaveImage = "画像情報の保存に失敗しました。";

    mode_t PermissionsOf(const std::string& path)
    {
        struct stat status { };
        // lstat reports on a link itself, not on what it points to. The mask drops the file type
        // bits, and a path that cannot be examined gives 0.
        return ::lstat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
    }

    class DocumentSave : public ::testing::Test {
    protected:
        void GrabPicture(std::int32_t width = 5, std::int32_t height = 3)
        {
            fixture.Grab(DirectScreenBitmap(width, height, 24));
        }
        // The bytes a BMP file of the picture at its own depth holds after its
        // 14-byte file header: the packed DIB itself.
        std::vector<std::uint8_t> PictureBlock() const
        {
            // Needs a successful grab beforehand, as the DIB is dereferenced without a check.
            const image::CDibImage& dib = *fixture.doc->m_pDib;
            image::BlockLock lock(dib.m_hBlock);
            // Rows are padded to whole 32-bit units. For the default 5 pixels at 32 bits: 160 + 31
            // = 191, 191 / 32 = 5, times 4 gives 20 bytes.
            const std::size_t stride
                = (static_cast<std::size_t>(dib.m_nWidth) * dib.m_nBitCount + 31) / 32 * 4;
            // The copy is made before the lock is released. 40 is the size of the BMP information
            // header; with 3 rows of 20 bytes the block is 100 bytes. No room is counted for a
            // colour table, so this fits direct-colour pictures without one.
            return std::vector<std::uint8_t>(lock.bytes(), lock.bytes() + 40 + stride * dib.m_nHeight);
        }
        // After a failed save: the old file as it was, nothing beside it, the
        // wait cursor gone and exactly `message` shown.
        void ExpectUntouched(const std::string& target, const std::string& message)
        {
            // The range ends at strlen, so the terminating null is not expected in the file.
            EXPECT_EQ(ReadFileBytes(target),
                std::vector<std::uint8_t>(kOldContent, kOldContent + std::strlen(kOldContent)));
            // The listing must hold the target's name and nothing else, so a test that calls this
            // may keep no other file in the scratch directory.
            EXPECT_EQ(
                scratch.names(), (std::vector<std::string> { std::filesystem::path(target).filename() }));
            EXPECT_EQ(fixture.waitCursor.depth, 0);
            // Compares the whole list, so messages from an earlier save must be cleared before a
            // second one is checked.
            EXPECT_EQ(fixture.messages.shown, (std::vector<std::string> { message }));
        }

        ScratchDirectory scratch;
        DocFixture fixture;
    };

    TEST_F(DocumentSave, WritesTheFileHeaderAndThePackedDib)
    {
        GrabPicture(5, 3);
        const std::string target = scratch / "shot.bmp";
        ASSERT_TRUE(fixture.doc->OnSaveDocument(target));

        const std::vector<std::uint8_t> file = ReadFileBytes(target);
        const std::vector<std::uint8_t> block = PictureBlock();
        // 14 + 100 = 114 bytes for this 5 by 3 picture.
        ASSERT_EQ(file.size(), 14 + block.size());
        EXPECT_EQ(file[0], 'B');
        EXPECT_EQ(file[1], 'M');
        // The file size is stored at offset 2, lowest byte first.
        EXPECT_EQ(file[2] | file[3] << 8 | file[4] << 16 | file[5] << 24, static_cast<int>(file.size()));
        // The pixels start after both headers, 14 + 40 = 54; this is the low byte of that offset
        // field.
        EXPECT_EQ(file[10], 54);
        EXPECT_TRUE(std::equal(block.begin(), block.end(), file.begin() + 14));
        EXPECT_TRUE(fixture.messages.shown.empty());
        // One wait cursor was begun, and the depth of 0 below shows it was ended again.
        EXPECT_EQ(fixture.waitCursor.begins, 1);
        EXPECT_EQ(fixture.waitCursor.depth, 0);
        EXPECT_EQ(scratch.names(), (std::vector<std::string> { "shot.bmp" }));
        // The path and title are the caller's to change after a save.
        EXPECT_TRUE(fixture.doc->GetPathName().empty());
    }

    TEST_F(DocumentSave, WritesAtTheKindCurrentWhenSaving)
    {
        GrabPicture(5, 3);
        // Changed after the grab, so the DIB in memory still has 32 bits a pixel while the file
        // must come out with 24. PictureBlock would therefore not match this file.
        fixture.bitmapKind = image::kBitmapKind24Bit;
        const std::string target = scratch / "shot.bmp";
        ASSERT_TRUE(fixture.doc->OnSaveDocument(target));
        const std::vector<std::uint8_t> file = ReadFileBytes(target);
        // Guards the index 28 below: the bit count lies 14 bytes into the information header,
        // which itself starts at byte 14.
        ASSERT_GE(file.size(), 30u);
        EXPECT_EQ(file[28], 24); // biBitCount
        // 5 pixels of 24 bits are 120 bits, padded to 128, so a row takes 16 bytes and the file 14
        // + 40 + 48 = 102.
        EXPECT_EQ(file.size(), 14 + 40 + 16u * 3);
    }

    TEST_F(DocumentSave, ReplacesAnOldFileKeepingItsPermissions)
    {
        GrabPicture();
        const std::string target = scratch / "shot.bmp";
        WriteFileBytes(target, kOldContent);
        // chmod is not subject to the umask, so the file has exactly 0640 whatever the environment
        // of the test run.
        ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
        ASSERT_TRUE(fixture.doc->OnSaveDocument(target));
        EXPECT_EQ(ReadFileBytes(target).size(), 14 + PictureBlock().size());
        EXPECT_EQ(PermissionsOf(target), 0640u);
        EXPECT_EQ(scratch.names(), (std::vector<std::string> { "shot.bmp" }));
    }

    TEST_F(DocumentSave, ANewFileGetsTheUmaskDefault)
    {
        GrabPicture();
        const std::string target = scratch / "new.bmp";
        // The umask belongs to the whole process. It is put back before the first assertion,
        // because a failing ASSERT leaves the test at once and would pass the changed mask on to
        // later tests.
        const mode_t previous = ::umask(027);
        const bool saved = fixture.doc->OnSaveDocument(target);
        ::umask(previous);
        ASSERT_TRUE(saved);
        // The usual 0666 for a new file less 027 gives 0640.
        EXPECT_EQ(PermissionsOf(target), 0640u);
    }

    TEST_F(DocumentSave, ThroughALinkUpdatesTheFileBehindIt)
    {
        GrabPicture();
        const std::string real = scratch / "real.bmp";
        const std::string link = scratch / "link.bmp";
        WriteFileBytes(real, kOldContent);
        ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
        ASSERT_TRUE(fixture.doc->OnSaveDocument(link));
        // Without following the link, the entry must still be a link: the save may not put a
        // regular file in its place.
        EXPECT_TRUE(S_ISLNK([&] {
            struct stat s { };
            ::lstat(link.c_str(), &s);
            return s.st_mode;
        }()));
        EXPECT_EQ(ReadFileBytes(real).size(), 14 + PictureBlock().size());
    }

    TEST_F(DocumentSave, BeforeAnyCaptureWritesNothing)
    {
        const std::string target = scratch / "shot.bmp";
        WriteFileBytes(target, kOldContent);
        // Nothing was grabbed, so there is no DIB to write.
        EXPECT_FALSE(fixture.doc->OnSaveDocument(target));
        ExpectUntouched(target, kFailedToSaveImage);

        // The first failure's message would otherwise stand in the list beside the second one's.
        fixture.messages.shown.clear();
        EXPECT_FALSE(fixture.doc->OnSaveDocument(scratch / "never.bmp"));
        EXPECT_FALSE(std::filesystem::exists(scratch / "never.bmp"));
        EXPECT_EQ(fixture.messages.shown, (std::vector<std::string> { kFailedToSaveImage }));
    }

    TEST_F(DocumentSave, APictureThatCouldNotBeMadeFailsAndKeepsTheOldFile)
    {
        image::DeviceBitmap unreadable = DirectScreenBitmap(4, 4, 24);
        // A 4 by 4 picture of 32-bit pixels needs 64 bytes. The size and the masks stay plausible;
        // the pixel data alone falls short.
        unreadable.pixels.resize(3); // fewer bytes than the grab announces
        fixture.Grab(unreadable);
        const std::string target = scratch / "shot.bmp";
        WriteFileBytes(target, kOldContent);
        EXPECT_FALSE(fixture.doc->OnSaveDocument(target));
        ExpectUntouched(target, kFailedToSaveImage);
    }

    TEST_F(DocumentSave, OpenFailuresNameTheTarget)
    {
        GrabPicture();
        // The parent directory does not exist, which is reported as a bad path and not as a
        // missing file.
        const std::string missing = scratch / "no-such-dir/shot.bmp";
        EXPECT_FALSE(fixture.doc->OnSaveDocument(missing));
        const std::string directory = scratch / "a-directory.bmp";
        ASSERT_EQ(::mkdir(directory.c_str(), 0700), 0);
        EXPECT_FALSE(fixture.doc->OnSaveDocument(directory));
        // The way through the directory and back up is valid; it fails because plain is a regular
        // file and cannot contain x.bmp. The message must repeat the path as it was given, with
        // the dots in it.
        const std::string underAFile = scratch / "a-directory.bmp/../plain/x.bmp";
        WriteFileBytes(scratch / "plain", "x");
        EXPECT_FALSE(fixture.doc->OnSaveDocument(underAFile));

        EXPECT_EQ(fixture.messages.shown,
            (std::vector<std::string> { missing + " は無効なﾊﾟｽです。",
                directory + " へのｱｸｾｽは拒否されました。", underAFile + " は無効なﾊﾟｽです。" }));
        EXPECT_TRUE(std::filesystem::is_directory(directory));
        EXPECT_EQ(scratch.names(), (std::vector<std::string> { "a-directory.bmp", "plain" }));
        // These saves fail before the wait cursor is begun, unlike a save that gets as far as
        // writing.
        EXPECT_EQ(fixture.waitCursor.begins, 0);
    }

    TEST_F(DocumentSave, WithoutWritePermissionIsAccessDenied)
    {
        // Root may write regardless of the mode bits, so the refusals below would not happen.
        if (::geteuid() == 0)
            GTEST_SKIP() << "permissions do not hold for root";
        GrabPicture();
        const std::string locked = scratch / "locked";
        // 0500 lets the owner list and enter the directory but not create a file in it.
        ASSERT_EQ(::mkdir(locked.c_str(), 0500), 0);
        EXPECT_FALSE(fixture.doc->OnSaveDocument(locked + "/shot.bmp"));
        // A read-only file is not replaced, though its directory would allow it.
        const std::string readOnly = scratch / "read-only.bmp";
        // Written before the mode is taken down to 0444, since afterwards it could not be opened
        // for writing.
        WriteFileBytes(readOnly, kOldContent);
        ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
        EXPECT_FALSE(fixture.doc->OnSaveDocument(readOnly));

        EXPECT_EQ(fixture.messages.shown,
            (std::vector<std::string> {
                locked + "/shot.bmp へのｱｸｾｽは拒否されました。", readOnly + " へのｱｸｾｽは拒否されました。" }));
        EXPECT_EQ(ReadFileBytes(readOnly),
            std::vector<std::uint8_t>(kOldContent, kOldContent + std::strlen(kOldContent)));
        // Neither refusal leaves a new file in the scratch directory.
        EXPECT_EQ(scratch.names(), (std::vector<std::string> { "locked", "read-only.bmp" }));
    }

    TEST_F(DocumentSave, AFullDeviceIsDiskFull)
    {
        // On Linux, writes to this device fail as if no space were left, while opening it
        // succeeds.
        if (::access("/dev/full", W_OK) != 0)
            GTEST_SKIP() << "no /dev/full here";
        GrabPicture();
        EXPECT_FALSE(fixture.doc->OnSaveDocument("/dev/full"));
        EXPECT_EQ(fixture.messages.shown,
            (std::vector<std::string> { "/dev/full へのｱｸｾｽ中にﾃﾞｨｽｸがいっぱいになりました。" }));
        EXPECT_EQ(fixture.waitCursor.depth, 0);
        // A device is written, never replaced by a file.
        struct stat status { };
        ASSERT_EQ(::stat("/dev/full", &status), 0);
        EXPECT_TRUE(S_ISCHR(status.st_mode));
    }

    TEST_F(DocumentSave, ADiskFullPartWayKeepsTheOldFileByteForByte)
    {
        // The file-size limit makes every write past 100 bytes fail as a full
        // disk would; it is set in a child so that the tests go on unlimited.
        GrabPicture(32, 32);
        // At 32 by 32 the file would take 54 + 4096 = 4150 bytes, well beyond the limit of 100, so
        // the save breaks off part way.
        const std::string target = scratch / "shot.bmp";
        WriteFileBytes(target, kOldContent);
        // The child works on its own copy of the fixture: its messages and cursor state do not
        // reach the parent and are judged in the child, with the exit status as the answer.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child ends with _exit, so it neither runs the remaining tests nor the destructors;
        // ScratchDirectory's would delete the directory the parent is about to examine.
        if (child == 0) {
            // Going over the limit raises SIGXFSZ, which by default ends the process. When it is
            // ignored, the write returns an error that the save can handle.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit { 100, 100 };
            ::setrlimit(RLIMIT_FSIZE, &limit);
            const bool saved = fixture.doc->OnSaveDocument(target);
            const bool told = fixture.messages.shown
                == std::vector<std::string> { target + " へのｱｸｾｽ中にﾃﾞｨｽｸがいっぱいになりました。" };
            ::_exit(!saved && told && fixture.waitCursor.depth == 0 ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // False if a signal ended the child, in which case there is no exit status to read.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the child saw another outcome or message";
        // The parent saved nothing itself, so its list is filled with the text the child has
        // already confirmed. ExpectUntouched then serves for the file's bytes and the directory
        // listing.
        fixture.messages.shown = { target + " へのｱｸｾｽ中にﾃﾞｨｽｸがいっぱいになりました。" };
        ExpectUntouched(target, fixture.messages.shown.front());
    }

    TEST_F(DocumentSave, AWorkFileGoesIntoThePrivateDirectory)
    {
        // A second document, because the fixture's own was built with an empty temporary path. The
        // slash is needed as the directory is given with its trailing separator.
        DocFixture withWorkFiles(scratch.path() + "/");
        withWorkFiles.Grab(DirectScreenBitmap(3, 3, 16));
        // The counter is static and shared by all documents, so it is set here for a known start
        // and again at the end for the tests that follow.
        CZentakDoc::s_nWorkFileNo = 0;
        const std::optional<std::string> path = withWorkFiles.doc->NextWorkFilePath();
        ASSERT_TRUE(path);
        // A link planted under the work file's name is replaced, not written through.
        WriteFileBytes(scratch / "victim", kOldContent);
        // The work file's name must be known before the save so that the link can be put there. An
        // ordinary save follows a link, as ThroughALinkUpdatesTheFileBehindIt shows; a work file's
        // path is treated differently.
        ASSERT_EQ(::symlink((scratch / "victim").c_str(), path->c_str()), 0);
        EXPECT_TRUE(withWorkFiles.doc->OnSaveDocument(*path));
        EXPECT_EQ(ReadFileBytes(scratch / "victim"),
            std::vector<std::uint8_t>(kOldContent, kOldContent + std::strlen(kOldContent)));
        struct stat status { };
        ASSERT_EQ(::lstat(path->c_str(), &status), 0);
        // lstat sees the entry itself, so this proves that the link has been replaced by a regular
        // file.
        EXPECT_TRUE(S_ISREG(status.st_mode));
        // The low byte of the bit count: the 16-bit grab is written with 16 bits a pixel.
        EXPECT_EQ(ReadFileBytes(*path)[28], 16);
        CZentakDoc::s_nWorkFileNo = 0;
    }

} // namespace
} // namespace zentak::doc::testing
