// Shelf packing of pictures into sheets and their encoding.
#include "art/Sheets.h"

#include <algorithm>
#include <set>

#include "gfx/BmpWriter.h"

namespace {

// Groups pictures by sheet, packs each group onto shelves and pages, then paints each page on a
// canvas and encodes it as 16-bit pixels. Placement is settled for a whole sheet before painting,
// because a canvas needs its page's final height. Each picture's record is written while its
// pixels are copied, so rectangle and pixels come from the same placement. On failure, pages
// already encoded stay in the output list.
constexpr int kMaxSheetHeight = 1024;

struct Placed {
    const SheetPicture* picture;
    int x = 0, y = 0;
    int page = 0;
};

// Uses the same limit of 128 as ToRgb565, so a picture is flagged exactly when some of its pixels
// will be stored as the key.
bool HasTransparency(const Image& img) {
    for (uint32_t p : img.pixels) {
        if (AlphaOf(p) < 128)
            return true;
    }
    return false;
}

}  // namespace

std::vector<uint16_t> ToRgb565(const Image& image, uint32_t key, uint32_t matte, bool exact) {
    std::vector<uint16_t> out(image.pixels.size());
    uint16_t keyPixel = Rgb565(key);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        uint32_t p = image.pixels[i];
        int a = AlphaOf(p);
        if (a < 128) {
            out[i] = keyPixel;
            continue;
        }
        // Only alpha 128 to 254 needs the matte; the 16-bit pixel has no alpha, so the mix is
        // fixed here.
        uint32_t rgb = a == 255 ? (p & 0xFFFFFF) : MixRgb(matte, p & 0xFFFFFF, a / 255.0f);
        uint16_t px = Rgb565(rgb);
        // Compared after conversion, since different 24-bit colours can share one 16-bit pixel:
        // both 0xFF00FF and 0xF800F8 become 0xF81F. Flipping the lowest blue bit gives 0xF81E, a
        // barely visible change.
        if (px == keyPixel && !exact)
            px ^= 0x0001;
        out[i] = px;
    }
    return out;
}

bool EncodeImage(const Image& image, uint32_t key, EncodedFile* out, bool exact) {
    std::vector<uint16_t> px = ToRgb565(image, key, 0x05070F, exact);
    // Counts distinct 16-bit values, the key included, so shades that merge in conversion count
    // once.
    std::set<uint16_t> colours(px.begin(), px.end());
    BmpImage bmp;
    // bmp only points into px, which must stay alive until EncodeBmp returns.
    bmp.pixels = px.data();
    bmp.width = image.width;
    bmp.height = image.height;
    bmp.pitch = image.width;
    out->packed = colours.size() <= 256;
    out->width = image.width;
    out->height = image.height;
    return EncodeBmp(bmp, out->packed ? BmpLayout::Packed : BmpLayout::Plain, &out->bytes);
}

bool BuildSheets(const std::vector<SheetPicture>& pictures,
                 const std::map<std::string, int>& sheetWidths, std::vector<EncodedFile>* files,
                 std::map<std::string, PictureDesc>* records, std::string* error) {
    // Sheets in order of first use, pictures of a sheet tallest first.
    std::vector<std::string> order;
    std::map<std::string, std::vector<const SheetPicture*>> groups;
    for (const SheetPicture& p : pictures) {
        if (!groups.count(p.sheet))
            order.push_back(p.sheet);
        groups[p.sheet].push_back(&p);
    }
    for (const std::string& sheet : order) {
        std::vector<const SheetPicture*> list = groups[sheet];
        // Tallest first means the first picture on a shelf sets its height. The stable sort keeps
        // pictures of equal height in their given order, so the layout is repeatable.
        std::stable_sort(list.begin(), list.end(),
                         [](const SheetPicture* a, const SheetPicture* b) {
                             return a->image.height > b->image.height;
                         });
        int widest = 0;
        for (auto* p : list)
            widest = std::max(widest, p->image.width);
        auto fixed = sheetWidths.find(sheet);
        // A given width is only a minimum: the sheet grows to its widest picture, so each one fits
        // on an empty shelf.
        int width = std::max(widest, fixed != sheetWidths.end() ? fixed->second : 256);
        // Shelves: left to right, a new shelf when the row is full, a new
        // page when the sheet would grow past the height limit.
        std::vector<Placed> placed;
        std::vector<int> pageHeights(1, 0);
        int x = 0, shelfY = 0, shelfH = 0, page = 0;
        for (auto* p : list) {
            int w = p->image.width, h = p->image.height;
            if (h > kMaxSheetHeight) {
                *error =
                    "picture " + p->name + " is taller than " + std::to_string(kMaxSheetHeight);
                return false;
            }
            // At width 256, pictures of 200x40, 100x30 and 50x20 land at (0,0), (0,40) and
            // (100,40), and the page is 70 high.
            if (x + w > width) {
                shelfY += shelfH;
                x = 0;
                shelfH = 0;
            }
            // Pictures over the limit were refused above, so a fresh page always has room for this
            // one.
            if (shelfY + h > kMaxSheetHeight) {
                ++page;
                pageHeights.push_back(0);
                x = shelfY = shelfH = 0;
            }
            placed.push_back({p, x, shelfY, page});
            x += w;
            shelfH = std::max(shelfH, h);
            pageHeights[page] = std::max(pageHeights[page], shelfY + shelfH);
        }
        for (int pg = 0; pg <= page; ++pg) {
            Image canvas(width, pageHeights[pg], 0);
            std::string file = sheet + (pg == 0 ? "" : std::to_string(pg + 1)) + ".bmp";
            for (const Placed& pl : placed) {
                if (pl.page != pg)
                    continue;
                const Image& img = pl.picture->image;
                for (int j = 0; j < img.height; ++j) {
                    // Copied rather than blended, so the alpha reaches ToRgb565 unchanged.
                    for (int i = 0; i < img.width; ++i)
                        canvas.At(pl.x + i, pl.y + j) = img.At(i, j);
                }
                PictureDesc d;
                d.bitmap = ("Data\\" + file).c_str();
                d.colorKey = kSheetKey;
                d.transparent = HasTransparency(img) ? 1 : 0;
                d.subRectFlag = 1;
                d.left = pl.x;
                d.top = pl.y;
                // Right and bottom are inclusive: a picture 16 wide at x = 32 ends at 47.
                d.right = pl.x + img.width - 1;
                d.bottom = pl.y + img.height - 1;
                (*records)[pl.picture->name] = d;
            }
            EncodedFile f;
            f.name = file;
            if (!EncodeImage(canvas, kSheetKey, &f)) {
                *error = "sheet " + file + " could not be encoded";
                return false;
            }
            files->push_back(std::move(f));
        }
    }
    return true;
}
