/*
 * Turns a caught exception into the sentence shown in the message box. The stored exception is
 * rethrown to learn its type. A file error then has its cause looked up as a text with the path
 * filled in, and anything else gets the caller's default message.
 */
#include "doc/SaveLoadReport.h"

#include "platform/MessageBox.h"

namespace zentak::doc {

std::string FileErrorText(image::CFileException::Cause cause, std::string_view path)
{
    // A cause outside the table is an error nobody foresaw: the generic text.
    int index = static_cast<int>(cause);
    if (index < 0 || index >= res::kFileErrorTextCount)
        index = image::CFileException::genericException;
    // The cause is added to the first string's number, so the texts must stay consecutive and in
    // the order of the causes.
    const std::string_view text = res::LoadString(
        res::StringId { static_cast<std::uint16_t>(static_cast<int>(res::IDS_FILE_ERROR_NONE) + index) });
    const std::size_t marker = text.find("%1");
    if (marker == std::string_view::npos)
        return std::string(text);
    std::string result;
    result.reserve(text.size() + path.size());
    result.append(text.substr(0, marker)).append(path).append(text.substr(marker + 2));
    return result;
}

std::string SaveLoadErrorText(
    const std::exception_ptr& error, std::string_view path, res::StringId defaultMessage)
{
    try {
        // A null pointer throws nothing and so also ends at the default message.
        if (error)
            std::rethrow_exception(error);
    } catch (const image::CFileException& fileError) {
        return FileErrorText(fileError.m_cause, path);
    } catch (...) {
    }
    return std::string(res::LoadString(defaultMessage));
}

void ReportSaveLoadException(platform::MessageBox& messageBox, const std::exception_ptr& error,
    std::string_view path, res::StringId defaultMessage)
{
    messageBox.showExclamation(SaveLoadErrorText(error, path, defaultMessage));
}

} // namespace zentak::doc
