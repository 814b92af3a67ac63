/*
 * Makes zips in two ways. WriteZip hands its entries to libzip, which does the packing when the
 * archive is closed. WriteZeroBomb compresses one block of zeros, works out the checksum and sizes
 * by arithmetic, and writes header, repeated data, directory and end record itself, so the stated
 * size can be whatever the test wants. Put16, Put32 and Deflate serve only this second way.
 */
#include "support/ZipFixture.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

#include <zip.h>
#include <zlib.h>

#include "platform/System.h"
#include "platform/Utf8Path.h"

namespace testing_support {
namespace {

// Zip numbers are stored low byte first, so Put32 of 0x04034b50 writes 50 4b 03 04.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// Raw deflate output for `input` with the given flush.
std::vector<std::uint8_t> Deflate(z_stream& stream, const std::vector<std::uint8_t>& input,
                                  int flush) {
    // One deflate call must take all the input, so the buffer has room to spare. The extra 1024
    // bytes also leave space for the closing block when the input is empty.
    std::vector<std::uint8_t> out(input.size() + 1024);
    stream.next_in = const_cast<Bytef*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, flush);
    // avail_out is what deflate left unused; the rest is its output.
    out.resize(out.size() - stream.avail_out);
    return out;
}

}  // namespace

void WriteZip(const std::filesystem::path& path, const std::vector<ZipEntry>& entries) {
    int error = 0;
    zip_t* archive =
        zip_open(platform::Utf8FromPath(path).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        throw std::runtime_error("cannot make the test zip");
    for (const ZipEntry& entry : entries) {
        // The final 0 tells libzip not to free the bytes. It does not copy them either, so entries
        // must stay alive and unchanged until zip_close has read them.
        zip_source_t* source =
            zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
        const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source, 0);
        if (index < 0)
            throw std::runtime_error("cannot add " + entry.name);
        if (entry.unixMode)
            zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0,
                                             ZIP_OPSYS_UNIX, *entry.unixMode << 16);
    }
    if (zip_close(archive) != 0)
        throw std::runtime_error("cannot write the test zip");
}

void WriteZeroBomb(const std::filesystem::path& path, const std::string& name, std::uint64_t zeros,
                   std::uint32_t declaredSize) {
    constexpr std::size_t kBlock = 1u << 20;
    const std::vector<std::uint8_t> block(kBlock, 0);
    z_stream stream{};
    // Negative window bits give raw deflate without the zlib header and trailer, which is the form
    // a zip entry holds.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    // After a full flush nothing refers back, so the same bytes may follow themselves.
    const std::vector<std::uint8_t> repeated = Deflate(stream, block, Z_FULL_FLUSH);
    // Made by the same stream after the flush, so it carries on at a byte boundary and ends the
    // data after any number of repeats.
    const std::vector<std::uint8_t> last = Deflate(stream, {}, Z_FINISH);
    deflateEnd(&stream);
    // 3 MiB of zeros, for example, makes three blocks.
    const std::uint64_t blocks = zeros / kBlock;
    const uLong blockCrc = crc32(0, block.data(), kBlock);
    uLong crc = 0;
    // Combining the block's checksum with itself gives the CRC of the whole unpacked data without
    // passing over it.
    for (std::uint64_t i = 0; i < blocks; ++i)
        crc = crc32_combine(crc, blockCrc, kBlock);
    const std::uint64_t packed = blocks * repeated.size() + last.size();

    std::vector<std::uint8_t> header;
    // The run of fields that the local header and the directory record share. The record has one
    // more field in front, which is why a Put16 precedes the call there.
    auto common = [&](std::vector<std::uint8_t>& out) {
        Put16(out, 20), Put16(out, 0), Put16(out, 8), Put16(out, 0), Put16(out, 0x21);
        Put32(out, static_cast<std::uint32_t>(crc)), Put32(out, static_cast<std::uint32_t>(packed));
        Put32(out, declaredSize), Put16(out, static_cast<std::uint32_t>(name.size()));
        Put16(out, 0);
    };
    Put32(header, 0x04034b50);
    common(header);
    header.insert(header.end(), name.begin(), name.end());
    std::vector<std::uint8_t> directory;
    Put32(directory, 0x02014b50);
    Put16(directory, 20);
    common(directory);
    Put16(directory, 0), Put16(directory, 0), Put16(directory, 0), Put32(directory, 0);
    Put32(directory, 0);  // local header at offset 0
    directory.insert(directory.end(), name.begin(), name.end());
    // The directory starts right after the header and the packed data, so the writes below must
    // keep this order.
    const std::uint64_t directoryAt = header.size() + packed;
    std::vector<std::uint8_t> end;
    Put32(end, 0x06054b50), Put16(end, 0), Put16(end, 0), Put16(end, 1), Put16(end, 1);
    Put32(end, static_cast<std::uint32_t>(directory.size()));
    Put32(end, static_cast<std::uint32_t>(directoryAt)), Put16(end, 0);

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(platform::OpenFile(path, "wb"),
                                                         &std::fclose);
    std::fwrite(header.data(), 1, header.size(), file.get());
    for (std::uint64_t i = 0; i < blocks; ++i)
        std::fwrite(repeated.data(), 1, repeated.size(), file.get());
    std::fwrite(last.data(), 1, last.size(), file.get());
    std::fwrite(directory.data(), 1, directory.size(), file.get());
    std::fwrite(end.data(), 1, end.size(), file.get());
}

}  // namespace testing_support
