// The file class: opening modes, writing, and failures raised with their causes.
#include "image/CFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace zentak::image {
namespace {

    // Gives each test its own fresh directory under /tmp, so the tests can reuse plain names such
    // as "a.bmp" without seeing each other's files.
    class CFileTest : public ::testing::Test {
    protected:
        void SetUp() override
        {
            // This must be a writable array, because mkdtemp replaces the six X characters in
            // place with the name it made.
            char pattern[] = "/tmp/zentak-cfile-XXXXXX";
            ASSERT_NE(::mkdtemp(pattern), nullptr);
            m_dir = pattern;
        }
        void TearDown() override
        {
            // One test takes the write permission off the directory. Unless the owner gets it back
            // first, remove_all could not delete the entries inside.
            std::filesystem::permissions(m_dir, std::filesystem::perms::owner_all);
            std::filesystem::remove_all(m_dir);
        }
        std::string PathFor(const std::string& name) const { return (m_dir / name).string(); }

        std::filesystem::path m_dir;
    };

    // Uses the Open overload that reports through an exception object and a false return, so a
    // test can compare the cause directly instead of catching. The CFile is local, so a successful
    // open does not outlast the call.
    CFileException::Cause OpenCause(const std::string& path, unsigned flags)
    {
        CFile file;
        CFileException error;
        if (file.Open(path, flags, &error))
            return CFileException::none;
        return error.m_cause;
    }

    TEST(CFileException, MapsSystemErrorsToTheirCauses)
    {
        const std::pair<int, CFileException::Cause> cases[] = {
            { 0, CFileException::none },
            { ENOENT, CFileException::fileNotFound },
            { ENOTDIR, CFileException::badPath },
            { ENAMETOOLONG, CFileException::badPath },
            { EMFILE, CFileException::tooManyOpenFiles },
            { ENFILE, CFileException::tooManyOpenFiles },
            { EACCES, CFileException::accessDenied },
            { EPERM, CFileException::accessDenied },
            { EROFS, CFileException::accessDenied },
            { EISDIR, CFileException::accessDenied },
            { EEXIST, CFileException::accessDenied },
            { EBADF, CFileException::invalidFile },
            { EMLINK, CFileException::directoryFull },
            { ESPIPE, CFileException::badSeek },
            { EIO, CFileException::hardIO },
            { EWOULDBLOCK, CFileException::sharingViolation },
            { EDEADLK, CFileException::lockViolation },
            { ENOSPC, CFileException::diskFull },
            { EDQUOT, CFileException::diskFull },
            { EFBIG, CFileException::diskFull },
            { ENOMEM, CFileException::genericException },
        };
        // The error number is streamed so that a failing row of the table can be told from the
        // others.
        for (const auto& [error, cause] : cases)
            EXPECT_EQ(CFileException::CauseFromErrno(error), cause) << error;
    }

    TEST_F(CFileTest, WritesAndReadsBackAndKnowsItsPath)
    {
        const std::string path = PathFor("a.bmp");
        CFile file(path, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive);
        EXPECT_EQ(file.GetFilePath(), path);
        file.Write("BM", 2);
        file.Write("1234", 4);
        file.Flush();
        // The two writes append to each other: 2 + 4 = 6 bytes.
        EXPECT_EQ(file.GetLength(), 6u);
        file.Close();
        EXPECT_FALSE(file.IsOpen());

        // The exclusive handle has to be closed before this second open of the same path.
        CFile again(path, CFile::modeRead);
        // Eight zeroed bytes for six of content: the zeros left over end the string built below.
        char bytes[8] = {};
        // Asking for 8 bytes and getting 6 shows that reaching the end of the file is a short
        // count and not a failure.
        EXPECT_EQ(again.Read(bytes, sizeof bytes), 6u);
        EXPECT_EQ(std::string(bytes), "BM1234");
    }

    TEST_F(CFileTest, CreateEmptiesAnExistingFileUnlessToldNotTo)
    {
        const std::string path = PathFor("b.bmp");
        {
            // Each block ends its CFile before the same path is opened again.
            CFile file(path, CFile::modeCreate | CFile::modeWrite);
            file.Write("abcdef", 6);
            file.Close();
        }
        {
            CFile file(path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
            EXPECT_EQ(file.GetLength(), 6u);
        }
        CFile file(path, CFile::modeCreate | CFile::modeWrite);
        EXPECT_EQ(file.GetLength(), 0u);
    }

    TEST_F(CFileTest, OpeningFailuresCarryTheirCauses)
    {
        const std::string existing = PathFor("exists.bmp");
        CFile(existing, CFile::modeCreate | CFile::modeWrite).Close();
        EXPECT_EQ(OpenCause(PathFor("missing.bmp"), CFile::modeRead), CFileException::fileNotFound);
        // A missing parent directory gives ENOENT, the same error as a missing file, so the cause
        // is fileNotFound and not badPath.
        EXPECT_EQ(OpenCause(PathFor("no/such/dir.bmp"), CFile::modeCreate | CFile::modeWrite),
            CFileException::fileNotFound);
        // Here the path runs through a regular file as if it were a directory, which gives ENOTDIR
        // and therefore badPath.
        EXPECT_EQ(
            OpenCause(existing + "/x.bmp", CFile::modeCreate | CFile::modeWrite), CFileException::badPath);
        EXPECT_EQ(OpenCause(existing, CFile::modeCreateNew | CFile::modeWrite), CFileException::accessDenied);
        EXPECT_EQ(OpenCause(m_dir.string(), CFile::modeWrite), CFileException::accessDenied);
        if (::geteuid() != 0) { // root writes anywhere
            // Read and execute still let the directory be searched; creating an entry needs write
            // permission, so the open fails with EACCES.
            std::filesystem::permissions(
                m_dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
            EXPECT_EQ(OpenCause(PathFor("denied.bmp"), CFile::modeCreate | CFile::modeWrite),
                CFileException::accessDenied);
        }
    }

    TEST_F(CFileTest, CreateNewMakesOnlyAFileThatDidNotExist)
    {
        const std::string path = PathFor("new.bmp");
        EXPECT_EQ(OpenCause(path, CFile::modeCreateNew | CFile::modeWrite), CFileException::none);
        EXPECT_TRUE(std::filesystem::exists(path));
    }

    TEST_F(CFileTest, AFileOpenedExclusivelyCannotBeOpenedAgainNorIsItEmptied)
    {
        const std::string path = PathFor("shared.bmp");
        CFile first(path, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive);
        first.Write("keep", 4);
        // modeCreate is included on purpose: the sharing check must come before the file is
        // emptied, or this refused open would destroy the four bytes of the first holder.
        EXPECT_EQ(OpenCause(path, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive),
            CFileException::sharingViolation);
        EXPECT_EQ(first.GetLength(), 4u) << "the failed open did not cut the file short";
        first.Close();
        // The same path opens once the first holder has closed, so the exclusion ends with Close.
        EXPECT_EQ(OpenCause(path, CFile::modeReadWrite | CFile::shareExclusive), CFileException::none);
    }

    TEST_F(CFileTest, WriteFailuresRaiseWithTheirCauses)
    {
        // Linux lets this device be opened for writing but fails each write with ENOSPC, which
        // makes a full disk without filling one.
        CFile full("/dev/full", CFile::modeWrite);
        try {
            full.Write("x", 1);
            // FAIL returns from the test function, so the handler below runs only for a real
            // exception.
            FAIL() << "no exception";
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_cause, CFileException::diskFull);
            EXPECT_EQ(e.m_lOsError, ENOSPC);
            EXPECT_EQ(e.m_strFileName, "/dev/full");
        }

        const std::string path = PathFor("readonly.bmp");
        CFile(path, CFile::modeCreate | CFile::modeWrite).Close();
        CFile readOnly(path, CFile::modeRead);
        try {
            // Writing through a descriptor opened for reading fails with EBADF, which maps to
            // invalidFile, not to accessDenied.
            readOnly.Write("x", 1);
            FAIL() << "no exception";
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_cause, CFileException::invalidFile);
            EXPECT_EQ(e.m_strFileName, path);
        }

        CFile closed;
        EXPECT_THROW(closed.Write("x", 1), CFileException);
    }

} // namespace
} // namespace zentak::image
