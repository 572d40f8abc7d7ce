/*
 * Runs a Python script on a BMP file and turns its text output into a DecodedBmp, so tests can
 * compare our files with an independent decoder. The output is collected in full, then the exit
 * status is checked, and only then are the lines parsed by their first word.
 */
#include "image/BmpDecoder.h"

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <sys/wait.h>

namespace zentak::image::testing {

DecodedBmp DecodeWithPillow(const std::string& path)
{
    DecodedBmp decoded;
    const std::string script = (std::filesystem::path(__FILE__).parent_path() / "decode_bmp.py").string();
    // Standard error is joined to the output, so a failing script's message ends up in the error
    // text.
    const std::string command = "/usr/bin/python3 '" + script + "' '" + path + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        decoded.error = "cannot start python";
        return decoded;
    }
    std::string output;
    char buffer[65536];
    std::size_t got;
    // Reading goes on to the end of the output before the pipe is closed, so the script can finish
    // writing.
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, got);
    const int status = ::pclose(pipe);
    // A script ended by a signal counts as a failure just like a nonzero exit code.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        decoded.error = output;
        return decoded;
    }
    std::istringstream lines(output);
    std::string line;
    // The lines may come in any order, and lines with an unknown key are ignored.
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string key;
        fields >> key;
        if (key == "type")
            fields >> decoded.type;
        else if (key == "filesize")
            fields >> decoded.fileSizeField >> decoded.fileLength;
        else if (key == "offbits")
            fields >> decoded.offBits;
        else if (key == "header")
            fields >> decoded.headerSize >> decoded.headerWidth >> decoded.headerHeight >> decoded.bitCount;
        else if (key == "pillow")
            fields >> decoded.format >> decoded.width >> decoded.height;
        else if (key == "pixels") {
            // The rest of the line is hexadecimal, one word per pixel, in the order the script
            // prints them.
            std::string hex;
            while (fields >> hex)
                decoded.pixels.push_back(static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16)));
        }
    }
    decoded.ok = true;
    return decoded;
}

} // namespace zentak::image::testing
