// The private directory of the work files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "doc/DocTestSupport.h"
#include "doc/WorkDirectory.h"

namespace zentak::doc::testing {
namespace {

    // Runs PreparePrivateWorkDirectory against prepared places inside a scratch directory and
    // checks both the path it returns and what is on disk afterwards. A WorkDirectoryPlace names
    // the runtime directory, the temporary directory and the user; success returns a path ending
    // in a slash, refusal an empty string. ModeOf looks at an entry without following links and
    // gives 0 when there is none, so the tests can tell a directory, a link and nothing apart. The
    // last tests follow the path into CZentakDoc, through the environment and through the
    // constructor argument.
    mode_t ModeOf(const std::string& path)
    {
        struct stat status { };
        return ::lstat(path.c_str(), &status) == 0 ? status.st_mode : 0;
    }

    class PrivateWorkDirectory : public ::testing::Test {
    protected:
        // Leaves runtimeDir empty, so the temporary directory is the place used. The effective
        // user id matches the owner of what the tests create.
        WorkDirectoryPlace TempOnly() const
        {
            WorkDirectoryPlace place;
            place.tempDir = scratch.path();
            place.uid = ::geteuid();
            return place;
        }
        // The user id is part of the name, which keeps users of a shared temporary directory
        // apart. The result has no trailing slash, while the prepared path does.
        std::string OurTempName() const { return scratch / ("zentak-" + std::to_string(::geteuid())); }

        ScratchDirectory scratch;
    };

    TEST_F(PrivateWorkDirectory, MadeInTheTemporaryDirectoryWithMode0700)
    {
        const std::string path = PreparePrivateWorkDirectory(TempOnly());
        EXPECT_EQ(path, OurTempName() + "/");
        EXPECT_TRUE(S_ISDIR(ModeOf(OurTempName())));
        // Compares all permission bits, so a set-id or sticky bit would fail it too.
        EXPECT_EQ(ModeOf(OurTempName()) & 07777, 0700u);
        // Found again as it is on the next start.
        EXPECT_EQ(PreparePrivateWorkDirectory(TempOnly()), path);
    }

    TEST_F(PrivateWorkDirectory, MadePrivateWhateverTheUmask)
    {
        // With this mask a plain mkdir of 0700 would yield 0500, a directory its owner cannot
        // write to. The full 0700 expected below therefore cannot come from the creation mode
        // alone.
        const mode_t previous = ::umask(0277);
        const std::string path = PreparePrivateWorkDirectory(TempOnly());
        ::umask(previous);
        EXPECT_EQ(path, OurTempName() + "/");
        EXPECT_EQ(ModeOf(OurTempName()) & 07777, 0700u);
    }

    TEST_F(PrivateWorkDirectory, PrefersTheRuntimeDirectory)
    {
        const std::string runtime = scratch / "run";
        ASSERT_EQ(::mkdir(runtime.c_str(), 0700), 0);
        WorkDirectoryPlace place = TempOnly();
        // Given with a slash at the end, yet the result must not contain a double one.
        place.runtimeDir = runtime + "/";
        // Both places are usable here and the runtime directory wins. The name inside it carries
        // no user id.
        EXPECT_EQ(PreparePrivateWorkDirectory(place), runtime + "/zentak/");
        EXPECT_EQ(ModeOf(runtime + "/zentak") & 07777, 0700u);
    }

    TEST_F(PrivateWorkDirectory, AnOpenRuntimeDirectoryIsPassedOver)
    {
        const std::string runtime = scratch / "run";
        ASSERT_EQ(::mkdir(runtime.c_str(), 0700), 0);
        // The mode is set by chmod because the umask would usually reduce what mkdir was given.
        ASSERT_EQ(::chmod(runtime.c_str(), 0777), 0);
        WorkDirectoryPlace place = TempOnly();
        place.runtimeDir = runtime;
        EXPECT_EQ(PreparePrivateWorkDirectory(place), OurTempName() + "/");
        // A mode of 0 means that nothing was created in the open runtime directory before it was
        // passed over.
        EXPECT_EQ(ModeOf(runtime + "/zentak"), 0u);
    }

    TEST_F(PrivateWorkDirectory, RefusesALinkPlantedInItsPlace)
    {
        // Even a link to a directory that would pass every other check: whoever
        // planted it may change where it leads.
        const std::string elsewhere = scratch / "elsewhere";
        ASSERT_EQ(::mkdir(elsewhere.c_str(), 0700), 0);
        ASSERT_EQ(::symlink(elsewhere.c_str(), OurTempName().c_str()), 0);
        // An empty result, with no other name tried: a bad entry in the temporary directory ends
        // the search, unlike an unsuitable runtime directory.
        EXPECT_EQ(PreparePrivateWorkDirectory(TempOnly()), "");
        // The link is left as it was, neither followed nor removed.
        EXPECT_TRUE(S_ISLNK(ModeOf(OurTempName())));
    }

    TEST_F(PrivateWorkDirectory, RefusesADirectoryOthersMayEnter)
    {
        ASSERT_EQ(::mkdir(OurTempName().c_str(), 0700), 0);
        // 0755 lets others list and enter the directory but not write to it, and even that is too
        // much.
        ASSERT_EQ(::chmod(OurTempName().c_str(), 0755), 0);
        EXPECT_EQ(PreparePrivateWorkDirectory(TempOnly()), "");
        // The mode is not tightened to make the directory acceptable.
        EXPECT_EQ(ModeOf(OurTempName()) & 07777, 0755u);
    }

    TEST_F(PrivateWorkDirectory, RefusesADirectoryOfAnotherUser)
    {
        // The directory belongs to the user running the test; asked for on
        // behalf of another user it is somebody else's.
        WorkDirectoryPlace place = TempOnly();
        place.uid = ::geteuid() + 1;
        const std::string path = scratch / ("zentak-" + std::to_string(place.uid));
        // Made under the name derived from the other user's id, with the right type and mode, so
        // ownership is the remaining ground for refusal.
        ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
        EXPECT_EQ(PreparePrivateWorkDirectory(place), "");
    }

    TEST_F(PrivateWorkDirectory, RefusesAFileInItsPlace)
    {
        WriteFileBytes(OurTempName(), "x");
        EXPECT_EQ(PreparePrivateWorkDirectory(TempOnly()), "");
    }

    TEST_F(PrivateWorkDirectory, NothingWhenTheTemporaryDirectoryIsMissing)
    {
        WorkDirectoryPlace place = TempOnly();
        // The missing parent is not created.
        place.tempDir = scratch / "missing";
        EXPECT_EQ(PreparePrivateWorkDirectory(place), "");
    }

    TEST_F(PrivateWorkDirectory, TheProcessPlaceComesFromTheEnvironment)
    {
        // getenv returns pointers into the environment, which the changes below may invalidate, so
        // the values are copied first. The pointers themselves are later tested just for null, to
        // tell an unset variable from an empty one.
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        const char* temp = std::getenv("TMPDIR");
        const std::string savedRuntime = runtime ? runtime : "";
        const std::string savedTemp = temp ? temp : "";
        ::unsetenv("XDG_RUNTIME_DIR");
        ::setenv("TMPDIR", scratch.path().c_str(), 1);
        const WorkDirectoryPlace place = WorkDirectoryPlace::FromProcess();
        {
            // The document is built without a path argument and so finds its directory through the
            // environment, which must still be the changed one. It is declared last in the block
            // and is thus destroyed before the services it was given.
            fakes::EventLog log;
            fakes::FakeWindowOperations window(&log);
            fakes::FakeMessageBox box;
            fakes::FakeWaitCursor cursor;
            image::BitmapKind kind = 0;
            CZentakDoc doc(DocumentServices { window, box, cursor, kind });
            EXPECT_EQ(doc.m_strTempPath, OurTempName() + "/");
        }
        // Restored before the place is checked. The runtime variable needs no else branch, since
        // it has already been unset.
        if (runtime)
            ::setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
        if (temp)
            ::setenv("TMPDIR", savedTemp.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        EXPECT_EQ(place.runtimeDir, "");
        EXPECT_EQ(place.tempDir, scratch.path());
        EXPECT_EQ(place.uid, ::geteuid());
    }

    TEST_F(PrivateWorkDirectory, TheDocumentKeepsItsWorkFilesThere)
    {
        DocFixture fixture(PreparePrivateWorkDirectory(TempOnly()));
        EXPECT_EQ(fixture.doc->m_strTempPath, OurTempName() + "/");
        // The counter is static, so it is set for this test and put back to 0 afterwards. The
        // number 3 appears in the name with two digits, as temp03.bmp.
        CZentakDoc::s_nWorkFileNo = 3;
        EXPECT_EQ(fixture.doc->NextWorkFilePath(), OurTempName() + "/temp03.bmp");
        CZentakDoc::s_nWorkFileNo = 0;
    }

} // namespace
} // namespace zentak::doc::testing
