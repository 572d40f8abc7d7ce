/*
 * Improves a palette by repeated passes of k-means over weighted colour samples. A histogram is
 * first reduced to samples, each with a colour, a pixel count and channel sums. Each pass then
 * assigns every sample to an entry, moves entries to the mean of their samples, and gives unused
 * or missing places to the colours served worst. The passes end when nothing changes or the limit
 * is reached.
 */
#include "image/KMeansRefiner.h"

#include <algorithm>

#include "image/ParallelBands.h"
#include "image/SortedNearestSearch.h"

namespace zentak::image {

namespace {

    struct Sums {
        std::uint64_t count = 0;
        std::uint64_t red = 0;
        std::uint64_t green = 0;
        std::uint64_t blue = 0;

        Sums& operator+=(const ColorSample& s)
        {
            count += s.count, red += s.red, green += s.green, blue += s.blue;
            return *this;
        }
        Sums& operator+=(const Sums& s)
        {
            count += s.count, red += s.red, green += s.green, blue += s.blue;
            return *this;
        }

        PaletteColor Mean() const
        {
            // Rounds to the nearest whole value, halves upwards: sum 7 over 2 pixels gives (14 +
            // 2) / 4 = 4. The count must not be zero, so RefinePalette passes over entries without
            // samples before asking for a mean.
            const auto mean
                = [&](std::uint64_t sum) { return std::uint8_t((sum * 2 + count) / (count * 2)); };
            return PaletteColor { mean(red), mean(green), mean(blue) };
        }
    };

    std::int64_t Distance(std::uint32_t rgb, const PaletteColor& c)
    {
        const std::int64_t dr = std::int64_t((rgb >> 16) & 0xff) - c.red;
        const std::int64_t dg = std::int64_t((rgb >> 8) & 0xff) - c.green;
        const std::int64_t db = std::int64_t(rgb & 0xff) - c.blue;
        return dr * dr + dg * dg + db * db;
    }

    PaletteColor ToColor(std::uint32_t rgb)
    {
        return PaletteColor { std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb) };
    }

    // The samples that add most to the error (pixels × squared distance to their
    // entry), most first, ties to the earlier sample.
    std::vector<std::uint32_t> WorstServed(const std::vector<ColorSample>& samples,
        const std::vector<std::uint32_t>& assignment, const std::vector<PaletteColor>& palette,
        std::size_t wanted)
    {
        std::vector<std::pair<std::int64_t, std::size_t>> errors;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const std::int64_t d = Distance(samples[i].rgb, palette[assignment[i]]);
            // A sample that its entry matches exactly is left out, since seeding from it would
            // only duplicate that entry.
            if (d > 0)
                errors.emplace_back(d * std::int64_t(samples[i].count), i);
        }
        wanted = std::min(wanted, errors.size());
        std::partial_sort(errors.begin(), errors.begin() + std::ptrdiff_t(wanted), errors.end(),
            [](const auto& a, const auto& b) {
                // The tie on the sample index fixes the order completely; partial_sort alone
                // promises none for equal errors.
                return a.first != b.first ? a.first > b.first : a.second < b.second;
            });
        std::vector<std::uint32_t> worst;
        for (std::size_t i = 0; i < wanted; ++i)
            worst.push_back(samples[errors[i].second].rgb);
        return worst;
    }

} // namespace

std::vector<ColorSample> SamplesOf(const ColorHistogram& histogram)
{
    std::vector<ColorSample> samples;
    // With exact colours the sums follow from the count: 3 pixels of 0x102030 give red 48, green
    // 96 and blue 144.
    if (histogram.HasExactColors()) {
        samples.reserve(histogram.ExactColors().size());
        for (const ColorCount& c : histogram.ExactColors())
            samples.push_back(ColorSample { c.rgb, c.count, std::uint64_t(c.count) * ((c.rgb >> 16) & 0xff),
                std::uint64_t(c.count) * ((c.rgb >> 8) & 0xff), std::uint64_t(c.count) * (c.rgb & 0xff) });
        return samples;
    }
    samples.reserve(histogram.Cells().size());
    for (const ColorHistogram::Cell& c : histogram.Cells()) {
        Sums sums;
        sums.count = c.count, sums.red = c.red, sums.green = c.green, sums.blue = c.blue;
        // The rounded mean serves only for comparing distances. The cell's own sums go into the
        // sample unrounded, so later means do not build up rounding errors.
        const PaletteColor mean = sums.Mean();
        samples.push_back(
            ColorSample { std::uint32_t(mean.red) << 16 | std::uint32_t(mean.green) << 8 | mean.blue, c.count,
                c.red, c.green, c.blue });
    }
    return samples;
}

void RefinePalette(const std::vector<ColorSample>& samples, std::vector<PaletteColor>& palette,
    std::size_t size, int maxPasses)
{
    if (samples.empty() || size == 0)
        return;
    // The search needs at least one entry, and the initial assignment of 0 must point at a real
    // one. The other places fill up from the worst-served colours.
    if (palette.empty())
        palette.push_back(ToColor(samples.front().rgb));

    std::vector<std::uint32_t> assignment(samples.size(), 0);
    std::vector<Sums> sums;
    // A pass compares each sample with a share of the entries; threads (and
    // the wait for the slowest of them) pay off only for a good deal of that
    // work, which a table of 16 entries rarely makes.
    const unsigned bands = BandCountFor(samples.size() * size, std::size_t(1) << 20);
    std::vector<std::vector<Sums>> bandSums(bands);
    for (int pass = 0; pass < maxPasses; ++pass) {
        // Built anew in each pass, because the entries have moved or grown in number since the
        // last one.
        const SortedNearestSearch search(palette);
        RunBands(bands, [&](unsigned band) {
            // Each band writes only its own sums and its own range of `assignment`, so no locks
            // are needed. The sums are whole numbers, so adding them up gives the same result
            // however the samples were divided.
            std::vector<Sums>& partial = bandSums[band];
            partial.assign(palette.size(), Sums {});
            const std::size_t end = BandBegin(samples.size(), bands, band + 1);
            for (std::size_t i = BandBegin(samples.size(), bands, band); i < end; ++i) {
                assignment[i] = search.Nearest(samples[i].rgb, assignment[i]);
                partial[assignment[i]] += samples[i];
            }
        });
        sums.assign(palette.size(), Sums {});
        for (const std::vector<Sums>& partial : bandSums)
            for (std::size_t e = 0; e < palette.size(); ++e)
                sums[e] += partial[e];

        bool moved = false;
        std::vector<std::size_t> idle;
        for (std::size_t e = 0; e < palette.size(); ++e) {
            if (sums[e].count == 0) {
                idle.push_back(e);
                continue;
            }
            const PaletteColor centre = sums[e].Mean();
            if (!(centre == palette[e])) {
                palette[e] = centre;
                moved = true;
            }
        }
        // A palette already larger than `size` is not cut down; it just gets no new entries.
        const std::size_t missing = size > palette.size() ? size - palette.size() : 0;
        if (!idle.empty() || missing > 0) {
            // Errors are measured against the moved entries but with this pass's assignment. With
            // 3 entries, one of them idle, and a size of 4, two seeds are asked for; fewer come
            // back when too few samples are off their entry.
            const std::vector<std::uint32_t> seeds
                = WorstServed(samples, assignment, palette, idle.size() + missing);
            std::size_t next = 0;
            // Idle entries are refilled before new ones are appended, and those left without a
            // seed keep their colour. Indices in `assignment` stay valid because entries are never
            // removed.
            for (std::size_t e : idle)
                if (next < seeds.size())
                    palette[e] = ToColor(seeds[next++]), moved = true;
            while (next < seeds.size())
                palette.push_back(ToColor(seeds[next++])), moved = true;
        }
        // Reseeding counts as movement, so new entries get a pass of their own if the limit allows
        // one.
        if (!moved)
            break;
    }
}

} // namespace zentak::image
