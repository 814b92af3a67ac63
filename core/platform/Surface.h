#pragma once
// An off-screen drawing surface: 32-bit colour values 0x00BBGGRR, red in the low byte, 8 bits per
// channel, so every written value reads back unchanged.
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace platform {

using Color = std::uint32_t;

// What a read outside the surface gives: counts as white, and as mask weight 1.0.
inline constexpr Color kInvalidColor = 0xFFFFFFFF;

constexpr Color Rgb(unsigned r, unsigned g, unsigned b) {
    return (r & 0xFFu) | ((g & 0xFFu) << 8) | ((b & 0xFFu) << 16);
}
constexpr unsigned RedOf(Color c) {
    return c & 0xFFu;
}
constexpr unsigned GreenOf(Color c) {
    return (c >> 8) & 0xFFu;
}
constexpr unsigned BlueOf(Color c) {
    return (c >> 16) & 0xFFu;
}

// Leaves elements made without a value uninitialised, so a decoder that writes every pixel does
// not first pay for clearing them.
template <typename T>
struct DefaultInitAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = DefaultInitAllocator<U>;
    };
    using std::allocator<T>::allocator;
    template <typename U>
    void construct(U* p) {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        std::allocator_traits<std::allocator<T>>::construct(*this, p, std::forward<Args>(args)...);
    }
};

class Surface {
  public:
    Surface() = default;
    // A width or height below 1 gives the empty surface (no bitmap selected).
    Surface(int width, int height, Color fill = 0);
    // Pixels of no defined value, for a writer that sets every one before anything reads them.
    static Surface Uninitialized(int width, int height);
    // Takes over width × height pixels whose top byte a decoder left undefined, and clears it;
    // empty when the count does not match.
    static Surface FromRgbx(int width, int height,
                            std::vector<Color, DefaultInitAllocator<Color>>&& pixels);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool IsEmpty() const { return m_width == 0; }

    Color GetPixel(int x, int y) const {
        return Contains(x, y) ? m_pixels[Index(x, y)] : kInvalidColor;
    }
    void SetPixel(int x, int y, Color c) {
        if (Contains(x, y))
            m_pixels[Index(x, y)] = c & 0x00FFFFFFu;
    }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

    // Rectangle from (left, top) to (right, bottom), right and bottom exclusive, clipped.
    void FillRect(int left, int top, int right, int bottom, Color c);
    // SRCCOPY: the width × height block of src at (sx, sy) to (dx, dy); both sides clip, and
    // source pixels outside src leave the destination as it was.
    void BitBlt(int dx, int dy, int width, int height, const Surface& src, int sx, int sy);
    // SRCAND: destination &= source over the same block.
    void AndBlt(int dx, int dy, int width, int height, const Surface& src, int sx, int sy);

    // Row y, Width() values; y must lie inside.
    Color* Row(int y) { return m_pixels.data() + Index(0, y); }
    const Color* Row(int y) const { return m_pixels.data() + Index(0, y); }
    std::span<const Color> Pixels() const { return m_pixels; }

    friend bool operator==(const Surface&, const Surface&) = default;

  private:
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
               static_cast<std::size_t>(x);
    }

    int m_width = 0;
    int m_height = 0;
    std::vector<Color, DefaultInitAllocator<Color>> m_pixels;
};

}  // namespace platform
