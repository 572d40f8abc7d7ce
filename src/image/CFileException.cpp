/*
 * Builds the exception for a failed file operation and sorts system error numbers into its causes.
 * The message is composed once, for the base class, while cause, number and path stay readable as
 * members.
 */
#include "image/CFileException.h"

#include <cerrno>
#include <cstring>

namespace zentak::image {
namespace {

    // Gives the path alone when `osError` is 0, otherwise for example "a.bmp: No such file or
    // directory".
    std::string Describe(int osError, const std::string& fileName)
    {
        std::string text = fileName;
        if (osError != 0) {
            text += ": ";
            text += std::strerror(osError);
        }
        return text;
    }

} // namespace

CFileException::CFileException()
    : CFileException(none, 0, {})
{
}

// The base is initialised before the members, so Describe reads `fileName` before it is moved
// from.
CFileException::CFileException(Cause cause, int osError, std::string fileName)
    : std::runtime_error(Describe(osError, fileName))
    , m_cause(cause)
    , m_lOsError(osError)
    , m_strFileName(std::move(fileName))
{
}

CFileException::Cause CFileException::CauseFromErrno(int osError)
{
    switch (osError) {
    case 0:
        return none;
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
    case ETXTBSY:
        return accessDenied;
    case EBADF:
        return invalidFile;
    case EMLINK:
        return directoryFull;
    case ESPIPE:
        return badSeek;
    case EIO:
    case ENXIO:
    case ENODEV:
        return hardIO;
    // CFile::Open ends up here when its non-blocking flock finds the lock held elsewhere.
    case EWOULDBLOCK:
    case EBUSY:
        return sharingViolation;
    case EDEADLK:
    case ENOLCK:
        return lockViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return diskFull;
    default:
        return genericException;
    }
}

} // namespace zentak::image
