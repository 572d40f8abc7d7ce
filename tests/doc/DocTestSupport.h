#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "doc/CZentakDoc.h"
#include "fakes/EventLog.h"
#include "fakes/FakeMessageBox.h"
#include "fakes/FakeWaitCursor.h"
#include "fakes/FakeWindowOperations.h"
#include "image/DeviceBitmap.h"

namespace zentak::doc::testing {

// A fresh directory for one test, removed with everything in it afterwards.
class ScratchDirectory {
public:
    ScratchDirectory()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/zentak-doc-test.XXXXXX";
        if (::mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~ScratchDirectory()
    {
        std::error_code ignored;
        // Directories a test made unwritable must be opened up to be removed.
        for (auto it = std::filesystem::recursive_directory_iterator(m_path, ignored);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
            if (!it->is_symlink(ignored) && it->is_directory(ignored))
                ::chmod(it->path().c_str(), 0700);
        std::filesystem::remove_all(m_path, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::string& path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }
    // The names in the directory, sorted.
    std::vector<std::string> names() const
    {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(m_path))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }

private:
    std::string m_path;
};

inline std::vector<std::uint8_t> ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// What a direct-colour screen of `depth` delivers for a `width` x `height`
// grab: 16-bit pixels 5-6-5 at depth 16, 32-bit pixels 0x00RRGGBB at 24.
inline image::DeviceBitmap DirectScreenBitmap(std::int32_t width, std::int32_t height, std::uint16_t depth)
{
    image::DeviceBitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.depth = depth;
    if (depth == 16) {
        bitmap.bitsPerPixel = 16;
        bitmap.redMask = 0xf800;
        bitmap.greenMask = 0x07e0;
        bitmap.blueMask = 0x001f;
    } else {
        bitmap.bitsPerPixel = 32;
        bitmap.redMask = 0xff0000;
        bitmap.greenMask = 0x00ff00;
        bitmap.blueMask = 0x0000ff;
    }
    bitmap.bytesPerLine = (static_cast<std::uint32_t>(width) * bitmap.bitsPerPixel + 31) / 32 * 4;
    bitmap.pixels.resize(static_cast<std::size_t>(bitmap.bytesPerLine) * height);
    for (std::size_t i = 0; i < bitmap.pixels.size(); ++i)
        bitmap.pixels[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return bitmap;
}

// What a monochrome screen delivers: one bit a pixel, black and white map.
inline image::DeviceBitmap MonochromeScreenBitmap(std::int32_t width, std::int32_t height)
{
    image::DeviceBitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.depth = 1;
    bitmap.bitsPerPixel = 1;
    bitmap.bytesPerLine = (static_cast<std::uint32_t>(width) + 31) / 32 * 4;
    bitmap.pixels.assign(static_cast<std::size_t>(bitmap.bytesPerLine) * height, 0x55);
    bitmap.colormap = { { 0, 0, 0 }, { 255, 255, 255 } };
    return bitmap;
}

// A document wired to fakes, with its work files in `tempPath`.
struct DocFixture {
    explicit DocFixture(std::string tempPath = {})
        : doc(std::make_unique<CZentakDoc>(
            DocumentServices { window, messages, waitCursor, bitmapKind }, std::move(tempPath)))
    {
    }

    // What the screen grab does: store the new device bitmap, then update.
    void Grab(image::DeviceBitmap bitmap)
    {
        doc->m_pBitmap = std::make_unique<image::DeviceBitmap>(std::move(bitmap));
        doc->UpdateImage();
    }

    // Every caption the main window was given, in order.
    std::vector<std::string> Titles() const
    {
        std::vector<std::string> titles;
        for (const std::string& event : log)
            if (event.rfind("title ", 0) == 0)
                titles.push_back(event.substr(6));
        return titles;
    }

    fakes::EventLog log;
    fakes::FakeWindowOperations window { &log };
    fakes::FakeMessageBox messages;
    fakes::FakeWaitCursor waitCursor;
    image::BitmapKind bitmapKind = 0;
    std::unique_ptr<CZentakDoc> doc;
};

} // namespace zentak::doc::testing
