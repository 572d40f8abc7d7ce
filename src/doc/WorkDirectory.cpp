#include "doc/WorkDirectory.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zentak::doc {
namespace {

    constexpr mode_t kPrivateMode = 0700;

    std::string WithoutTrailingSlashes(std::string path)
    {
        while (path.size() > 1 && path.back() == '/')
            path.pop_back();
        return path;
    }

    bool IsAbsolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

    // The runtime directory is used only when it is what it promises to be: a
    // directory of the user's own that no one else can write into.
    bool RuntimeDirectoryUsable(const std::string& path, uid_t uid)
    {
        struct stat status { };
        if (!IsAbsolute(path) || ::stat(path.c_str(), &status) != 0)
            return false;
        return S_ISDIR(status.st_mode) && status.st_uid == uid && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
    }

    // Makes `path` as a private directory, or checks the one already there.
    // Everything is checked on the opened directory itself (O_NOFOLLOW), so a
    // link planted in its place is refused, not followed.
    bool MakeOrCheckPrivateDirectory(const std::string& path, uid_t uid)
    {
        bool created = ::mkdir(path.c_str(), kPrivateMode) == 0;
        if (!created && errno != EEXIST)
            return false;
        const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return false;
        struct stat status { };
        bool accepted = ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == uid;
        if (accepted && (status.st_mode & 07777) != kPrivateMode) {
            // A directory just made may have lost bits to the umask; one found
            // with other bits is someone else's setup and is not ours to change.
            accepted = created && ::fchmod(fd, kPrivateMode) == 0;
        }
        ::close(fd);
        return accepted;
    }

} // namespace

WorkDirectoryPlace WorkDirectoryPlace::FromProcess()
{
    WorkDirectoryPlace place;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"))
        place.runtimeDir = runtime;
    if (const char* temp = std::getenv("TMPDIR"))
        place.tempDir = temp;
    place.uid = ::geteuid();
    return place;
}

std::string PreparePrivateWorkDirectory(const WorkDirectoryPlace& place)
{
    std::string directory;
    if (RuntimeDirectoryUsable(place.runtimeDir, place.uid)) {
        directory = WithoutTrailingSlashes(place.runtimeDir) + "/zentak";
    } else {
        const std::string temp = IsAbsolute(place.tempDir) ? WithoutTrailingSlashes(place.tempDir) : "/tmp";
        directory = (temp == "/" ? "" : temp) + "/zentak-" + std::to_string(place.uid);
    }
    if (!MakeOrCheckPrivateDirectory(directory, place.uid))
        return {};
    return directory + "/";
}

} // namespace zentak::doc
