#include "doc/ReplacingFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace zentak::doc {
namespace {

    using image::CFileException;

    // Keeps the new file's name within the limit of one name (255 bytes) even
    // for a long target name, cutting at the start of a UTF-8 character.
    constexpr std::size_t kMaxBaseBytes = 200;
    constexpr int kNameAttempts = 100;

    std::string ShortenedBase(const std::string& base)
    {
        if (base.size() <= kMaxBaseBytes)
            return base;
        std::size_t cut = kMaxBaseBytes;
        while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80)
            --cut;
        return base.substr(0, cut);
    }

    std::string RandomSuffix()
    {
        static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        std::random_device random;
        std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 2);
        std::string suffix(6, 'X');
        for (char& c : suffix)
            c = kAlphabet[pick(random)];
        return suffix;
    }

    // The target itself when it is a file; where it leads when it is a link, so
    // that saving through a link updates the file behind it as opening it would.
    std::string ResolvedTarget(const std::string& path)
    {
        struct stat status { };
        if (::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
            if (char* real = ::realpath(path.c_str(), nullptr)) {
                std::string resolved(real);
                std::free(real);
                return resolved;
            }
        }
        return path;
    }

    bool Fail(CFileException* error, CFileException::Cause cause, int osError, const std::string& path)
    {
        if (error)
            *error = CFileException(cause, osError, path);
        return false;
    }

    // Creating a file in a directory that does not exist is a bad path, not a
    // missing file: the name the user gave cannot lead anywhere.
    CFileException::Cause CreateCause(int osError)
    {
        return osError == ENOENT ? CFileException::badPath : CFileException::CauseFromErrno(osError);
    }

    std::string DirectoryOf(const std::string& path)
    {
        const std::size_t slash = path.rfind('/');
        if (slash == std::string::npos)
            return ".";
        return slash == 0 ? "/" : path.substr(0, slash);
    }

    void SyncDirectory(const std::string& directory)
    {
        // Makes the rename itself durable; a file system that cannot do this
        // still has the new file in place, so a failure here is not reported.
        const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    }

} // namespace

ReplacingFile::~ReplacingFile() { Discard(); }

bool ReplacingFile::Open(const std::string& targetPath, LinkPolicy links, CFileException* error)
{
    Discard();
    const bool follow = links == LinkPolicy::Follow;
    const std::string target = follow ? ResolvedTarget(targetPath) : targetPath;

    bool keepMode = false;
    mode_t mode = 0;
    struct stat status { };
    if ((follow ? ::stat(target.c_str(), &status) : ::lstat(target.c_str(), &status)) == 0) {
        if (S_ISDIR(status.st_mode))
            return Fail(error, CFileException::accessDenied, EISDIR, targetPath);
        if (S_ISREG(status.st_mode)) {
            // A file the user may not write stays refused, as opening it
            // would be, even though the directory would allow replacing it.
            if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
                return Fail(error, CFileException::CauseFromErrno(errno), errno, targetPath);
            keepMode = true;
            mode = status.st_mode & 07777;
        } else if (follow) {
            return OpenDirect(targetPath, error);
        }
    } else if (errno != ENOENT) {
        return Fail(error, CreateCause(errno), errno, targetPath);
    }

    const std::string directory = DirectoryOf(target);
    const std::string base = target.substr(target.rfind('/') + 1);
    if (base.empty())
        return Fail(error, CFileException::badPath, ENOENT, targetPath);
    const std::string prefix
        = (directory == "/" ? std::string() : directory) + "/." + ShortenedBase(base) + ".";

    // A file of a name already taken is never opened: each attempt creates
    // a name of its own or fails, links included.
    int fd = -1;
    std::string newPath;
    for (int attempt = 0; attempt < kNameAttempts && fd < 0; ++attempt) {
        newPath = prefix + RandomSuffix();
        // Kept private until the target's bits are given to it, so nobody
        // the old file shut out can open the new one meanwhile.
        fd = ::open(
            newPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, keepMode ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST)
            return Fail(error, CreateCause(errno), errno, targetPath);
    }
    if (fd < 0)
        return Fail(error, CFileException::accessDenied, EEXIST, targetPath);
    if (keepMode && ::fchmod(fd, mode) != 0) {
        const int osError = errno;
        ::close(fd);
        ::unlink(newPath.c_str());
        return Fail(error, CFileException::CauseFromErrno(osError), osError, targetPath);
    }

    // The file class opens by name. The name was just made exclusively in
    // the target's own directory, so only someone who could replace the
    // target itself could put something else there meanwhile.
    CFileException openError;
    const bool opened
        = m_file.Open(newPath, image::CFile::modeReadWrite | image::CFile::shareExclusive, &openError);
    ::close(fd);
    if (!opened) {
        ::unlink(newPath.c_str());
        return Fail(error, openError.m_cause, openError.m_lOsError, targetPath);
    }
    m_targetPath = target;
    m_newPath = newPath;
    return true;
}

bool ReplacingFile::OpenDirect(const std::string& userPath, CFileException* error)
{
    CFileException openError;
    if (!m_file.Open(userPath, image::CFile::modeWrite, &openError))
        return Fail(error, openError.m_cause, openError.m_lOsError, userPath);
    m_targetPath = userPath;
    m_newPath.clear();
    return true;
}

void ReplacingFile::Commit()
{
    if (m_newPath.empty()) {
        m_file.Close();
        return;
    }
    m_file.Flush();
    m_file.Close();
    if (::rename(m_newPath.c_str(), m_targetPath.c_str()) != 0) {
        const int osError = errno;
        throw CFileException(CFileException::CauseFromErrno(osError), osError, m_targetPath);
    }
    m_newPath.clear();
    SyncDirectory(DirectoryOf(m_targetPath));
}

void ReplacingFile::Discard() noexcept
{
    m_file.Abort();
    if (!m_newPath.empty())
        ::unlink(m_newPath.c_str());
    m_newPath.clear();
}

} // namespace zentak::doc
