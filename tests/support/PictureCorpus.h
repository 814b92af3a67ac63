#pragma once
// Corpus pictures as named test parameters, and their reference renderings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "imaging/DecodedImage.h"
#include "imaging/ImageError.h"
#include "platform/Surface.h"

namespace testing_support {

// Every file in corpus/<folder> (e.g. "jpeg/good"), sorted by name; none without the corpus.
inline std::vector<std::filesystem::path> CorpusFiles(const std::string& folder) {
    std::vector<std::filesystem::path> files;
    auto corpus = CorpusDir();
    if (!corpus || !std::filesystem::is_directory(*corpus / folder))
        return files;
    for (const auto& entry : std::filesystem::directory_iterator(*corpus / folder)) {
        if (entry.is_regular_file())
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The outcome recorded for each corpus file a reader may refuse, by file name: the error, or None
// for a file that reads.
using RecordedOutcomes = std::map<std::string, imaging::ImageError>;

// Whether the decode of file gave the outcome recorded for it; a refused file must leave no
// pixels. A file with no recorded outcome fails, so a new corpus file is never passed unseen.
inline testing::AssertionResult HasRecordedOutcome(const RecordedOutcomes& outcomes,
                                                   const std::filesystem::path& file,
                                                   const imaging::DecodeResult& result) {
    const auto recorded = outcomes.find(file.filename().string());
    if (recorded == outcomes.end())
        return testing::AssertionFailure()
               << "no recorded outcome; got " << imaging::ImageErrorName(result.error);
    if (result.error != recorded->second)
        return testing::AssertionFailure()
               << "got " << imaging::ImageErrorName(result.error) << ", recorded "
               << imaging::ImageErrorName(recorded->second);
    if (!result.ok() && !result.image.pixels.IsEmpty())
        return testing::AssertionFailure() << "refused, yet pixels are left";
    return testing::AssertionSuccess();
}

// A test name from the file name: letters and digits kept, everything else '_'.
inline std::string CaseName(const testing::TestParamInfo<std::filesystem::path>& info) {
    std::string name = info.param.filename().string();
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

// corpus/reference/<format>/<split>/<stem><extension> for corpus/<format>/<split>/<file>.
inline std::optional<std::filesystem::path> ReferenceFor(const std::filesystem::path& file,
                                                         const std::string& extension) {
    const auto split = file.parent_path();
    const auto format = split.parent_path();
    const auto path = format.parent_path() / "reference" / format.filename() / split.filename() /
                      (file.stem().string() + extension);
    if (!std::filesystem::exists(path))
        return std::nullopt;
    return path;
}

// The largest difference of any channel between two surfaces of one size, over the pixels
// where `include` (one byte a pixel, may be empty for all) is non-zero.
inline int MaxChannelDifference(const platform::Surface& a, const platform::Surface& b,
                                const std::vector<std::uint8_t>& include = {}) {
    int worst = 0;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * a.Width() + x;
            if (!include.empty() && include[i] == 0)
                continue;
            const platform::Color p = a.GetPixel(x, y);
            const platform::Color q = b.GetPixel(x, y);
            worst = std::max({worst, std::abs(int(platform::RedOf(p)) - int(platform::RedOf(q))),
                              std::abs(int(platform::GreenOf(p)) - int(platform::GreenOf(q))),
                              std::abs(int(platform::BlueOf(p)) - int(platform::BlueOf(q)))});
        }
    }
    return worst;
}

}  // namespace testing_support
