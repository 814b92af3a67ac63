#pragma once
// Bytes that one thread writes while others read them as they come: a JPEG's sequential copy is
// decoded at every scale while it is still being written.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "imaging/ImageError.h"

namespace imaging {

class ArrivingBytes {
  public:
    ArrivingBytes() = default;
    ArrivingBytes(const ArrivingBytes&) = delete;
    ArrivingBytes& operator=(const ArrivingBytes&) = delete;

    // For the one writer: room for the next bytes (never empty; may throw std::bad_alloc), which
    // Commit then shows to the readers. Bytes already committed never move.
    std::span<std::uint8_t> Room();
    void Commit(std::size_t count);
    // The end: complete (None), or why the rest never comes. Wakes every reader.
    void Close(ImageError error);

    // The bytes committed from `offset` on, up to the end of the piece they lie in; waits while
    // there are none and the writer has not closed. Empty past the end.
    std::span<const std::uint8_t> From(std::size_t offset) const;
    // Waits for the close: None once every byte is there.
    ImageError Finished() const;
    // All the bytes, once closed complete (a copy).
    std::vector<std::uint8_t> Gathered() const;

  private:
    static constexpr std::size_t kPiece = std::size_t{512} << 10;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_arrived;
    std::vector<std::unique_ptr<std::uint8_t[]>> m_pieces;
    std::size_t m_committed = 0;  // bytes the readers may read
    bool m_closed = false;
    ImageError m_error = ImageError::None;
};

}  // namespace imaging
