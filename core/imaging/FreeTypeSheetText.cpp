/*
 * Measures and draws UTF-8 labels with FreeType, or offers no text at all when PALTRUNE_FREETYPE
 * is not defined. The loader reads the font file into memory, opens it as two faces, one for each
 * text size, and passes library, bytes and faces to a FreeTypeText that owns them. Width and Draw
 * both split text with CodePoints and fetch glyphs through Load, so they step by the same
 * advances. Each Load overwrites its face's single glyph slot, so even the const methods change
 * shared state, and one object must not serve two threads at once.
 */
#include "imaging/FreeTypeSheetText.h"

#ifdef PALTRUNE_FREETYPE
#include <ft2build.h>
#include FT_FREETYPE_H
#endif

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/FileOps.h"

namespace imaging {

#ifndef PALTRUNE_FREETYPE

std::unique_ptr<SheetText> LoadFreeTypeSheetText(const std::string&) {
    return nullptr;
}

#else

namespace {

// Pixel sizes near the bitmap font's magnified cells, so the sheet keeps its proportions.
constexpr FT_UInt kBodyPixels = 15;
constexpr FT_UInt kTitlePixels = 22;
// Far above any font a system ships; a larger file is not read.
constexpr std::size_t kMaxFontFileBytes = 64u << 20;

// The code points of UTF-8 text; a byte that begins no valid sequence reads as U+FFFD.
std::vector<char32_t> CodePoints(std::string_view text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The count of continuation bytes the lead byte promises; -1 marks a byte that cannot
        // lead, such as a stray continuation byte.
        const int extra = b < 0x80             ? 0
                          : (b & 0xE0) == 0xC0 ? 1
                          : (b & 0xF0) == 0xE0 ? 2
                          : (b & 0xF8) == 0xF0 ? 3
                                               : -1;
        // The shift leaves just the lead byte's payload bits. For E2 82 AC, extra is 2 and the
        // mask 0x0F, so cp goes 0x2, 0x82, 0x20AC.
        char32_t cp = extra <= 0 ? b : (b & (0x3Fu >> extra));
        bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            ok = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3Fu);
        }
        // Only one byte is skipped, so the bytes after a broken lead are tried again as leads: E2
        // 41 42 gives U+FFFD, then A and B.
        if (!ok) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

class FreeTypeText final : public SheetText {
  public:
    FreeTypeText(FT_Library library, std::vector<std::uint8_t> bytes, FT_Face body, FT_Face title)
        : m_library(library), m_bytes(std::move(bytes)), m_body(body), m_title(title) {}
    ~FreeTypeText() override {
        // Faces go before the library, since FT_Done_FreeType would destroy them too. m_bytes is
        // freed after this body, when no face reads it any more.
        FT_Done_Face(m_body);
        FT_Done_Face(m_title);
        FT_Done_FreeType(m_library);
    }
    FreeTypeText(const FreeTypeText&) = delete;
    FreeTypeText& operator=(const FreeTypeText&) = delete;

    int Width(std::string_view text, TextRole role) const override {
        int width = 0;
        for (char32_t cp : CodePoints(text))
            if (Load(role, cp, FT_LOAD_DEFAULT))
                width += static_cast<int>(FaceOf(role)->glyph->advance.x >> 6);
        return width;
    }
    int LineHeight(TextRole role) const override {
        // Metrics are in 1/64 pixel and the descender is negative, so subtracting it adds its
        // depth. Ascender 1000 and descender -250 give 1250, rounded up to 20 pixels, plus 3 of
        // spacing: 23.
        const FT_Size_Metrics& m = FaceOf(role)->size->metrics;
        return static_cast<int>((m.ascender - m.descender + 63) >> 6) + 3;
    }
    int CapHeight(TextRole role) const override {
        // An estimate from the ascender, not a measured capital: 896 / 64 is 14, less 3 gives 11.
        return static_cast<int>((FaceOf(role)->size->metrics.ascender + 32) >> 6) - 3;
    }
    void Draw(platform::Surface& surface, int x, int y, std::string_view text,
              platform::Color color, TextRole role) const override {
        const FT_Face face = FaceOf(role);
        // y is the top of the line, while FreeType places glyphs from the baseline. That is why
        // bitmap_top, counted upwards, is subtracted below.
        const int baseline = y + static_cast<int>((face->size->metrics.ascender + 63) >> 6);
        int pen = x;
        for (char32_t cp : CodePoints(text)) {
            if (!Load(role, cp, FT_LOAD_RENDER))
                continue;
            const FT_GlyphSlot g = face->glyph;
            const FT_Bitmap& bitmap = g->bitmap;
            // A glyph in another pixel mode is not drawn, but the pen still moves past it.
            if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
                for (unsigned row = 0; row < bitmap.rows; ++row) {
                    // Rows lie pitch bytes apart, which can differ from the width; the cast keeps
                    // the product with the signed pitch signed.
                    const unsigned char* line =
                        bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
                    for (unsigned col = 0; col < bitmap.width; ++col)
                        BlendPixel(surface, pen + g->bitmap_left + static_cast<int>(col),
                                   baseline - g->bitmap_top + static_cast<int>(row), color,
                                   line[col]);
                }
            }
            pen += static_cast<int>(g->advance.x >> 6);
        }
    }

  private:
    FT_Face FaceOf(TextRole role) const { return role == TextRole::Title ? m_title : m_body; }
    bool Load(TextRole role, char32_t cp, FT_Int32 flags) const {
        const FT_Face face = FaceOf(role);
        FT_UInt index = FT_Get_Char_Index(face, cp);
        // Index 0 means the font lacks the character. If it lacks the question mark too, index 0
        // loads the font's own missing-glyph shape.
        if (index == 0)
            index = FT_Get_Char_Index(face, U'?');
        return FT_Load_Glyph(face, index, flags) == 0;
    }

    FT_Library m_library;
    std::vector<std::uint8_t> m_bytes;  // the font file, which the faces read from
    FT_Face m_body;
    FT_Face m_title;
};

}  // namespace

std::unique_ptr<SheetText> LoadFreeTypeSheetText(const std::string& fontFile) {
    auto bytes = platform::ReadFileStart(fontFile, kMaxFontFileBytes);
    // A read that fills the limit may be just the start of a longer file, so a size equal to the
    // limit is refused as well.
    if (!bytes || bytes->empty() || bytes->size() >= kMaxFontFileBytes)
        return nullptr;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return nullptr;
    FT_Face faces[2] = {nullptr, nullptr};
    const FT_UInt sizes[2] = {kBodyPixels, kTitlePixels};
    for (int i = 0; i < 2; ++i) {
        // FreeType does not copy the bytes, so they must outlive both faces. Each face has one
        // active size, hence two faces over the same data.
        if (FT_New_Memory_Face(library, bytes->data(), static_cast<FT_Long>(bytes->size()), 0,
                               &faces[i]) != 0 ||
            !FT_IS_SCALABLE(faces[i]) || FT_Set_Pixel_Sizes(faces[i], 0, sizes[i]) != 0) {
            // Both entries start null, so this frees what was opened whichever pass failed; the
            // library goes last.
            for (FT_Face face : faces)
                if (face != nullptr)
                    FT_Done_Face(face);
            FT_Done_FreeType(library);
            return nullptr;
        }
    }
    // The vector's buffer moves with it, so the faces keep reading the same bytes.
    return std::make_unique<FreeTypeText>(library, std::move(*bytes), faces[0], faces[1]);
}

#endif

}  // namespace imaging
