/*
 * Maps each ImageError to a fixed English phrase for messages.
 */
#include "imaging/ImageError.h"

namespace imaging {

// Apart from the one for None, the phrases are predicates that read on from a file's name, as in
// "photo.jpg is empty", so a new one should keep that form. The views point at string literals and
// stay valid for the whole run.
std::string_view ImageErrorName(ImageError error) {
    // There is no default case, so compilers that check enum switches can warn when a new
    // enumerator has no phrase here.
    switch (error) {
        case ImageError::None:
            return "no error";
        case ImageError::FileOpen:
            return "cannot be opened or read";
        case ImageError::NotAFile:
            return "is not a file (a folder, a pipe or a device)";
        case ImageError::FileTooLarge:
            // The figure is plain text and must be changed by hand along with
            // kMaxPictureFileBytes.
            return "is larger than 256 MB, more than any picture this program can use";
        case ImageError::Empty:
            return "is empty";
        case ImageError::UnknownFormat:
            return "is not a BMP, JPEG, GIF, PNG, WebP, HEIC or AVIF picture";
        case ImageError::BmpBadHeader:
            return "has a damaged bitmap header";
        case ImageError::BmpBadHeaderSize:
            return "has a bitmap header of unknown size";
        case ImageError::BmpBadBitCount:
            return "has an unsupported number of bits per pixel";
        case ImageError::BmpBadCompression:
            return "has an unsupported bitmap compression";
        case ImageError::BmpBadPalette:
            return "has a damaged colour palette";
        case ImageError::BmpBadBitFields:
            return "has invalid colour masks";
        case ImageError::BmpBadRle:
            return "has damaged run-length data";
        case ImageError::BmpTruncated:
            return "is truncated";
        case ImageError::DimensionsTooLarge:
            // These numbers also repeat limits held elsewhere: CheckPictureSize tests
            // kMaxPictureSide and kMaxPicturePixels.
            return "is too large (over 32,767 pixels a side or 100 megapixels)";
        case ImageError::DimensionsZero:
            return "has no pixels";
        case ImageError::JpegCorrupt:
            return "is a damaged JPEG picture";
        case ImageError::JpegUnsupported:
            return "is a JPEG picture of an unsupported kind";
        case ImageError::JpegTruncated:
            // DecodeJpeg gives this when an error stops the decode after the data ran out; a
            // cut-short file that libjpeg-turbo can pad is accepted instead.
            return "is a truncated JPEG picture";
        case ImageError::JpegTooMuchMemory:
            return "is a JPEG picture that would need too much memory to decode";
        case ImageError::JpegTooMuchWork:
            return "is a JPEG picture with too many scans for its size to decode in reasonable "
                   "time";
        case ImageError::GifCorrupt:
            return "is a damaged GIF picture";
        case ImageError::GifNoFrames:
            return "is a GIF picture without frames";
        case ImageError::GifNoColorMap:
            return "is a GIF picture without colours";
        case ImageError::OutOfMemory:
            // Unlike JpegTooMuchMemory, which reports a decode budget exceeded, this one stands
            // for an allocation that failed, as CatchOutOfMemory reports it.
            return "needs more memory than is available";
        case ImageError::PngCorrupt:
            return "is a damaged PNG picture";
        case ImageError::PngTruncated:
            return "is a truncated PNG picture";
        case ImageError::WebpCorrupt:
            return "is a damaged WebP picture";
        case ImageError::WebpTruncated:
            return "is a truncated WebP picture";
        case ImageError::HeifCorrupt:
            return "is a damaged HEIC or AVIF picture";
        case ImageError::HeifTruncated:
            return "is a truncated HEIC or AVIF picture";
        case ImageError::HeifUnsupported:
            return "is a HEIC or AVIF picture of a kind this program cannot decode";
    }
    // Reached only by a value that matches no enumerator, which a cast from a byte can produce;
    // without it the function would end with no result.
    return "cannot be read";
}

}  // namespace imaging
