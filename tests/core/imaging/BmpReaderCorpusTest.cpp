// Every BMP of the shared corpus as a named case: good files decode to their reference
// rendering, questionable ones decode to theirs or are refused as recorded, bad ones are refused
// or read without harm.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "imaging/decoders/BmpHeader.h"
#include "imaging/decoders/BmpReader.h"
#include "support/PictureCorpus.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using imaging::ImageError;

struct CorpusFile {
    std::string split;  // good, questionable or bad
    fs::path path;
};

void PrintTo(const CorpusFile& file, std::ostream* os) {
    *os << file.path.filename().string();
}

std::vector<CorpusFile> ListCorpus() {
    std::vector<CorpusFile> files;
    for (const char* split : {"good", "questionable", "bad"}) {
        for (const fs::path& path : testing_support::CorpusFiles(std::string("bmp/") + split)) {
            if (path.extension() == ".bmp")
                files.push_back({split, path});
        }
    }
    std::sort(files.begin(), files.end(),
              [](const CorpusFile& a, const CorpusFile& b) { return a.path < b.path; });
    return files;
}

std::string CaseName(const testing::TestParamInfo<CorpusFile>& info) {
    std::string name = info.param.split + "_" + info.param.path.stem().string();
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

// The outcome we stand by for files that a reader may accept or refuse.
const testing_support::RecordedOutcomes& RecordedOutcomes() {
    constexpr ImageError kReads = ImageError::None;
    static const testing_support::RecordedOutcomes outcomes = {
        // bad: refused, or read because the faulty field is one a reader does not need
        {"badbitcount.bmp", ImageError::BmpBadBitCount},
        {"badbitssize.bmp", kReads},  // image size field ignored
        {"baddens1.bmp", kReads},     // resolution ignored
        {"baddens2.bmp", kReads},
        {"badfilesize.bmp", kReads},  // file size field ignored
        {"badheadersize.bmp", ImageError::BmpBadHeaderSize},
        {"badpalettesize.bmp", ImageError::BmpBadPalette},
        {"badplanes.bmp", ImageError::BmpBadHeader},
        {"badrle.bmp", kReads},  // runs past a row's end are dropped
        {"badrle4.bmp", kReads},
        {"badrle4bis.bmp", kReads},
        {"badrle4ter.bmp", kReads},
        {"badrlebis.bmp", kReads},
        {"badrleter.bmp", kReads},
        {"badwidth.bmp", ImageError::BmpBadHeader},
        {"image-rs_Bad_clrsUsed.bmp", ImageError::BmpBadPalette},
        {"image-rs_Bad_height.bmp", ImageError::DimensionsTooLarge},
        {"image-rs_Bad_unusual_extend_buffer_usage.bmp", ImageError::BmpTruncated},
        {"image-rs_Bad_width.bmp", ImageError::DimensionsTooLarge},
        {"pal8badindex.bmp", kReads},  // indices past the palette are black
        {"reallybig.bmp", ImageError::DimensionsTooLarge},
        {"rgb16-880.bmp", kReads},  // no blue bits: blue is 0
        {"rletopdown.bmp", ImageError::BmpBadHeader},
        {"shortfile.bmp", ImageError::BmpTruncated},
        // questionable
        {"ba-bm.bmp", kReads},
        {"image-rs_V5_A8_R8_G8_B8_Rgb_BadMask.bmp", kReads},  // masks unused without bit fields
        {"image-rs_rle_overflow.bmp", kReads},
        {"pal1huffmsb.bmp", ImageError::BmpBadCompression},
        {"pal1p1.bmp", kReads},
        {"pal2.bmp", kReads},
        {"pal2color.bmp", kReads},
        {"pal4rlecut.bmp", kReads},
        {"pal4rletrns.bmp", kReads},
        {"pal8offs.bmp", kReads},
        {"pal8os2-hs.bmp", kReads},
        {"pal8os2-sz.bmp", kReads},
        {"pal8os2sp.bmp", kReads},
        {"pal8os2v2-16.bmp", kReads},
        {"pal8os2v2-40sz.bmp", kReads},
        {"pal8os2v2-sz.bmp", kReads},
        {"pal8os2v2.bmp", kReads},
        {"pal8oversizepal.bmp", kReads},
        {"pal8rlecut.bmp", kReads},
        {"pal8rletrns.bmp", kReads},
        {"pillow_hopper_rle8_row_overflow.bmp", kReads},
        {"pillow_mmap_error.bmp", ImageError::BmpBadHeader},  // pixel offset inside the palette
        {"pillow_rgb32bf-abgr.bmp", kReads},
        {"pillow_rgb32bf-rgba.bmp", kReads},
        {"rgb16-231.bmp", kReads},
        {"rgb16-3103.bmp", kReads},
        {"rgb16faketrns.bmp", kReads},
        {"rgb24jpeg.bmp", ImageError::BmpBadCompression},
        {"rgb24largepal.bmp", kReads},
        {"rgb24lprof.bmp", kReads},
        {"rgb24png.bmp", ImageError::BmpBadCompression},
        {"rgb24prof.bmp", kReads},
        {"rgb24rle24.bmp", ImageError::BmpBadCompression},
        {"rgb32-111110.bmp", kReads},
        {"rgb32-7187.bmp", kReads},
        {"rgb32-xbgr.bmp", kReads},
        {"rgb32fakealpha.bmp", kReads},
        {"rgb32h52.bmp", kReads},
        {"rgba16-1924.bmp", kReads},
        {"rgba16-4444.bmp", kReads},
        {"rgba16-5551.bmp", kReads},
        {"rgba32-1.bmp", kReads},
        {"rgba32-1010102.bmp", kReads},
        {"rgba32-2.bmp", kReads},
        {"rgba32-61754.bmp", kReads},
        {"rgba32-81284.bmp", kReads},
        {"rgba32abf.bmp", kReads},
        {"rgba32h56.bmp", kReads},
        {"rgba64.bmp", ImageError::BmpBadBitCount},
    };
    return outcomes;
}

// Extra steps allowed for a file whose reference rounds differently: rgb32-111110 holds an
// 11-bit red of 1690, 210.53 when scaled exactly; its reference shows 210.
int ExtraTolerance(const std::string& name) {
    return name == "rgb32-111110.bmp" ? 1 : 0;
}

// The reference renderings of a file: the primary one first, then the accepted alternatives.
std::vector<fs::path> References(const CorpusFile& file) {
    std::vector<fs::path> refs;
    const fs::path folder = *testing_support::CorpusDir() / "reference" / "bmp" / file.split;
    const std::string stem = file.path.stem().string();
    if (fs::exists(folder / (stem + ".png")))
        refs.push_back(folder / (stem + ".png"));
    if (!fs::is_directory(folder))
        return refs;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(stem + ".alt-") && entry.path().extension() == ".png") {
            refs.push_back(entry.path());
        }
    }
    return refs;
}

// Per-channel tolerance: one step for channels stored in 5 or 6 bits, none otherwise.
int Tolerance(const imaging::BmpChannel& channel) {
    return channel.bits == 5 || channel.bits == 6 ? 1 : 0;
}

// Empty when the picture matches the reference wherever the reference is not transparent;
// otherwise the first difference.
std::string Mismatch(const platform::Surface& got, const testing_support::ReferenceImage& ref,
                     const imaging::BmpHeader& header, int extra) {
    if (got.Width() != ref.pixels.Width() || got.Height() != ref.pixels.Height()) {
        return "size " + std::to_string(got.Width()) + "x" + std::to_string(got.Height()) +
               " against " + std::to_string(ref.pixels.Width()) + "x" +
               std::to_string(ref.pixels.Height());
    }
    const bool fields = header.layout == imaging::BmpLayout::BitFields;
    const int tolR = (fields ? Tolerance(header.red) : 0) + extra;
    const int tolG = (fields ? Tolerance(header.green) : 0) + extra;
    const int tolB = (fields ? Tolerance(header.blue) : 0) + extra;
    for (int y = 0; y < got.Height(); ++y) {
        for (int x = 0; x < got.Width(); ++x) {
            if (ref.alpha[std::size_t(y) * got.Width() + x] == 0)
                continue;
            const platform::Color a = got.GetPixel(x, y);
            const platform::Color b = ref.pixels.GetPixel(x, y);
            const auto off = [](unsigned p, unsigned q) { return p > q ? p - q : q - p; };
            if (off(platform::RedOf(a), platform::RedOf(b)) > unsigned(tolR) ||
                off(platform::GreenOf(a), platform::GreenOf(b)) > unsigned(tolG) ||
                off(platform::BlueOf(a), platform::BlueOf(b)) > unsigned(tolB)) {
                char text[96];
                std::snprintf(text, sizeof text, "pixel (%d, %d) is %06X, reference %06X", x, y, a,
                              b);
                return text;
            }
        }
    }
    return {};
}

// Empty when the picture matches one of the file's references (or it has none).
std::string MatchAnyReference(const CorpusFile& file, const platform::Surface& got,
                              const imaging::BmpHeader& header) {
    std::string failures;
    const std::vector<fs::path> refs = References(file);
    for (const fs::path& refPath : refs) {
        const auto ref = testing_support::ReadPng(refPath);
        if (!ref)
            return "cannot read " + refPath.string();
        const std::string mismatch =
            Mismatch(got, *ref, header, ExtraTolerance(file.path.filename().string()));
        if (mismatch.empty())
            return {};
        failures += refPath.filename().string() + ": " + mismatch + "\n";
    }
    return failures;
}

class BmpCorpusTest : public testing::TestWithParam<CorpusFile> {};

TEST_P(BmpCorpusTest, DecodesOrRefusesAsExpected) {
    const CorpusFile& file = GetParam();
    const std::vector<std::uint8_t> bytes = testing_support::ReadFileBytes(file.path);
    const imaging::DecodeResult result = imaging::ReadBmp(bytes);
    const std::string name = file.path.filename().string();
    if (file.split == "good") {
        ASSERT_TRUE(result.ok()) << imaging::ImageErrorName(result.error);
    } else {
        ASSERT_TRUE(testing_support::HasRecordedOutcome(RecordedOutcomes(), file.path, result));
    }
    if (!result.ok() || file.split == "bad")
        return;
    if (file.split == "good" && name != "pillow_hopper_rle8.bmp") {
        ASSERT_FALSE(References(file).empty()) << "no reference rendering";
    }
    const imaging::BmpHeaderResult parsed = imaging::ParseBmpHeader(bytes);
    EXPECT_EQ(MatchAnyReference(file, result.image.pixels, parsed.header), "");
}

INSTANTIATE_TEST_SUITE_P(Corpus, BmpCorpusTest, testing::ValuesIn(ListCorpus()), CaseName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(BmpCorpusTest);

}  // namespace
