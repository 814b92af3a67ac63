/*
 * Hands bytes from one writer to waiting readers through a list of fixed-size pieces. The writer
 * repeats Room and Commit, then calls Close; readers sleep on one condition variable until the
 * count grows or the end is declared. One mutex guards the shared state.
 */
#include "imaging/decoders/ArrivingBytes.h"

#include <algorithm>

namespace imaging {

std::span<std::uint8_t> ArrivingBytes::Room() {
    std::lock_guard lock(m_mutex);
    const std::size_t used = m_committed % kPiece;
    // A piece is added when the last one is full; calling Room again without a Commit returns the
    // same room.
    if (used == 0 && m_committed / kPiece == m_pieces.size())
        m_pieces.push_back(std::make_unique_for_overwrite<std::uint8_t[]>(kPiece));
    return {m_pieces[m_committed / kPiece].get() + used, kPiece - used};
}

void ArrivingBytes::Commit(std::size_t count) {
    {
        std::lock_guard lock(m_mutex);
        m_committed += count;
    }
    m_arrived.notify_all();
}

void ArrivingBytes::Close(ImageError error) {
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
        m_error = error;
    }
    m_arrived.notify_all();
}

std::span<const std::uint8_t> ArrivingBytes::From(std::size_t offset) const {
    std::unique_lock lock(m_mutex);
    m_arrived.wait(lock, [&] { return m_closed || m_committed > offset; });
    if (offset >= m_committed)
        return {};
    const std::size_t piece = offset / kPiece;
    // With pieces of 524,288 bytes and 600,000 committed, offset 524,000 yields 288 bytes; the
    // next call continues in the second piece.
    const std::size_t end = std::min(m_committed, (piece + 1) * kPiece);
    return {m_pieces[piece].get() + offset % kPiece, end - offset};
}

ImageError ArrivingBytes::Finished() const {
    std::unique_lock lock(m_mutex);
    m_arrived.wait(lock, [&] { return m_closed; });
    return m_error;
}

std::vector<std::uint8_t> ArrivingBytes::Gathered() const {
    std::vector<std::uint8_t> out;
    std::lock_guard lock(m_mutex);
    out.reserve(m_committed);
    for (std::size_t at = 0; at < m_committed; at += kPiece) {
        const std::uint8_t* piece = m_pieces[at / kPiece].get();
        out.insert(out.end(), piece, piece + std::min(kPiece, m_committed - at));
    }
    return out;
}

}  // namespace imaging
