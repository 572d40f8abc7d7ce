#include "image/CFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zentak::image {

CFile::CFile(const std::string& path, unsigned flags)
{
    CFileException error;
    if (!Open(path, flags, &error))
        throw error;
}

CFile::~CFile() { Abort(); }

bool CFile::Open(const std::string& path, unsigned flags, CFileException* error)
{
    Abort();
    int mode = O_RDONLY;
    if (flags & modeReadWrite)
        mode = O_RDWR;
    else if (flags & modeWrite)
        mode = O_WRONLY;
    mode |= O_CLOEXEC;
    if (flags & modeCreateNew)
        mode |= O_CREAT | O_EXCL;
    else if (flags & modeCreate)
        mode |= O_CREAT;
    // The file is emptied only once the exclusive lock is held, so that a
    // file another instance is still writing is never cut short.
    const bool truncate = (flags & modeCreate) && !(flags & modeNoTruncate) && !(flags & modeCreateNew);

    const auto fail = [&](int osError, int fd) {
        if (fd >= 0)
            ::close(fd);
        if (error)
            *error = CFileException(CFileException::CauseFromErrno(osError), osError, path);
        return false;
    };

    int fd;
    do
        fd = ::open(path.c_str(), mode, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return fail(errno, -1);
    if ((flags & shareExclusive) && ::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return fail(errno, fd);
    if (truncate && ::ftruncate(fd, 0) != 0)
        return fail(errno, fd);
    m_fd = fd;
    m_strFileName = path;
    return true;
}

void CFile::Throw(int osError) const
{
    throw CFileException(CFileException::CauseFromErrno(osError), osError, m_strFileName);
}

void CFile::Write(const void* data, std::size_t count)
{
    if (m_fd < 0)
        Throw(EBADF);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    while (count > 0) {
        const ssize_t written = ::write(m_fd, bytes, count);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            Throw(errno);
        }
        // A write that takes nothing without an error has nowhere to put the bytes.
        if (written == 0)
            Throw(ENOSPC);
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
}

std::size_t CFile::Read(void* data, std::size_t count)
{
    if (m_fd < 0)
        Throw(EBADF);
    auto* bytes = static_cast<std::uint8_t*>(data);
    std::size_t total = 0;
    while (total < count) {
        const ssize_t got = ::read(m_fd, bytes + total, count - total);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            Throw(errno);
        }
        if (got == 0)
            break;
        total += static_cast<std::size_t>(got);
    }
    return total;
}

std::uint64_t CFile::GetLength() const
{
    struct stat status { };
    if (m_fd < 0 || ::fstat(m_fd, &status) != 0)
        Throw(m_fd < 0 ? EBADF : errno);
    return static_cast<std::uint64_t>(status.st_size);
}

void CFile::Flush()
{
    if (m_fd < 0)
        Throw(EBADF);
    if (::fsync(m_fd) != 0)
        Throw(errno);
}

void CFile::Close()
{
    if (m_fd < 0)
        return;
    const int fd = m_fd;
    m_fd = -1;
    // The descriptor is gone after close whatever it returns; retrying on
    // EINTR could close a descriptor that another part of the program opened.
    if (::close(fd) != 0 && errno != EINTR)
        Throw(errno);
}

void CFile::Abort() noexcept
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

} // namespace zentak::image
