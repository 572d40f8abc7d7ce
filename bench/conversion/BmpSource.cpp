/*
 * Turns a BMP file into a bitmap laid out like a grabbed 24-bit screen. The file is mapped
 * read-only, and its header and size are checked before any pixel is read, so the unpacking loop
 * needs no bounds checks. Several threads then convert the rows into a separate anonymous mapping,
 * which is lent to the returned bitmap and outlives the file mapping.
 */
#include "BmpSource.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace zentak::bench {

namespace {

    // The file mapped into memory for as long as it is read.
    class MappedFile {
    public:
        // Each failure throws, so a finished object holds a valid mapping of at least one byte.
        // The descriptor can be closed right after mmap because the mapping stays valid without
        // it.
        explicit MappedFile(const std::string& path)
        {
            const int fd = ::open(path.c_str(), O_RDONLY);
            if (fd < 0)
                throw std::runtime_error("cannot open " + path);
            struct stat info { };
            if (::fstat(fd, &info) != 0 || info.st_size <= 0) {
                ::close(fd);
                throw std::runtime_error("cannot read " + path);
            }
            m_size = std::size_t(info.st_size);
            void* data = ::mmap(nullptr, m_size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
            ::close(fd);
            if (data == MAP_FAILED)
                throw std::runtime_error("cannot map " + path);
            m_data = static_cast<const std::uint8_t*>(data);
        }
        ~MappedFile() { ::munmap(const_cast<std::uint8_t*>(m_data), m_size); }
        MappedFile(const MappedFile&) = delete;
        MappedFile& operator=(const MappedFile&) = delete;

        const std::uint8_t* data() const { return m_data; }
        std::size_t size() const { return m_size; }

        std::uint32_t Read32(std::size_t at) const
        {
            if (at + 4 > m_size)
                throw std::runtime_error("truncated BMP file");
            return std::uint32_t(m_data[at]) | std::uint32_t(m_data[at + 1]) << 8
                | std::uint32_t(m_data[at + 2]) << 16 | std::uint32_t(m_data[at + 3]) << 24;
        }

    private:
        const std::uint8_t* m_data = nullptr;
        std::size_t m_size = 0;
    };

    // Rounds the start up and the end down so that the hint covers whole 2 MB pages only. For 5 MB
    // starting on a 2 MB boundary that is the first 4 MB; a range with no whole huge page is
    // skipped.
    void AskForHugePages(void* data, std::size_t bytes)
    {
        constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;
        const std::uintptr_t begin
            = (reinterpret_cast<std::uintptr_t>(data) + kHugePage - 1) & ~(kHugePage - 1);
        const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kHugePage - 1);
        if (end > begin)
            ::madvise(
                reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE); // a hint; failure is harmless
    }

    // `bytes` of fresh memory, aligned to 2 MB so that all of it can be backed
    // by huge pages, unmapped when the last owner lets go.
    std::shared_ptr<std::uint8_t> MapPixelMemory(std::size_t bytes)
    {
        constexpr std::size_t kHugePage = std::size_t(2) << 20;
        // mmap promises only ordinary page alignment; the extra 2 MB let the start move up to the
        // next boundary with `bytes` still behind it.
        const std::size_t mappedBytes = bytes + kHugePage;
        void* mapped = ::mmap(nullptr, mappedBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            throw std::runtime_error("no memory for the pixels");
        const std::uintptr_t aligned
            = (reinterpret_cast<std::uintptr_t>(mapped) + kHugePage - 1) & ~std::uintptr_t(kHugePage - 1);
        auto* data = reinterpret_cast<std::uint8_t*>(aligned);
        AskForHugePages(data, bytes);
        // The deleter keeps the original address and length, since unmapping from the aligned
        // pointer could leave the front of the mapping behind.
        return std::shared_ptr<std::uint8_t>(
            data, [mapped, mappedBytes](std::uint8_t*) { ::munmap(mapped, mappedBytes); });
    }

} // namespace

image::DeviceBitmap ReadBmpAsScreen(const std::string& path)
{
    const MappedFile file(path);
    if (file.size() < 54 || file.data()[0] != 'B' || file.data()[1] != 'M')
        throw std::runtime_error(path + " is not a BMP file");
    const std::uint32_t offset = file.Read32(10);
    const std::int32_t width = std::int32_t(file.Read32(18));
    const std::int32_t rawHeight = std::int32_t(file.Read32(22));
    // The field is 16 bits wide; the upper half of this read already belongs to the compression
    // field at 30.
    const std::uint16_t bitCount = std::uint16_t(file.Read32(28) & 0xffff);
    const std::uint32_t compression = file.Read32(30);
    // INT32_MIN is refused because negating it below would overflow.
    if ((bitCount != 24 && bitCount != 32) || (compression != 0 && compression != 3) || width <= 0
        || rawHeight == 0 || rawHeight == INT32_MIN)
        throw std::runtime_error(path + ": only uncompressed 24- and 32-bit BMP files are read");
    const bool bottomUp = rawHeight > 0;
    const std::int32_t height = bottomUp ? rawHeight : -rawHeight;
    // File rows are padded to 4 bytes: 5 pixels of 24 bits take (120 + 31) / 32 * 4 = 16 bytes,
    // the last one padding.
    const std::size_t stride = (std::size_t(width) * bitCount + 31) / 32 * 4;
    if (offset + stride * std::size_t(height) > file.size())
        throw std::runtime_error(path + ": pixel rows are truncated");

    image::DeviceBitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.depth = 24;
    bitmap.bitsPerPixel = 32;
    bitmap.bytesPerLine = std::uint32_t(width) * 4;
    bitmap.redMask = 0xff0000;
    bitmap.greenMask = 0xff00;
    bitmap.blueMask = 0xff;
    // A screen grab lends the bitmap the shared memory segment the server
    // wrote into. The file's pixels likewise go into a mapping of their own
    // that the bitmap borrows: it comes zeroed from the kernel (no pass over
    // it before the rows are unpacked), and it is backed by 2 MB pages before
    // the unpacking threads first touch it.
    const std::size_t pixelBytes = std::size_t(bitmap.bytesPerLine) * std::size_t(height);
    const std::shared_ptr<std::uint8_t> pixels = MapPixelMemory(pixelBytes);

    // Rows are unpacked on all processors.
    const std::size_t bytesPerPixel = bitCount / 8;
    // The file stores blue first, so bytes 10 20 30 (hex) become 0x302010, matching the masks
    // above; a fourth byte is skipped. Slices share no rows, so the threads need no lock.
    const auto unpack = [&](std::int32_t begin, std::int32_t end) {
        for (std::int32_t y = begin; y < end; ++y) {
            const std::uint8_t* in
                = file.data() + offset + stride * std::size_t(bottomUp ? height - 1 - y : y);
            auto* out
                = reinterpret_cast<std::uint32_t*>(pixels.get() + std::size_t(y) * bitmap.bytesPerLine);
            for (std::int32_t x = 0; x < width; ++x, in += bytesPerPixel)
                out[x] = std::uint32_t(in[0]) | std::uint32_t(in[1]) << 8 | std::uint32_t(in[2]) << 16;
        }
    };
    // hardware_concurrency may return 0, hence the lower bound. A slice ends where the next
    // begins: 10 rows on 4 threads split into 0-2, 2-5, 5-7 and 7-10, end excluded.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t)
        pool.emplace_back(unpack, std::int32_t(std::int64_t(height) * t / threads),
            std::int32_t(std::int64_t(height) * (t + 1) / threads));
    // The calling thread takes the first slice. The joins must precede the return because the
    // workers use this function's locals by reference, the file mapping among them.
    unpack(0, std::int32_t(std::int64_t(height) / threads));
    for (std::thread& thread : pool)
        thread.join();
    bitmap.pixels.Lend(pixels, pixels.get(), pixelBytes);
    return bitmap;
}

} // namespace zentak::bench
