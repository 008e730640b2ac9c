// Label styles and procedural generators.
#include "art/Art.h"

#include <algorithm>
#include <cmath>

#include "art/ArtGameplay.h"

using namespace palette;

namespace {

// A small deterministic generator (xorshift32), so art never depends on the
// C library's rand().
class Rng {
public:
    // Spreads small seeds over the 32 bits: seed 1 gives 2654435761 + 2654435769, which wraps to
    // 1013904234. A state of 0 must be replaced, since shifts and xors would leave it 0 for good.
    // The first four numbers are thrown away.
    explicit Rng(uint32_t seed) : state(seed * 2654435761u + 0x9E3779B9u) {
        if (!state)
            state = 1;
        for (int i = 0; i < 4; ++i)
            Next();
    }
    // Each number depends on all the draws before it, so adding, dropping or reordering a draw in
    // a generator changes the rest of its picture.
    uint32_t Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // Keeps the upper 24 bits, as many as a float holds exactly, so the largest result is 16777215
    // / 16777216 and never rounds up to 1.
    float Unit() { return (Next() >> 8) / 16777216.0f; }  // [0, 1)
    // For n of 0 or less it returns 0 without drawing a number, so the sequence does not move on.
    int Below(int n) { return n > 0 ? int(Next() % uint32_t(n)) : 0; }

private:
    uint32_t state;
};

struct Params {
    // A reference: the declaration must outlive the Params made from it.
    const PictureDecl& d;
    double Num(const char* key, double fallback) const {
        auto it = d.params.find(key);
        // A parameter given as text counts as missing here, and Text does the same for one given
        // as a number.
        return it == d.params.end() || it->second.isText ? fallback : it->second.number;
    }
    // Cuts the fraction off towards zero: 7.9 becomes 7.
    int Int(const char* key, int fallback) const { return int(Num(key, fallback)); }
    uint32_t Colour(const char* key, uint32_t fallback) const {
        // A double holds a 24-bit colour exactly; the mask drops whatever lies above it, so alpha
        // has to be added with Opaque.
        return uint32_t(Num(key, double(fallback))) & 0xFFFFFF;
    }
    // True for a parameter of either sort, even one for which Num would return its fallback.
    bool Has(const char* key) const { return d.params.count(key) != 0; }
    std::string Text(const char* key, const std::string& fallback) const {
        auto it = d.params.find(key);
        return it == d.params.end() || !it->second.isText ? fallback : it->second.text;
    }
};

// --- text --------------------------------------------------------------

// The outline the game draws with its black font: the solid glyph pixels
// spread by one pixel in all eight directions.
Image Outline(const Image& mask, uint32_t colour) {
    // One pixel larger on each side, so mask pixel (x, y) belongs at (x + 1, y + 1) and the
    // offsets 0 to 2 below cover it and its eight neighbours.
    Image out(mask.width + 2, mask.height + 2, 0);
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            if (!GlyphStrip::Solid(AlphaOf(mask.At(x, y)) / 255.0f))
                continue;
            for (int dy = 0; dy <= 2; ++dy) {
                for (int dx = 0; dx <= 2; ++dx)
                    out.Set(x + dx, y + dy, Opaque(colour));
            }
        }
    }
    return out;
}

// Outlined text, shaded from `top` to `bottom` over rows 5 to 16 of each line.
Image OutlinedText(const GlyphStrip& strip, const std::string& text, uint32_t top, uint32_t bottom,
                   uint32_t outline) {
    Image mask = strip.LabelMask(text);
    Image out = Outline(mask, outline);
    for (int y = 0; y < mask.height; ++y) {
        // The remainder starts the shading anew on each line of text. Row 5 and those above give
        // 0, row 10 gives 5 / 11 = 0.45, and row 16 and those below give 1.
        float t = std::clamp(((y % GlyphStrip::kHeight) - 5) / 11.0f, 0.0f, 1.0f);
        uint32_t c = MixRgb(top, bottom, t);
        for (int x = 0; x < mask.width; ++x) {
            // Moved by one pixel to sit inside the outline, whose image is that much larger on
            // each side. Soft edges of the glyphs blend into the outline colour.
            out.BlendCoverage(x + 1, y + 1, c, AlphaOf(mask.At(x, y)) / 255.0f);
        }
    }
    return out;
}

// Text glyphs occupy rows 4 to 18 of a 20-pixel line; this centres that band.
void DrawCentred(Image* dst, const Image& text, int cx, int cy) {
    // Row 11 is the middle of rows 4 to 18, so it is what lands on cy, whatever the height of the
    // image; this suits a single line of text. With cy 11 the image starts at row 0.
    dst->Draw(text, cx - text.width / 2, cy - 11);
}

// A plate: bevelled corners, a one-pixel border, a vertical gradient.
Image Plate(int w, int h, uint32_t topFill, uint32_t bottomFill, uint32_t border,
            uint32_t highlight) {
    Image out(w, h, 0);
    for (int y = 0; y < h; ++y) {
        // A plate one row high would divide by zero, so it takes the top colour.
        uint32_t fill = MixRgb(topFill, bottomFill, h > 1 ? y / float(h - 1) : 0.0f);
        for (int x = 0; x < w; ++x) {
            // Distances to the nearest side edge and to the nearer of top and bottom, so one test
            // serves all four corners.
            int cx = std::min(x, w - 1 - x), cy = std::min(y, h - 1 - y);
            // Leaves out three pixels per corner, (0,0), (1,0) and (0,1); the pixels whose
            // distances add up to 2 then take the border colour and close the slanted edge.
            if (cx + cy < 2)
                continue;  // bevelled corner
            bool edge = cx == 0 || cy == 0 || cx + cy == 2;
            out.At(x, y) = Opaque(edge ? border : fill);
        }
    }
    // Row 1 is the first inside the border; starting at 3 and stopping 3 short keeps the light
    // line clear of the slanted corners.
    for (int x = 3; x < w - 3; ++x)
        out.At(x, 1) = Opaque(highlight);
    return out;
}

// For labels the style stands in the generator field and the words in d.text. The text is measured
// before it is drawn, so that one too wide is an error that names its place in the manifest
// instead of being cut off.
bool MakeLabel(const ArtContext& ctx, const PictureDecl& d, Image* out, std::string* error) {
    Params p{d};
    const GlyphStrip& s = *ctx.strip;
    const std::string& style = d.generator;
    int textWidth = s.LabelWidth(d.text);
    if (style == "caption") {
        Image text = OutlinedText(s, d.text, p.Colour("top", 0xFFFFFF),
                                  p.Colour("bottom", 0xB4DCF4), 0x000000);
        // Without a width the caption is just as large as its outlined text.
        if (!p.Has("w")) {
            *out = text;
            return true;
        }
        // In a box of the given width (centred), so layouts need no widths,
        // with a margin each side (12 pixels unless given).
        int w = p.Int("w", text.width), h = p.Int("h", text.height);
        int margin = p.Int("margin", 12);
        // The width here includes the outline. In a box of 150 with margins of 12, text up to 126
        // pixels fits. The margin only limits the width; the text is centred in the whole box.
        if (text.width + 2 * margin > w) {
            *error = d.where + ": caption \"" + d.text + "\" is " + std::to_string(text.width) +
                     " pixels wide, more than " + std::to_string(w) + " less margins of " +
                     std::to_string(margin);
            return false;
        }
        *out = Image(w, h, 0);
        out->Draw(text, (w - text.width) / 2, (h - text.height) / 2);
        return true;
    }
    if (style == "item" || style == "item_sel" || style == "button" || style == "button_sel") {
        bool selected = style == "item_sel" || style == "button_sel";
        bool button = style == "button" || style == "button_sel";
        // A button grows with its words: a label of 30 pixels gives 46 and one of 20 gives the
        // least width, 40. Items share a fixed width, so a menu lines up.
        int w = p.Int("w", button ? std::max(40, textWidth + 16) : 150);
        int h = p.Int("h", 22);
        // Leaves three pixels on each side for outline and border: the usual 150-pixel plate takes
        // labels of up to 144.
        if (textWidth + 6 > w) {
            *error = d.where + ": label \"" + d.text + "\" is " + std::to_string(textWidth) +
                     " pixels wide, too wide for its " + std::to_string(w) + "-pixel plate";
            return false;
        }
        *out = selected ? Plate(w, h, 0x2AA8E0, 0x0E4C84, 0xE8FCFF, 0x9CEEFF)
                        : Plate(w, h, kNavyLight, kNavy, 0x2A5C8C, 0x24386A);
        Image text = selected ? OutlinedText(s, d.text, 0xFFFFFF, 0xFFF4C8, 0x031424)
                              : OutlinedText(s, d.text, 0xEAF4FF, 0x9CC8E8, 0x000000);
        DrawCentred(out, text, w / 2, h / 2);
        return true;
    }
    *error = d.where + ": unknown label style " + style;
    return false;
}

// --- space -------------------------------------------------------------

// Stars tile vertically (and horizontally), so two copies stacked scroll
// without a seam.
void Stars(Image* img, Rng& rng, int count, float bright, uint32_t tint, float bigShare) {
    // Each star takes the same number of draws, so with one seed a higher count keeps the earlier
    // stars where they are and adds new ones after them.
    for (int i = 0; i < count; ++i) {
        int x = rng.Below(img->width), y = rng.Below(img->height);
        // Between 0.35 and 1 times bright; the product of two random numbers leans towards 0, so
        // dim stars outnumber bright ones.
        float b = bright * (0.35f + 0.65f * rng.Unit() * rng.Unit());
        float hue = rng.Unit();
        // About half the stars go halfway to the tint, and the others 0.3 of the way to a warm
        // white.
        uint32_t colour = MixRgb(0xFFFFFF, hue < 0.5f ? tint : 0xFFE8C8, hue < 0.5f ? 0.5f : 0.3f);
        uint32_t c = ScaleRgb(colour, b);
        auto put = [&](int px, int py, float k) {
            // Adding the width after the first remainder handles negative positions: in a width of
            // 240, -1 becomes 239. A star's arm that leaves one side comes back on the other,
            // which keeps the tile seamless.
            px = (px % img->width + img->width) % img->width;
            py = (py % img->height + img->height) % img->height;
            uint32_t old = img->At(px, py);
            uint32_t add = ScaleRgb(c, k);
            // On a transparent pixel the star's colour is taken as it is, since what lies under
            // zero alpha is no colour to compare with.
            uint32_t mixed = AlphaOf(old) ? std::max(old & 0xFFFFFF, add) : add;
            img->At(px, py) = Opaque(mixed);
        };
        put(x, y, 1.0f);
        // The number is drawn whatever the share is, so changing bigShare alters which stars get
        // arms but not where the stars stand.
        if (rng.Unit() < bigShare) {
            put(x + 1, y, 0.55f);
            put(x - 1, y, 0.55f);
            put(x, y + 1, 0.55f);
            put(x, y - 1, 0.55f);
        }
    }
}

// Eases t from 0 to 1 with no slope at either end, so the noise shows no creases along its cell
// lines: 0.25 becomes 0.156 and 0.5 stays 0.5.
float Smooth(float t) {
    return t * t * (3 - 2 * t);
}

// Value noise that repeats every `period` cells in both directions.
struct PeriodicNoise {
    int period;
    std::vector<float> grid;
    // One random value for each corner of an n by n grid; the constructor draws n * n numbers.
    PeriodicNoise(int n, Rng& rng) : period(n), grid(size_t(n) * n) {
        for (float& g : grid)
            g = rng.Unit();
    }
    float At(float u, float v) const {  // u, v in cells
        int x0 = int(std::floor(u)), y0 = int(std::floor(v));
        float fx = Smooth(u - x0), fy = Smooth(v - y0);
        auto g = [&](int x, int y) {
            // The corner after the last is the first again: with a period of 3, cell 2 blends
            // towards corner 3, which is corner 0. That makes the two edges meet.
            x = ((x % period) + period) % period;
            y = ((y % period) + period) % period;
            return grid[size_t(y) * period + x];
        };
        // Blends along the upper and then the lower side of the cell, and last between the two.
        float a = g(x0, y0) + (g(x0 + 1, y0) - g(x0, y0)) * fx;
        float b = g(x0, y0 + 1) + (g(x0 + 1, y0 + 1) - g(x0, y0 + 1)) * fx;
        return a + (b - a) * fy;
    }
};

// Fractal noise over the image, seamless across its edges.
std::vector<float> Clouds(int w, int h, Rng& rng, int baseCells, int octaves) {
    std::vector<float> out(size_t(w) * h, 0.0f);
    float amp = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
        // Each octave doubles the cells: a base of 3 with five octaves gives 3, 6, 12, 24 and 48.
        int cells = baseCells << o;
        PeriodicNoise n(cells, rng);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // The image spans a whole number of cells in each direction, exactly one period,
                // so its right edge runs on into its left and its bottom into its top.
                out[size_t(y) * w + x] += amp * n.At(x * cells / float(w), y * cells / float(h));
            }
        }
        total += amp;
        amp *= 0.5f;
    }
    // Brings the sum back into 0 to 1: three octaves weigh 1 + 0.5 + 0.25 = 1.75.
    for (float& v : out)
        v /= total;
    return out;
}

Image Nebula(const Params& p) {
    int w = p.Int("w", 240), h = p.Int("h", 320);
    Rng rng(uint32_t(p.Int("seed", 1)));
    uint32_t c0 = p.Colour("c0", kSpace), c1 = p.Colour("c1", 0x1A2060),
             c2 = p.Colour("c2", 0x6040A0);
    float strength = float(p.Num("strength", 1.0));
    // Cloud, detail and stars draw from the one generator in this order; swapping them would
    // change the picture for a given seed.
    std::vector<float> cloud = Clouds(w, h, rng, 3, 5);
    std::vector<float> detail = Clouds(w, h, rng, 6, 3);
    Image img(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float v = cloud[size_t(y) * w + x];
            float d = detail[size_t(y) * w + x];
            // With strength 1, noise up to 0.38 keeps the ground colour and c1 is full from about
            // 0.8; a value of 0.6 gives 0.22 * 2.4 = 0.53.
            float t = std::clamp((v - 0.38f) * 2.4f * strength, 0.0f, 1.0f);
            float t2 = std::clamp((v * 0.6f + d * 0.4f - 0.55f) * 4.0f * strength, 0.0f, 1.0f);
            // Weighting t2 with t lets the third colour show only where the second already does,
            // so its patches lie inside the clouds.
            uint32_t c = MixRgb(MixRgb(c0, c1, t), c2, t2 * t);
            // Quantise lightly so the far layers stay within one palette.
            img.At(x, y) = Opaque(c);
        }
    }
    // Drawn last, so the stars lie over the clouds, and they wrap at the edges as the noise does.
    Stars(&img, rng, p.Int("stars", 260), float(p.Num("bright", 0.8)), p.Colour("tint", 0xA0C8FF),
          0.08f);
    return img;
}

Image Starfield(const Params& p) {
    int w = p.Int("w", 240), h = p.Int("h", 320);
    Rng rng(uint32_t(p.Int("seed", 1)));
    // Without "bg" the ground is transparent, so the field can lie over another layer; with it the
    // picture is opaque.
    Image img(w, h, p.Has("bg") ? Opaque(p.Colour("bg", 0)) : 0u);
    Stars(&img, rng, p.Int("count", 120), float(p.Num("bright", 1.0)), p.Colour("tint", 0xA0C8FF),
          float(p.Num("big", 0.15)));
    return img;
}

// Rocks that tile vertically: irregular shaded blobs with a lit edge.
Image Asteroids(const Params& p) {
    int w = p.Int("w", 240), h = p.Int("h", 320);
    Rng rng(uint32_t(p.Int("seed", 1)));
    uint32_t base = p.Colour("colour", 0x6A5A50);
    Image img(w, h, 0);
    int count = p.Int("count", 7);
    for (int i = 0; i < count; ++i) {
        float cx = rng.Unit() * w, cy = rng.Unit() * h;
        // With the usual size of 9 the radius runs from 4 to just under 13.
        float r = 4 + rng.Unit() * float(p.Num("size", 9));
        float bumps[6];
        // Six factors from 0.75 to 1.15 around the rock; the outline is blended between
        // neighbours, which gives the uneven shape.
        for (float& b : bumps)
            b = 0.75f + rng.Unit() * 0.4f;
        for (int dy = -int(r) - 3; dy <= int(r) + 3; ++dy) {
            for (int dx = -int(r) - 3; dx <= int(r) + 3; ++dx) {
                float ang = std::atan2(float(dy), float(dx));
                float k = (ang + 3.14159265f) / 6.2831853f * 6;
                // The angle runs over 0 to 6 with 6 itself included, at the far left; the
                // remainder takes that back to the first factor, as it does for the neighbour
                // after the last.
                int k0 = int(k) % 6;
                float f = k - std::floor(k);
                float rr = r * (bumps[k0] + (bumps[(k0 + 1) % 6] - bumps[k0]) * f);
                float dist = std::sqrt(float(dx * dx + dy * dy));
                if (dist > rr)
                    continue;
                // Light falls from the upper left: the centre has 0.55, the upper left rim reaches
                // the cap of 1.25 and the lower right one drops to 0.25.
                float light = std::clamp(0.55f + (-dx - dy) / (2.0f * rr), 0.25f, 1.25f);
                // The outermost 1.2 pixels are darkened, which sets rocks apart where a later one
                // covers an earlier.
                if (dist > rr - 1.2f)
                    light *= 0.6f;
                // Positions wrap, so a rock that crosses the bottom goes on at the top.
                int px = ((int(cx) + dx) % w + w) % w;
                int py = ((int(cy) + dy) % h + h) % h;
                img.At(px, py) = Opaque(ScaleRgb(base, light));
            }
        }
    }
    return img;
}

Image Planet(const Params& p) {
    int w = p.Int("w", 96), h = p.Int("h", 96);
    // One pixel short of the half box: 47 for a box of 96.
    float r = float(p.Num("radius", std::min(w, h) / 2 - 1));
    uint32_t c1 = p.Colour("c1", 0x3060C0), c2 = p.Colour("c2", 0x80E0FF);
    Rng rng(uint32_t(p.Int("seed", 1)));
    std::vector<float> bands = Clouds(w, h, rng, 4, 3);
    Image img(w, h, 0);
    // The centre lies between the two middle pixels, 47.5 for a width of 96, so the disc is even
    // on both sides.
    float cx = w / 2.0f - 0.5f, cy = h / 2.0f - 0.5f;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float dx = (x - cx) / r, dy = (y - cy) / r;
            float d2 = dx * dx + dy * dy;
            // Pixels off the disc stay transparent, and the root below never sees a negative
            // number.
            if (d2 > 1)
                continue;
            // The height of a unit sphere over this pixel; together with dx and dy it is the
            // direction the surface faces.
            float nz = std::sqrt(1 - d2);
            // Lit from the upper left and the front: the middle has 0.15 + 0.95 * 0.7 = 0.815. The
            // lower limit keeps the dark side just visible.
            float light =
                std::clamp(0.15f + 0.95f * (-0.55f * dx - 0.45f * dy + 0.7f * nz), 0.05f, 1.1f);
            float band = bands[size_t(y) * w + x];
            // The dy term shifts the lower half towards c2 and the upper towards c1, by up to 0.2
            // at the poles.
            uint32_t c = MixRgb(c1, c2, std::clamp((band - 0.3f) * 1.6f + dy * 0.2f, 0.0f, 1.0f));
            img.At(x, y) = Opaque(ScaleRgb(c, light));
        }
    }
    return img;
}

// A soft round glow, drawn over the space colour so its edge melts into the
// background; beyond `radius` it is transparent.
Image Glow(const Params& p) {
    int w = p.Int("w", 32), h = p.Int("h", 32);
    float radius = float(p.Num("radius", std::min(w, h) / 2.0));
    float power = float(p.Num("power", 2.0));
    uint32_t colour = p.Colour("colour", kAccent), core = p.Colour("core", 0xFFFFFF);
    uint32_t matte = p.Colour("matte", kSpace);
    Image img(w, h, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Elliptical: the glow fills its box and fades out before the edges.
            float dx = (x - (w - 1) / 2.0f) / (w / 2.0f), dy = (y - (h - 1) / 2.0f) / (h / 2.0f);
            // With the usual radius, half the shorter side, the factor is 1 and the glow reaches
            // the box; a radius of 8 in a box of 32 makes it 2, so the glow ends halfway out.
            float d = std::sqrt(dx * dx + dy * dy) * std::min(w, h) / (2.0f * radius);
            if (d >= 1)
                continue;
            // 1 in the middle and 0 at the rim; a higher power draws the light closer to the
            // middle.
            float k = std::pow(1 - d, power);
            // The glow's colour takes over fully from the matte once k reaches 0.625. The core
            // fades much faster: at k 0.5 it has a share of only 0.125.
            uint32_t c =
                MixRgb(matte, MixRgb(colour, core, std::pow(k, 3.0f)), std::min(1.0f, k * 1.6f));
            // Written pixels are opaque, so the faintest ones, all but matte, are left out; with
            // power 2 that is from about 0.86 of the way to the rim.
            if (k > 0.02f)
                img.At(x, y) = Opaque(c);
        }
    }
    return img;
}

Image Ring(const Params& p) {
    int w = p.Int("w", 64), h = p.Int("h", 64);
    float radius = float(p.Num("radius", std::min(w, h) / 2.0 - 2));
    float thick = float(p.Num("thickness", 3));
    uint32_t colour = p.Colour("colour", 0xFFFFFF);
    Image img(w, h, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float dx = x - (w - 1) / 2.0f, dy = y - (h - 1) / 2.0f;
            // Distance from the circle in units of the thickness, which therefore counts to each
            // side: 3 gives a band reaching 3 pixels inward and 3 outward, white along the circle
            // and fading to the colour.
            float d = std::fabs(std::sqrt(dx * dx + dy * dy) - radius) / thick;
            if (d < 1)
                img.At(x, y) = Opaque(MixRgb(colour, 0xFFFFFF, 1 - d));
        }
    }
    return img;
}

Image Fill(const Params& p) {
    // Opaque even with the default colour 0, which gives solid black and not an empty picture.
    return Image(p.Int("w", 240), p.Int("h", 320), Opaque(p.Colour("colour", 0)));
}

// Diagonal warning stripes with a bright edge.
Image Stripes(const Params& p) {
    int w = p.Int("w", 240), h = p.Int("h", 16);
    uint32_t a = p.Colour("c1", kHot), b = p.Colour("c2", 0x200808);
    Image img(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Bands of 8 pixels repeat every 16, so a width that is a multiple of 16, such as 240,
            // tiles sideways without a break.
            bool on = ((x + y) / 8) % 2 == 0;
            img.At(x, y) = Opaque(y == 0 || y == h - 1 ? 0xFFD0C0 : (on ? a : b));
        }
    }
    return img;
}

// Large display text with a vertical gradient and a dark outline.
bool BigText(const ArtContext& ctx, const Params& p, const std::string& text, Image* out,
             std::string* error) {
    Image mask;
    if (!RenderDisplayText(ctx.boldFontPath, text, float(p.Num("size", 32)),
                           float(p.Num("squeeze", 1.0)), &mask, error)) {
        return false;
    }
    int ow = p.Int("outline", 2);
    uint32_t top = p.Colour("top", 0xFFFFFF), bottom = p.Colour("bottom", kAccent);
    uint32_t edge = p.Colour("edge", 0x020818);
    // Room for the outline on each side; mask pixel (x, y) belongs at (x + ow, y + ow).
    Image img(mask.width + 2 * ow, mask.height + 2 * ow, 0);
    // Find the inked rows so the gradient spans the letters, not the box.
    int y0 = mask.height, y1 = 0;
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            if (AlphaOf(mask.At(x, y)) > 128) {
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            // A lower limit than for the inked rows, so fainter edge pixels of the letters get an
            // outline too.
            if (AlphaOf(mask.At(x, y)) < 100)
                continue;
            for (int dy = -ow; dy <= ow; ++dy) {
                for (int dx = -ow; dx <= ow; ++dx) {
                    // The extra 1 rounds the brush: an outline of 2 takes offset (2,1), with 5,
                    // but not (2,2), with 8, while an outline of 1 still takes its diagonals and
                    // fills the whole 3 by 3 square.
                    if (dx * dx + dy * dy <= ow * ow + 1)
                        img.Set(x + ow + dx, y + ow + dy, Opaque(edge));
                }
            }
        }
    }
    // A pass of its own after the outline, since an outline drawn later would cover the letters
    // next to it.
    for (int y = 0; y < mask.height; ++y) {
        // Text with a single inked row, or none, has no span to divide by and takes the top
        // colour.
        float t = y1 > y0 ? std::clamp((y - y0) / float(y1 - y0), 0.0f, 1.0f) : 0.0f;
        uint32_t c = MixRgb(top, bottom, t);
        // A thin bright line across the middle gives the letters a chrome look.
        if (p.Int("chrome", 0) && std::abs(t - 0.52f) < 0.04f)
            c = MixRgb(c, 0xFFFFFF, 0.7f);
        for (int x = 0; x < mask.width; ++x) {
            img.BlendCoverage(x + ow, y + ow, c, AlphaOf(mask.At(x, y)) / 255.0f);
        }
    }
    // Trim empty rows and columns.
    int minX = img.width, minY = img.height, maxX = -1, maxY = -1;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            if (AlphaOf(img.At(x, y)) >= 128) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
        }
    }
    // Nothing solid was drawn, as with a text of blanks: the untrimmed image is returned as a
    // success.
    if (maxX < 0) {
        *out = img;
        return true;
    }
    // One of the two is enough; the other side then takes the size of the trimmed letters.
    if (p.Has("w") || p.Has("h")) {
        // A fixed box (digits): centre the letters in it.
        int w = p.Int("w", maxX - minX + 1), h = p.Int("h", maxY - minY + 1);
        if (maxX - minX + 1 > w || maxY - minY + 1 > h) {
            *error = "\"" + text + "\" is " + std::to_string(maxX - minX + 1) + " x " +
                     std::to_string(maxY - minY + 1) + ", larger than its " + std::to_string(w) +
                     " x " + std::to_string(h) + " box";
            return false;
        }
        Image boxed(w, h, 0);
        // An odd pixel goes to the right or the bottom: letters 11 wide in a box of 16 get 2
        // pixels on the left and 3 on the right.
        boxed.Draw(img.Crop(minX, minY, maxX - minX + 1, maxY - minY + 1),
                   (w - (maxX - minX + 1)) / 2, (h - (maxY - minY + 1)) / 2);
        *out = boxed;
        return true;
    }
    *out = img.Crop(minX, minY, maxX - minX + 1, maxY - minY + 1);
    return true;
}

// A full-screen frame with a transparent window over a text area and an
// optional title above it.
bool Frame(const ArtContext& ctx, const Params& p, Image* out) {
    int w = 240, h = 320;
    // The corners belong to the window: by default it is 196 pixels wide, from 15 to 210, and 194
    // high, from 62 to 255.
    int hx0 = p.Int("x0", 15), hy0 = p.Int("y0", 62), hx1 = p.Int("x1", 210),
        hy1 = p.Int("y1", 255);
    Rng rng(uint32_t(p.Int("seed", 3)));
    Image img(w, h);
    // Brushed dark metal: a vertical gradient with faint noise and rivets.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float t = y / float(h - 1);
            uint32_t c = MixRgb(0x141C3C, 0x070A1A, t);
            // Changes the brightness by at most 4 percent up or down.
            float n = (rng.Unit() - 0.5f) * 0.08f;
            img.At(x, y) = Opaque(ScaleRgb(c, 1 + n));
        }
    }
    // Outer screen border.
    for (int x = 0; x < w; ++x) {
        img.At(x, 0) = img.At(x, h - 1) = Opaque(kAccentDark);
    }
    for (int y = 0; y < h; ++y) {
        img.At(0, y) = img.At(w - 1, y) = Opaque(kAccentDark);
    }
    // The window: a two-pixel accent rim with a glow falling off outward.
    for (int k = 6; k >= 1; --k) {
        // k is the distance from the window: 1 and 2 form the bright rim, and from 3 out to 6 the
        // glow's share falls from 4/6 to 1/6.
        uint32_t c =
            k <= 2 ? (k == 1 ? kAccent : 0x1C90C0) : MixRgb(0x0A1030, 0x16507A, (7 - k) / 6.0f);
        for (int x = hx0 - k; x <= hx1 + k; ++x) {
            img.Set(x, hy0 - k, Opaque(c));
            img.Set(x, hy1 + k, Opaque(c));
        }
        for (int y = hy0 - k; y <= hy1 + k; ++y) {
            img.Set(hx0 - k, y, Opaque(c));
            img.Set(hx1 + k, y, Opaque(c));
        }
    }
    // Cleared after the metal and the rim have been painted, so the text area ends up transparent
    // whatever was drawn there.
    for (int y = hy0; y <= hy1; ++y) {
        for (int x = hx0; x <= hx1; ++x)
            img.At(x, y) = 0;
    }
    // Rivets at the corners of the rim.
    const int rivets[4][2] = {
        {hx0 - 4, hy0 - 4}, {hx1 + 4, hy0 - 4}, {hx0 - 4, hy1 + 4}, {hx1 + 4, hy1 + 4}};
    for (auto& r : rivets) {
        img.Set(r[0], r[1], Opaque(0xE8FCFF));
    }
    std::string title = p.Text("title", "");
    if (!title.empty()) {
        Image t = OutlinedText(*ctx.strip, title, 0xFFFFFF, kAccent, 0x000000);
        // Centred over the window, not over the screen. With the usual y0 of 62 the title's middle
        // lies on row 30 and the line under it on row 40.
        DrawCentred(&img, t, (hx0 + hx1) / 2, (hy0 - 6) / 2 + 2);
        // Underline flourish.
        int half = t.width / 2 + 10;
        int cx = (hx0 + hx1) / 2;
        for (int x = cx - half; x <= cx + half; ++x) {
            // Full accent in the middle, fading to the dark colour at both ends; the 10 pixels
            // added to half keep it from being 0.
            float f = 1 - std::fabs(x - cx) / float(half);
            img.Set(x, (hy0 - 6) / 2 + 12, Opaque(MixRgb(0x0A1030, kAccent, f)));
        }
    }
    *out = img;
    return true;
}

// The title logotype: bold letters in chrome cyan over a dark outline, with
// a swept underline.
bool Logo(const ArtContext& ctx, const Params& p, Image* out, std::string* error) {
    // Builds a declaration of its own for BigText, so that of the manifest's parameters only size,
    // text and w have an effect. It must live as long as lp, which refers to it.
    PictureDecl d;
    d.params["size"].number = p.Num("size", 50);
    d.params["squeeze"].number = 0.9;
    d.params["top"].number = 0xFFFFFF;
    d.params["bottom"].number = double(kAccentDark);
    d.params["edge"].number = 0x01040E;
    d.params["outline"].number = 2;
    d.params["chrome"].number = 1;
    Params lp{d};
    Image text;
    if (!BigText(ctx, lp, p.Text("text", "Zarnoth"), &text, error))
        return false;
    // "w" can only widen the picture, never cut the word. The 12 rows added below the text make
    // room for the line.
    int w = std::max(text.width + 8, p.Int("w", 0)), h = text.height + 12;
    Image img(w, h, 0);
    img.Draw(text, (w - text.width) / 2, 0);
    // Swoosh under the word: thick in the middle, tapering to the sides.
    for (int x = 0; x < w; ++x) {
        float f = 1 - std::fabs(x - w / 2.0f) / (w / 2.0f);
        // Rounds to 0 at the ends and 3 in the middle, and the loop below draws one row more than
        // that: the line is a single row at h - 6 outside and covers h - 7 to h - 4 in the middle.
        int thick = int(std::lround(f * 3));
        for (int k = 0; k <= thick; ++k) {
            img.Set(x, h - 6 + k - thick / 2, Opaque(MixRgb(kAccentDark, 0xFFFFFF, f * f)));
        }
    }
    *out = img;
    return true;
}

// A filled triangle pointing up, down or right, with a bright core.
void Triangle(Image* img, int x0, int y0, int w, int h, const std::string& dir, uint32_t colour,
              uint32_t core) {
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Measured at pixel centres, so the left and right halves come out alike.
            float u = (x + 0.5f) / w, v = (y + 0.5f) / h;
            // along runs from 0 at the tip to 1 at the base, and across from 0 on the middle line
            // to 1 at the sides; a pixel is inside while across is not above along. Any direction
            // other than "up" and "down" is drawn as right.
            float along, across;
            if (dir == "up")
                along = v, across = std::fabs(u - 0.5f) * 2;
            else if (dir == "down")
                along = 1 - v, across = std::fabs(u - 0.5f) * 2;
            else
                along = 1 - u, across = std::fabs(v - 0.5f) * 2;  // right
            if (across > along)
                continue;
            // The two slanted sides and the base get the plain colour; the rest is drawn most of
            // the way to the core colour.
            bool rim = across > along - 0.22f || along > 0.9f;
            img->Set(x0 + x, y0 + y, Opaque(rim ? colour : MixRgb(colour, core, 0.7f)));
        }
    }
}

Image ArrowButton(const Params& p) {
    int w = p.Int("w", 36), h = p.Int("h", 22);
    bool selected = p.Int("selected", 0) != 0;
    // The same plate colours as in MakeLabel, so arrows and labelled buttons match; change them in
    // both places.
    Image img = selected ? Plate(w, h, 0x2AA8E0, 0x0E4C84, 0xE8FCFF, 0x9CEEFF)
                         : Plate(w, h, palette::kNavyLight, palette::kNavy, 0x2A5C8C, 0x24386A);
    int tw = 14, th = 9;
    // In the usual 36 by 22 plate the 14 by 9 arrow starts at (11, 6).
    Triangle(&img, (w - tw) / 2, (h - th) / 2, tw, th, p.Text("dir", "up"),
             selected ? 0xFFFFFF : palette::kAccent, selected ? 0xFFF4C8 : 0xE8FCFF);
    return img;
}

Image Cursor(const Params& p) {
    int w = p.Int("w", 10), h = p.Int("h", 13);
    // The parameters give the size of the arrow itself; the outline makes the picture two pixels
    // larger each way, 12 by 15 by default.
    Image img(w + 2, h + 2, 0);
    // Dark outline first, then the chevron.
    Image shape(w, h, 0);
    Triangle(&shape, 0, 0, w, h, "right", p.Colour("colour", palette::kAccent), 0xFFFFFF);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!AlphaOf(shape.At(x, y)))
                continue;
            for (int dy = 0; dy <= 2; ++dy) {
                for (int dx = 0; dx <= 2; ++dx)
                    img.Set(x + dx, y + dy, Opaque(0x000000));
            }
        }
    }
    // Drawn after the outline, which has filled the arrow's own pixels with black as well.
    img.Draw(shape, 1, 1);
    return img;
}

// The bottom bar of the heads-up display: a slot with a rim in the given
// colour and a dark interior, and in it, one pixel in from the rim, a
// transparent window where the energy segments (drawn before the bar) show
// through. The HUD covers the window's empty part with its own layer.
Image HudBar(const Params& p) {
    int w = p.Int("w", 240), h = p.Int("h", 28);
    // The corners of the dark slot, both included; the rim lies one pixel outside them and the
    // window one pixel inside.
    int sx0 = p.Int("x0", 94), sy0 = p.Int("y0", 10), sx1 = p.Int("x1", 155), sy1 = p.Int("y1", 18);
    uint32_t rim = p.Colour("rim", palette::kAccent);
    uint32_t inside = p.Colour("inside", 0x02040C);
    Image img(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t c = MixRgb(0x18244A, 0x060A1C, y / float(h - 1));
            if (y == 0)
                c = palette::kAccentDark;
            if (y == 1)
                c = 0x2E4C80;
            img.At(x, y) = Opaque(c);
        }
    }
    for (int y = sy0 - 1; y <= sy1 + 1; ++y) {
        for (int x = sx0 - 1; x <= sx1 + 1; ++x) {
            bool edge = y == sy0 - 1 || y == sy1 + 1 || x == sx0 - 1 || x == sx1 + 1;
            // With the default corners the window is x 95 to 154 and y 11 to 17, 60 by 7 pixels,
            // with a dark line between it and the rim at x 93 and 156.
            bool window = y > sy0 && y < sy1 && x > sx0 && x < sx1;
            // Replaces the pixel instead of blending: the value 0 is what opens the window in the
            // bar painted before.
            img.Set(x, y, edge ? Opaque(rim) : window ? 0u : Opaque(inside));
        }
    }
    // Dividers between the lives, energy and bomb sections.
    for (int x : {p.Int("div1", 78), p.Int("div2", 160)}) {
        // Stops short of the bar's edges: rows 5 to 24 for a height of 28.
        for (int y = 5; y < h - 3; ++y)
            img.Set(x, y, Opaque(0x2A4A7A));
    }
    return img;
}

}  // namespace

// Labels go by their style and the rest by the generator's name. Generators that can fail return
// their own result directly; the others fill *out and go on to the check for an empty picture at
// the end. A new generator needs a branch here, before the gameplay ones are asked.
bool MakePicture(const ArtContext& ctx, const PictureDecl& decl, Image* out, std::string* error) {
    if (decl.kind == PictureDecl::Kind::Label)
        return MakeLabel(ctx, decl, out, error);
    Params p{decl};
    const std::string& g = decl.generator;
    if (g == "starfield")
        *out = Starfield(p);
    else if (g == "nebula")
        *out = Nebula(p);
    else if (g == "asteroids")
        *out = Asteroids(p);
    else if (g == "planet")
        *out = Planet(p);
    else if (g == "glow")
        *out = Glow(p);
    else if (g == "ring")
        *out = Ring(p);
    else if (g == "fill")
        *out = Fill(p);
    else if (g == "stripes")
        *out = Stripes(p);
    else if (g == "arrowbutton")
        *out = ArrowButton(p);
    else if (g == "cursor")
        *out = Cursor(p);
    else if (g == "hudbar")
        *out = HudBar(p);
    else if (g == "panel") {
        *out = Plate(p.Int("w", 100), p.Int("h", 40), p.Colour("top", kNavyLight),
                     p.Colour("bottom", kNavy), p.Colour("border", 0x2A5C8C),
                     p.Colour("highlight", 0x24386A));
    } else if (g == "frame") {
        return Frame(ctx, p, out);
    } else if (g == "bigtext") {
        return BigText(ctx, p, p.Text("text", "?"), out, error);
    } else if (g == "logo") {
        return Logo(ctx, p, out, error);
    } else if (g == "caption") {
        *out = OutlinedText(*ctx.strip, p.Text("text", ""), p.Colour("top", 0xFFFFFF),
                            p.Colour("bottom", 0xB4DCF4), p.Colour("outline", 0x000000));
    } else if (IsGameplayGenerator(g)) {
        // Gets the whole declaration and not a Params, which is a type of this file alone.
        return MakeGameplayPicture(ctx, decl, out, error);
    } else {
        *error = decl.where + ": unknown generator " + g;
        return false;
    }
    // Reached only by the branches that did not return on their own; it turns a picture without
    // pixels into an error that names its place.
    if (out->Empty()) {
        *error = decl.where + ": picture " + decl.name + " is empty";
        return false;
    }
    return true;
}

bool MakeCompanyLogo(const ArtContext& ctx, Image* out, std::string* error) {
    Image img(240, 320, Opaque(0x000000));
    // Emblem: a star forged between two chevrons.
    const float cx = 119.5f, cy = 108.0f;
    for (int y = 50; y < 170; ++y) {
        for (int x = 60; x < 180; ++x) {
            float dx = x - cx, dy = y - cy;
            float ang = std::atan2(dy, dx);
            float r = std::sqrt(dx * dx + dy * dy);
            // Four-pointed star.
            float spike = 34.0f / (1.0f + 5.0f * std::pow(std::fabs(std::sin(2 * ang)), 0.8f));
            // The spike is longest along the axes, where the sine is 0: 34 pixels, or 38 with the
            // margin. On the diagonals it is 34 / 6, about 5.7, so the four points face up, down,
            // left and right and stay inside the ring at 42.
            if (r < spike + 4) {
                float k = std::clamp(1 - r / (spike + 4), 0.0f, 1.0f);
                img.At(x, y) = Opaque(MixRgb(0x1478A8, 0xFFFFFF, std::pow(k, 0.6f)));
            } else if (r < 46 && r > 42) {
                // Tested before the wider halo, which would otherwise paint over the ring.
                img.At(x, y) = Opaque(MixRgb(0x0A3050, palette::kAccent, 0.8f));
            } else if (r < 60) {
                // The halo has its full strength up to a radius of 42 and fades to nothing at 60.
                float k = std::clamp((60 - r) / 18.0f, 0.0f, 1.0f);
                img.At(x, y) = Opaque(ScaleRgb(0x0C2A48, k * 0.9f));
            }
        }
    }
    // The name is drawn by BigText, which reads its settings from a declaration; this one only
    // carries them and must outlive p.
    PictureDecl d;
    d.params["size"].number = 23;
    d.params["squeeze"].number = 0.85;
    d.params["top"].number = 0xFFFFFF;
    d.params["bottom"].number = 0x9CC8E8;
    d.params["outline"].number = 1;
    d.params["edge"].number = 0x000000;
    Params p{d};
    Image name;
    if (!BigText(ctx, p, "ZARNOTH PROJECT", &name, error))
        return false;
    img.Draw(name, (240 - name.width) / 2, 176);
    Image presents = OutlinedText(*ctx.strip, "presents", 0x9CC8E8, 0x5A86A8, 0x000000);
    // Centred by its own width, below the name; the lines after it come last, so that nothing
    // drawn before can reach into the rows of the bar.
    img.Draw(presents, (240 - presents.width) / 2, 206);
    // Rows 236 to 247 stay black: the load screen draws its bar there.
    for (int y = 236; y <= 247; ++y) {
        for (int x = 0; x < 240; ++x)
            img.At(x, y) = Opaque(0);
    }
    *out = img;
    return true;
}
