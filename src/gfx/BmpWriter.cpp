// Encoding of the plain and the packed bitmap layouts, and the compressor of
// the packed index stream: a lazy matcher choosing among runs, copies from
// up to 255 bytes back and literal blocks by the bytes each saves.
#include "gfx/BmpWriter.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "gfx/BmpCodec.h"
#include "util/Stream.h"

namespace {

constexpr int kMaxCount = 255;  // longest run, copy or literal block
constexpr int kMaxDistance = 255;

void PutU16(std::vector<uint8_t>* out, size_t at, uint32_t value) {
    (*out)[at] = static_cast<uint8_t>(value);
    (*out)[at + 1] = static_cast<uint8_t>(value >> 8);
}

void PutU32(std::vector<uint8_t>* out, size_t at, uint32_t value) {
    PutU16(out, at, value & 0xFFFF);
    PutU16(out, at + 2, value >> 16);
}

// The fields both layouts share: type, file size, pixel data offset,
// header size, width, height, planes, bit depth, compression, image size and
// resolution. The rest stays 0.
void PutCommonHeader(std::vector<uint8_t>* out, const BmpImage& image, uint32_t dataOffset,
                     uint16_t bitCount, uint32_t compression, uint32_t imageSize) {
    (*out)[0] = 'B';
    (*out)[1] = 'M';
    PutU32(out, 2, static_cast<uint32_t>(out->size()));
    PutU32(out, bmp::kPixelOffset, dataOffset);
    PutU32(out, bmp::kFileHeaderSize, bmp::kInfoHeaderSize);
    PutU32(out, bmp::kWidth, static_cast<uint32_t>(image.width));
    PutU32(out, bmp::kHeight, static_cast<uint32_t>(image.height));
    PutU16(out, 26, 1);  // planes
    PutU16(out, 28, bitCount);
    PutU32(out, 30, compression);
    PutU32(out, bmp::kImageSize, imageSize);
    PutU32(out, 38, 2835);  // 72 dots per inch, in dots per metre
    PutU32(out, 42, 2835);
}

const uint16_t* RowOf(const BmpImage& image, int y) {
    return image.pixels + static_cast<ptrdiff_t>(y) * image.pitch;
}

void EncodePlain(const BmpImage& image, std::vector<uint8_t>* out) {
    constexpr uint32_t kBitFields = 3;
    constexpr size_t kDataOffset = bmp::kFileHeaderSize + bmp::kInfoHeaderSize + 12;
    size_t stride = static_cast<size_t>(bmp::RowBytes(image.width));
    size_t dataSize = stride * image.height;
    out->assign(kDataOffset + dataSize, 0);
    PutCommonHeader(out, image, kDataOffset, 16, kBitFields, static_cast<uint32_t>(dataSize));
    PutU32(out, 54, 0xF800);  // red, green and blue masks
    PutU32(out, 58, 0x07E0);
    PutU32(out, 62, 0x001F);
    for (int y = 0; y < image.height; ++y) {
        const uint16_t* row = RowOf(image, y);
        size_t at = kDataOffset + stride * (image.height - 1 - y);
        for (int x = 0; x < image.width; ++x) {
            PutU16(out, at + 2 * static_cast<size_t>(x), row[x]);
        }
    }
}

bool EncodePalettised(const BmpImage& image, bool pack, std::vector<uint8_t>* out) {
    // The palette in order of first appearance.
    std::unique_ptr<int16_t[]> indexOf(new int16_t[65536]);
    std::fill(indexOf.get(), indexOf.get() + 65536, int16_t{-1});
    std::vector<uint16_t> palette;
    int stride = static_cast<int>(bmp::RowBytes(image.width));
    int slots = stride / 2;  // row padding included
    std::vector<uint8_t> indices(static_cast<size_t>(slots) * image.height);
    for (int y = 0; y < image.height; ++y) {
        const uint16_t* row = RowOf(image, y);
        uint8_t* line = &indices[static_cast<size_t>(image.height - 1 - y) * slots];
        for (int x = 0; x < image.width; ++x) {
            int16_t& index = indexOf[row[x]];
            if (index < 0) {
                if (palette.size() == bmp::kMaxPalette) {
                    return false;
                }
                index = static_cast<int16_t>(palette.size());
                palette.push_back(row[x]);
            }
            line[x] = static_cast<uint8_t>(index);
        }
        // Padding repeats the row's last index, which packs best.
        for (int x = image.width; x < slots; ++x) {
            line[x] = line[image.width - 1];
        }
    }
    std::vector<uint8_t> stream = pack ? PackIndices(indices.data(), indices.size()) : indices;
    size_t paletteBytes = palette.size() * 2;
    size_t dataOffset = bmp::kPackedHeaderSize + paletteBytes;
    if (dataOffset + stream.size() > UINT32_MAX) {
        return false;
    }
    out->assign(dataOffset + stream.size(), 0);
    uint32_t imageSize = static_cast<uint32_t>(stride) * image.height;
    PutCommonHeader(out, image, static_cast<uint32_t>(dataOffset), 8, 0, imageSize);
    PutU16(out, bmp::kReserved1, 1);  // marks the packed layout
    PutU16(out, bmp::kPackedFlag, pack ? 1 : 0);
    PutU32(out, bmp::kIndexCount, static_cast<uint32_t>(indices.size()));
    PutU32(out, bmp::kPackedSize, static_cast<uint32_t>(stream.size()));
    PutU32(out, bmp::kPaletteSize, static_cast<uint32_t>(paletteBytes));
    PutU32(out, bmp::kPaletteEntries, static_cast<uint32_t>(palette.size()));
    for (size_t i = 0; i < palette.size(); ++i) {
        PutU16(out, bmp::kPackedHeaderSize + 2 * i, palette[i]);
    }
    std::copy(stream.begin(), stream.end(), out->begin() + static_cast<ptrdiff_t>(dataOffset));
    return true;
}

// The best command starting at one position, judged by the bytes it saves
// against writing its bytes as literals.
struct Choice {
    enum Kind { None, Run, Copy } kind = None;
    int length = 0;
    int distance = 0;
    int Saving() const { return kind == Run ? length - 2 : kind == Copy ? length - 3 : 0; }
};

Choice BestAt(const uint8_t* in, size_t count, size_t i) {
    Choice best;
    size_t limit = std::min<size_t>(count - i, kMaxCount);
    size_t run = 1;
    while (run < limit && in[i + run] == in[i]) {
        ++run;
    }
    if (run >= 2) {
        best = Choice{Choice::Run, static_cast<int>(run), 0};
    }
    size_t farthest = std::min<size_t>(i, kMaxDistance);
    for (size_t d = 1; d <= farthest; ++d) {
        const uint8_t* from = in + i - d;
        if (from[0] != in[i] || (best.length > 0 && static_cast<size_t>(best.length) < limit &&
                                 from[best.length] != in[i + best.length])) {
            continue;
        }
        size_t n = 0;
        while (n < limit && from[n] == in[i + n]) {
            ++n;
        }
        Choice copy{Choice::Copy, static_cast<int>(n), static_cast<int>(d)};
        if (copy.Saving() > best.Saving()) {
            best = copy;
        }
    }
    return best;
}

}  // namespace

std::vector<uint8_t> PackIndices(const uint8_t* indices, size_t count) {
    std::vector<uint8_t> out;
    std::vector<uint8_t> literal;
    auto flush = [&]() {
        if (!literal.empty()) {
            out.push_back(bmp::kLiteral);
            out.push_back(static_cast<uint8_t>(literal.size()));
            out.insert(out.end(), literal.begin(), literal.end());
            literal.clear();
        }
    };
    size_t i = 0;
    Choice here = count > 0 ? BestAt(indices, count, 0) : Choice{};
    while (i < count) {
        // Inside a literal block a command must save something to pay for
        // closing the block; starting fresh it need only break even.
        bool open = !literal.empty();
        bool take = here.kind != Choice::None && here.Saving() >= (open ? 1 : 0);
        Choice after = i + 1 < count ? BestAt(indices, count, i + 1) : Choice{};
        // Lazy step: put this byte in a literal when the command one byte
        // on saves more than that literal costs.
        int deferCost = open ? 1 : 3;
        if (take && after.Saving() - deferCost > here.Saving()) {
            take = false;
        }
        if (!take) {
            literal.push_back(indices[i]);
            if (literal.size() == kMaxCount) {
                flush();
            }
            ++i;
            here = after;
            continue;
        }
        flush();
        if (here.kind == Choice::Run) {
            out.push_back(static_cast<uint8_t>(here.length));
            out.push_back(indices[i]);
        } else {
            out.push_back(bmp::kCopy);
            out.push_back(static_cast<uint8_t>(here.distance));
            out.push_back(static_cast<uint8_t>(here.length));
        }
        i += static_cast<size_t>(here.length);
        here = i < count ? BestAt(indices, count, i) : Choice{};
    }
    flush();
    return out;
}

BmpImage ImageOf(const Surface& surface) {
    BmpImage image;
    if (surface.Pixels() == nullptr) {
        return image;
    }
    image.pixels = surface.Row(0);
    image.width = surface.Width();
    image.height = surface.Height();
    image.pitch = -surface.Stride() / 2;  // the rows are stored bottom-up
    return image;
}

bool EncodeBmp(const BmpImage& image, BmpLayout layout, std::vector<uint8_t>* bytes) {
    if (image.pixels == nullptr || image.width < 1 || image.height < 1 ||
        image.width > bmp::kMaxSide || image.height > bmp::kMaxSide) {
        return false;
    }
    switch (layout) {
        case BmpLayout::Plain:
            EncodePlain(image, bytes);
            return true;
        case BmpLayout::Indexed:
            return EncodePalettised(image, false, bytes);
        case BmpLayout::Packed:
            return EncodePalettised(image, true, bytes);
    }
    return false;
}

bool WriteBmp(OutStream& out, const BmpImage& image, BmpLayout layout) {
    std::vector<uint8_t> bytes;
    if (!EncodeBmp(image, layout, &bytes)) {
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        int chunk = static_cast<int>(std::min<size_t>(bytes.size() - done, INT_MAX));
        if (out.Write(bytes.data() + done, chunk) != chunk) {
            return false;
        }
        done += static_cast<size_t>(chunk);
    }
    return true;
}
