#pragma once
// The find-data record of a handheld search, laid out as the remote API's CE_FIND_DATA.
#include <cstdint>
#include <string>
#include <string_view>

#include "device/DeviceLink.h"

namespace device {

inline constexpr std::uint32_t kAttributeDirectory = 0x10;
inline constexpr std::uint32_t kAttributeNormal = 0x80;
// What a folder standing for the handheld finds that the handheld's own disk never holds, marked
// so that nothing opens it: something that is no file or folder (a FIFO, a device, a socket),
// and a symbolic link leading out of the folder searched or to nothing.
inline constexpr std::uint32_t kAttributeDevice = 0x40;
inline constexpr std::uint32_t kAttributeReparsePoint = 0x400;

// The zero-terminated name at byte 40: at most 260 units, stopping early at a zero unit.
std::u16string FindDataName(const FindData& data);

// The attributes at byte 0 (kAttributeDirectory for a folder).
std::uint32_t FindDataAttributes(const FindData& data);

// The file size in the record: its high 32 bits at byte 28, its low 32 bits at byte 32.
std::uint64_t FindDataSize(const FindData& data);

// Whether every byte before the name is zero: a link that leaves the record empty but for the
// name, whose size then says nothing.
bool FindDataEmptyBeforeName(const FindData& data);

// Fills the record the way the handheld does: attributes, size and name; a name longer than 259
// units is cut there so the record always holds its terminator.
void FillFindData(FindData& data, std::u16string_view name, std::uint32_t attributes,
                  std::uint64_t size);

}  // namespace device
