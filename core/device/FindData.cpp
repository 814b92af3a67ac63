/*
 * Reads and writes the fixed find-data record byte by byte, so the layout does not depend on the
 * host's byte order or struct padding. FillFindData builds a record that the readers here take
 * apart again.
 */
#include "device/FindData.h"

#include <algorithm>

namespace device {
namespace {

constexpr std::size_t kAttributesOffset = 0;
constexpr std::size_t kSizeHighOffset = 28;
constexpr std::size_t kSizeLowOffset = 32;
constexpr std::size_t kNameOffset = 40;

void PutLe32(FindData& data, std::size_t offset, std::uint32_t value) {
    // Lowest byte first: 0x12345678 is stored as 78 56 34 12.
    for (std::size_t k = 0; k < 4; ++k)
        data.bytes[offset + k] = static_cast<std::uint8_t>(value >> (8 * k));
}

std::uint32_t GetLe32(const FindData& data, std::size_t offset) {
    std::uint32_t value = 0;
    for (std::size_t k = 0; k < 4; ++k)
        value |= std::uint32_t{data.bytes[offset + k]} << (8 * k);
    return value;
}

}  // namespace

std::uint32_t FindDataAttributes(const FindData& data) {
    return GetLe32(data, kAttributesOffset);
}

bool FindDataEmptyBeforeName(const FindData& data) {
    return std::all_of(data.bytes.begin(), data.bytes.begin() + kNameOffset,
                       [](std::uint8_t byte) { return byte == 0; });
}

std::uint64_t FindDataSize(const FindData& data) {
    // The high half is widened before the shift; high 1 and low 2 give 4294967298.
    return std::uint64_t{GetLe32(data, kSizeHighOffset)} << 32 | GetLe32(data, kSizeLowOffset);
}

std::u16string FindDataName(const FindData& data) {
    std::u16string name;
    // The bound stops a name without a terminator at the record's end: 40 + 2 * 260 = 560.
    for (std::size_t unit = 0; unit < kMaxDevicePath; ++unit) {
        const std::size_t at = kFindDataNameOffset + 2 * unit;
        const auto c = static_cast<char16_t>(data.bytes[at] | (data.bytes[at + 1] << 8));
        if (c == 0)
            break;
        name.push_back(c);
    }
    return name;
}

void FillFindData(FindData& data, std::u16string_view name, std::uint32_t attributes,
                  std::uint64_t size) {
    // Clearing first removes old contents and supplies the name's terminator.
    data.bytes.fill(0);
    PutLe32(data, kAttributesOffset, attributes);
    PutLe32(data, kSizeHighOffset, static_cast<std::uint32_t>(size >> 32));
    PutLe32(data, kSizeLowOffset, static_cast<std::uint32_t>(size));
    // A longer name is cut to 259 units, leaving room for the terminator.
    const std::size_t units = std::min(name.size(), kMaxDevicePath - 1);
    for (std::size_t unit = 0; unit < units; ++unit) {
        const std::size_t at = kFindDataNameOffset + 2 * unit;
        data.bytes[at] = static_cast<std::uint8_t>(name[unit] & 0xFF);
        data.bytes[at + 1] = static_cast<std::uint8_t>(name[unit] >> 8);
    }
}

}  // namespace device
