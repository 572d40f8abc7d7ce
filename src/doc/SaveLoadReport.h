#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "image/CFileException.h"
#include "res/Strings.h"

namespace zentak::platform {
class MessageBox;
}

namespace zentak::doc {

// The text of a file error's cause as the user reads it, the file's path put
// in place of %1.
std::string FileErrorText(image::CFileException::Cause cause, std::string_view path);

// What the save/load error report says about `error`: for a file error the
// text of its cause with `path` in it, for anything else (lack of memory)
// the default message `defaultMessage`. The path is the one the user named,
// not the name of a file written on the way.
std::string SaveLoadErrorText(
    const std::exception_ptr& error, std::string_view path, res::StringId defaultMessage);

// Shows that text in the program's message box.
void ReportSaveLoadException(platform::MessageBox& messageBox, const std::exception_ptr& error,
    std::string_view path, res::StringId defaultMessage);

} // namespace zentak::doc
