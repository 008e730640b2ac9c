// Flames, explosions, shock rings, shots, capsules and gun points.
#include "art/ArtFx.h"

#include <algorithm>
#include <cmath>

#include "art/ArtHull.h"

using namespace hullmat;

namespace {

// Turns a generator name and its parameters into one small picture with transparent surroundings.
// MakeFxPicture picks the branch and reports failure; the functions above it do the drawing and
// cannot fail themselves. They work in two ways: explosions, flames, lasers and beams colour
// pixels straight from a distance or heat formula, while the other shots and the capsules describe
// shapes in a Hull and let RenderHull draw them. All randomness comes from Hash, which depends
// only on its arguments, so no state passes between calls. An animation is therefore a series of
// separate calls that share a seed and differ in "t" or "frame".
constexpr float kPi = 3.14159265f;

// Mixes a lattice point and a seed into 32 well-scattered bits. The casts to uint32_t matter:
// negative coordinates are valid input, and the products are meant to wrap, which is defined only
// for unsigned types. Changing any constant changes every noise-based picture.
uint32_t Hash(int x, int y, int seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Drops the low 8 bits and divides the remaining 24 by 2^24. A float holds 24 bits exactly, so the
// result is at least 0 and always below 1.
float Unit(int x, int y, int seed) {
    return (Hash(x, y, seed) >> 8) / 16777216.0f;
}

// Eases 0..1 with zero slope at both ends, so neighbouring noise cells join without a visible
// crease. For example 0.25 becomes 0.0625 * 2.5 = 0.156.
float Smooth(float t) {
    return t * t * (3 - 2 * t);
}

// Blends the random values at the four corners of the cell around (u, v), first along u and then
// along v. Uses floor rather than a plain cast so that cells keep their size below zero, where a
// cast would round towards zero and leave a negative fraction.
float ValueNoise(float u, float v, int seed) {
    int x0 = int(std::floor(u)), y0 = int(std::floor(v));
    float fx = Smooth(u - x0), fy = Smooth(v - y0);
    float a = Unit(x0, y0, seed) + (Unit(x0 + 1, y0, seed) - Unit(x0, y0, seed)) * fx;
    float b = Unit(x0, y0 + 1, seed) + (Unit(x0 + 1, y0 + 1, seed) - Unit(x0, y0 + 1, seed)) * fx;
    return a + (b - a) * fy;
}

// Adds three layers of noise, each 2.1 times finer and half as strong as the one before. Dividing
// by the summed strengths (1 + 0.5 + 0.25 = 1.75) brings the result back to 0..1, which the
// thresholds in Blast and Shockwave count on. The seed step of 101 gives each layer its own
// pattern.
float Fbm(float u, float v, int seed) {
    float sum = 0, amp = 1, total = 0;
    for (int o = 0; o < 3; ++o) {
        sum += amp * ValueNoise(u, v, seed + o * 101);
        total += amp;
        u *= 2.1f;
        v *= 2.1f;
        amp *= 0.5f;
    }
    return sum / total;
}

// Colour of hot gas by heat (0 cold smoke .. 1 white hot), per style.
uint32_t HeatColour(float heat, const std::string& style) {
    // A point on the heat scale and its colour. Each table must rise strictly in "at", from 0 to
    // 1, and hold seven stops, because the search below visits six gaps and divides by their
    // widths.
    struct Stop {
        float at;
        uint32_t colour;
    };
    static const Stop fire[] = {{0.0f, 0x2A2028},  {0.12f, 0x5A1A14}, {0.3f, 0xC83018},
                                {0.48f, 0xFF7A20}, {0.66f, 0xFFC840}, {0.85f, 0xFFF6D8},
                                {1.0f, 0xFFFFFF}};
    static const Stop plasma[] = {{0.0f, 0x141438},  {0.12f, 0x2A1C70}, {0.3f, 0x5A38D0},
                                  {0.48f, 0x3FA8FF}, {0.66f, 0x8CEBFF}, {0.85f, 0xE8FCFF},
                                  {1.0f, 0xFFFFFF}};
    static const Stop toxic[] = {{0.0f, 0x142018},  {0.12f, 0x1A4A20}, {0.3f, 0x30A040},
                                 {0.48f, 0x70E050}, {0.66f, 0xC8FF80}, {0.85f, 0xF4FFE0},
                                 {1.0f, 0xFFFFFF}};
    // Any style name other than "plasma" or "toxic" falls back to fire without an error.
    const Stop* stops = style == "plasma" ? plasma : style == "toxic" ? toxic : fire;
    heat = std::clamp(heat, 0.0f, 1.0f);
    for (int i = 0; i < 6; ++i) {
        // Finds the first gap whose upper stop reaches the heat. Fire at 0.4 lies between 0.3 and
        // 0.48, so t is 0.56, cut down to 0.5: an even mix of 0xC83018 and 0xFF7A20. A heat
        // exactly on a stop gives t = 1 in the lower gap and so that stop's own colour.
        if (heat <= stops[i + 1].at) {
            float t = (heat - stops[i].at) / (stops[i + 1].at - stops[i].at);
            // Banded, not smooth: four steps between stops.
            t = std::floor(t * 4.0f) / 4.0f;
            return MixRgb(stops[i].colour, stops[i + 1].colour, t);
        }
    }
    // Reached only by a heat that is not a number, since after the clamp the last stop catches
    // everything else.
    return 0xFFFFFF;
}

// One frame (t = 0..1) of a ball of fire that swells, cools, breaks up
// into smoke and throws sparks.
Image Blast(const FxParams& p) {
    int size = p.Int("w", 24);
    // The clamp also protects the pow calls below, which give no number for a negative base with a
    // fractional exponent.
    float t = std::clamp(float(p.Num("t", 0)), 0.0f, 1.0f);
    int seed = p.Int("seed", 1);
    std::string style = p.Text("style", "fire");
    float sparks = float(p.Num("sparks", 10));
    Image img(size, size, 0);
    float c = (size - 1) * 0.5f, R = size * 0.5f;
    // Growth is quick at first and then slows: the radius factor starts at 0.28 and reaches 1 at t
    // = 1.
    float grow = 0.28f + 0.72f * (1.0f - std::pow(1.0f - t, 2.4f));
    // With the 0.25 applied below this comes to 6 / size, so about six noise cells span the
    // picture at any size and a larger blast keeps the same lumps.
    float scale = 4.0f / size * 6.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float dx = x - c, dy = y - c;
            float r = std::sqrt(dx * dx + dy * dy) / R;
            // The time t is left out of the noise on purpose: with the same seed the lumps stay in
            // place from frame to frame, and only the thresholds move over them.
            float n = Fbm(x * scale * 0.25f + seed * 13.7f, y * scale * 0.25f + seed * 5.3f, seed);
            float edge = grow * (0.74f + 0.4f * n);
            if (r > edge) {
                continue;
            }
            // Hottest in the middle and cooling with time: the central term falls from 1.25 at t =
            // 0 to 0.25 at t = 1. The noise adds or takes up to about 0.22, which mottles the
            // surface.
            float heat =
                (1.0f - r / edge) * 1.25f * (1.0f - 0.8f * std::pow(t, 1.2f)) + (n - 0.5f) * 0.45f;
            // The opening flash adds 0.6 at t = 0 and fades to nothing by t = 0.15. It pushes the
            // centre well past 1, which HeatColour clamps to white.
            if (t < 0.15f) {
                heat += 0.6f * (1.0f - t / 0.15f);
            }
            heat = std::max(heat, 0.02f);
            // From t = 0.4 a ragged hole opens from the centre, leaving a shell. At t = 0.7 with n
            // = 0.5 it reaches 0.5 * 0.8 = 0.4 of the local edge.
            if (t > 0.4f) {
                float hole = (t - 0.4f) / 0.6f * edge * (0.45f + 0.7f * n);
                if (r < hole) {
                    continue;
                }
            }
            // Smoke breaks up in blobs, not single pixels.
            float d =
                Fbm(x * (5.0f / size) + seed * 3.1f, y * (5.0f / size) + seed * 9.9f, seed + 7);
            // The share of smoke removed grows with time: blobs with d below 0.45 are gone at t =
            // 0.775, and those below 0.9 at t = 1. The separate seed keeps these gaps from
            // following the lumps of the fire.
            if (t > 0.55f && d < (t - 0.55f) / 0.45f * 0.9f) {
                continue;
            }
            img.At(x, y) = Opaque(HeatColour(heat, style));
        }
    }
    if (t < 0.8f) {
        int count = int(sparks);
        for (int k = 0; k < count; ++k) {
            // Angle and speed depend on the spark's number and the seed alone, so each spark flies
            // along one straight line across the frames.
            float ang = Unit(k, 1, seed) * 2 * kPi;
            float spd = 0.55f + 0.6f * Unit(k, 2, seed);
            // Sparks can outrun the picture: the fastest at t = 0.7 is about 1.09 R from the
            // centre, so x and y may lie outside it.
            float dist = R * spd * (0.25f + 1.0f * t);
            int x = int(std::lround(c + std::cos(ang) * dist));
            int y = int(std::lround(c + std::sin(ang) * dist));
            float heat = 1.0f - t * 0.9f;
            // The floor of 0.5 keeps sparks bright (orange in the fire style) until they vanish at
            // t = 0.8, even as the ball turns to smoke.
            img.Set(x, y, Opaque(HeatColour(std::max(heat, 0.5f), style)));
        }
    }
    return img;
}

// A fiery ring of the given radius with a ragged edge.
Image Shockwave(const FxParams& p) {
    int w = p.Int("w", 128), h = p.Int("h", 128);
    float radius = float(p.Num("radius", std::min(w, h) * 0.4));
    float thick = float(p.Num("thickness", 6));
    int seed = p.Int("seed", 3);
    float heatScale = float(p.Num("heat", 1.0));
    std::string style = p.Text("style", "fire");
    Image img(w, h, 0);
    float cx = (w - 1) * 0.5f, cy = (h - 1) * 0.5f;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float dx = x - cx, dy = y - cy;
            float r = std::sqrt(dx * dx + dy * dy);
            float ang = std::atan2(dy, dx);
            // Noise runs along the angle and only slowly along the radius, so the raggedness forms
            // tongues around the ring.
            float n = Fbm(ang * 3.0f + 10.0f, r * 0.08f, seed);
            // Distance from the ring's centre line, as a share of the local half width. Thickness
            // 6 gives a half width between 3.6 and 8.4 pixels, depending on the noise.
            float d = std::fabs(r - radius) / (thick * (0.6f + 0.8f * n));
            if (d >= 1.0f) {
                continue;
            }
            float heat = (1.0f - d) * heatScale * (0.7f + 0.5f * n);
            // Cuts off the dim fringe instead of drawing it as dark smoke. A lower "heat"
            // therefore also thins the ring, and at 0.15 or below nothing is drawn.
            if (heat < 0.18f) {
                continue;
            }
            img.At(x, y) = Opaque(HeatColour(heat, style));
        }
    }
    return img;
}

// An engine flame pointing down from the top edge; frames flicker.
Image Flame(const FxParams& p) {
    int w = p.Int("w", 8), h = p.Int("h", 8);
    int frame = p.Int("frame", 0), seed = p.Int("seed", 1);
    uint32_t rim = p.Colour("colour", 0x3FD8FF), core = p.Colour("core", 0xE8FCFF);
    // Each frame number picks its own length between 70% and 100% of the height; this and the
    // width jitter per row make the flicker.
    float len = h * (0.7f + 0.3f * Unit(frame, 0, seed));
    Image img(w, h, 0);
    float c = (w - 1) * 0.5f;
    for (int y = 0; y < h; ++y) {
        float v = (y + 0.5f) / len;
        // Rows past the tip stay clear. Stopping here also keeps 1 - v from going negative in the
        // pow below.
        if (v > 1) {
            break;
        }
        float half =
            (w * 0.5f) * std::pow(1 - v, 0.55f) * (0.85f + 0.3f * Unit(frame, y, seed + 3));
        for (int x = 0; x < w; ++x) {
            // The minimum of 0.3 avoids dividing by almost nothing where the flame narrows to its
            // tip.
            float u = std::fabs(x - c) / std::max(half, 0.3f);
            if (u > 1) {
                continue;
            }
            float heat = (1 - v) * (1 - u * u);
            uint32_t col = heat > 0.55f   ? MixRgb(core, 0xFFFFFF, 0.5f)
                           : heat > 0.3f  ? core
                           : heat > 0.12f ? rim
                                          : ScaleRgb(rim, 0.6f);
            img.At(x, y) = Opaque(col);
        }
    }
    // The flame is built pointing down and then mirrored row by row, so both directions share the
    // same shape and flicker.
    if (p.Int("up", 0)) {
        // Pointing up, for the engines of ships that fly down the screen.
        Image flipped(w, h, 0);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                flipped.At(x, h - 1 - y) = img.At(x, y);
            }
        }
        return flipped;
    }
    return img;
}

// --- shots -----------------------------------------------------------

Image TwinShot() {
    Hull h;
    h.width = 5;
    h.height = 13;
    h.outline = 0x06204A;
    int glow = h.AddMaterial(Glow(0xFFFFFF, 0x3FD8FF));
    h.Oval(glow, 0, 6.5f, 1.4f, 5.4f, 0, 1);
    return RenderHull(h, {});
}

// The shapes are the same for every angle; only the pose turns them. A tilted missile gets 11
// columns instead of 7 to make room for the lean.
Image Missile(float angle) {
    Hull h;
    bool side = angle != 0;
    h.width = side ? 11 : 7;
    h.height = 13;
    int body = h.AddMaterial(Metal(0xD8E0F0));
    int nose = h.AddMaterial(Metal(0xE04030));
    int fin = h.AddMaterial(Metal(0x5A6A88));
    int fire = h.AddMaterial(Glow(0xFFF0A0, 0xFF8020));
    h.Oval(fire, 0, 11.4f, 1.2f, 1.4f, 0, 1);
    h.Poly(fin, {{0.6f, 7}, {2.6f, 9.5f}, {2.6f, 11}, {0.6f, 10.2f}}, 0, 1, 0.8f, true);
    h.Line(body, {{0, 3.2f}, {0, 9.8f}}, 1.3f, 1);
    h.Oval(nose, 0, 2.9f, 1.3f, 1.8f, 1.5f, 1);
    HullPose pose;
    pose.angle = angle;
    return RenderHull(h, pose);
}

// Thin light rods without an outline: the lasers glow over anything.
Image Laser(int w, int h, uint32_t rim, uint32_t core) {
    Image img(w, h, 0);
    float c = (w - 1) * 0.5f;
    for (int y = 0; y < h; ++y) {
        // Distance to the nearer end over 2.5, so the taper covers two rows. The 0.34 added below
        // equals the core's half width, so the core runs to the very ends. At w = 3 the side
        // columns have u = 0.67: row 0 allows 0.54 and draws one pixel, row 1 allows 0.94 and
        // draws all three.
        float end = std::min(y + 0.5f, h - y - 0.5f) / 2.5f;  // tapered ends
        for (int x = 0; x < w; ++x) {
            float u = std::fabs(x - c) / (w * 0.5f);
            if (u > std::min(1.0f, end + 0.34f)) {
                continue;
            }
            uint32_t col = u < 0.34f ? core : u < 0.7f ? MixRgb(core, rim, 0.5f) : rim;
            img.At(x, y) = Opaque(col);
        }
    }
    return img;
}

// An enemy bullet: a bright ball with a coloured rim and a dark outline,
// readable over any background.
Image Orb(int size, uint32_t rim, uint32_t core, bool ring) {
    Hull h;
    h.width = size;
    h.height = size;
    h.outline = 0x12040C;
    int glow = h.AddMaterial(Glow(core, rim));
    // Leaves one pixel on every side of the ball for the outline. A size of 7 gives a radius of
    // 2.5; a size of 2 or less leaves no radius at all.
    float r = size * 0.5f - 1.0f;
    h.Oval(glow, 0, size * 0.5f, r, r, 0, 1);
    // The "ring" look comes from a second, smaller disc on top, 40% of the radius, whose rim takes
    // the ball's core colour.
    if (ring) {
        int hole = h.AddMaterial(Glow(0xFFFFFF, core));
        h.Oval(hole, 0, size * 0.5f, r * 0.4f, r * 0.4f, 1, 1);
    }
    return RenderHull(h, {});
}

Image Needle(int w, int hgt, uint32_t rim, uint32_t core) {
    Hull h;
    h.width = w;
    h.height = hgt;
    h.outline = 0x1A0604;
    int glow = h.AddMaterial(Glow(core, rim));
    // Points run once around the shape, mirrored about x = 0, and must stay in that order. The
    // sharp tip is at the bottom; at 7 x 12 it sits at y = 10.8, and the widest part, 2.5 to each
    // side, at y = 5.4.
    h.Poly(glow,
           {{0, hgt - 1.2f},
            {w * 0.5f - 1.0f, hgt * 0.45f},
            {w * 0.5f - 1.3f, 2.0f},
            {0, 1.0f},
            {-(w * 0.5f - 1.3f), 2.0f},
            {-(w * 0.5f - 1.0f), hgt * 0.45f}},
           0, 2.0f, 1.0f);
    return RenderHull(h, {});
}

// A beam segment: a white core in violet light; frames shift the ripple.
Image Beam(int w, int h, int frame) {
    Image img(w, h, 0);
    float c = (w - 1) * 0.5f;
    for (int y = 0; y < h; ++y) {
        // One ripple is about 7.9 rows long, and each frame moves it up by 3 rows. The ends are
        // not tapered, unlike those of a laser.
        float ripple = 0.5f + 0.5f * std::sin((y + frame * 3) * 0.8f);
        for (int x = 0; x < w; ++x) {
            float u = std::fabs(x - c) / (w * 0.5f);
            // The edge swings between 0.8 and 1.0 of the half width. At w = 7 the outer columns
            // have u = 0.86, so they appear only where the ripple is above about 0.29, and the
            // beam's sides seem to pulse.
            if (u > 0.8f + 0.2f * ripple) {
                continue;
            }
            uint32_t col = u < 0.25f   ? 0xFFFFFF
                           : u < 0.5f  ? 0xE0C8FF
                           : u < 0.75f ? 0xA070FF
                                       : 0x6030C0;
            img.At(x, y) = Opaque(col);
        }
    }
    return img;
}

// --- capsules ----------------------------------------------------------

// Signs of the item capsules, one string per picture, row by row: 5 x 7
// letters and 7-wide icons.
struct Sign {
    // The height is not stored: Capsule divides the length of "rows" by "width", so every row must
    // have exactly "width" characters. "speed" has 56 characters and is 8 rows high. Only '#' is
    // drawn.
    const char* name;
    int width;
    const char* rows;
};

constexpr Sign kSigns[] = {
    {"S", 5,
     ".###."
     "#...#"
     "#...."
     ".###."
     "....#"
     "#...#"
     ".###."},
    {"M", 5,
     "#...#"
     "##.##"
     "#.#.#"
     "#.#.#"
     "#...#"
     "#...#"
     "#...#"},
    {"L", 5,
     "#...."
     "#...."
     "#...."
     "#...."
     "#...."
     "#...."
     "#####"},
    {"E", 5,
     "#####"
     "#...."
     "#...."
     "####."
     "#...."
     "#...."
     "#####"},
    {"B", 5,
     "####."
     "#...#"
     "#...#"
     "####."
     "#...#"
     "#...#"
     "####."},
    {"cross", 7,
     "..###.."
     "..###.."
     "#######"
     "#######"
     "#######"
     "..###.."
     "..###.."},
    {"ship", 7,
     "...#..."
     "..###.."
     "..###.."
     ".#####."
     "#######"
     "##.#.##"
     "#.....#"},
    {"speed", 7,
     "...#..."
     "..###.."
     ".##.##."
     "##...##"
     "...#..."
     "..###.."
     ".##.##."
     "##...##"},
};

// Returns a pointer into the static table, or null for an unknown name, which Capsule accepts by
// drawing a body without a sign.
const Sign* FindSign(const std::string& name) {
    for (const Sign& s : kSigns) {
        if (name == s.name) {
            return &s;
        }
    }
    return nullptr;
}

Image Capsule(const FxParams& p) {
    std::string kind = p.Text("kind", "S");
    int frame = p.Int("frame", 0), frames = std::max(1, p.Int("frames", 5));
    uint32_t colour = p.Colour("colour", 0xFF7030);
    const Sign* sign = FindSign(kind);
    // Letters get the pill body by default, except B, which is round like the icons and unknown
    // kinds. An explicit "pill" parameter overrides this either way.
    bool pill = p.Int("pill", sign != nullptr && sign->width == 5 && kind != "B") != 0;
    Hull h;
    h.width = 16;
    h.height = 16;
    int body = h.AddMaterial(Metal(colour));
    int cap = h.AddMaterial(Metal(0x9AA4B8));
    if (pill) {
        h.Poly(body,
               {{-4, 3}, {4, 3}, {7, 5.5f}, {7, 10.5f}, {4, 13}, {-4, 13}, {-7, 10.5f}, {-7, 5.5f}},
               0, 3.0f, 3.0f);
        // Steel caps at both ends.
        h.Poly(cap, {{-7, 5.5f}, {-5, 4}, {-5, 12}, {-7, 10.5f}}, 0.5f, 1.5f, 1.5f);
        h.Poly(cap, {{7, 5.5f}, {5, 4}, {5, 12}, {7, 10.5f}}, 0.5f, 1.5f, 1.5f);
    } else {
        h.Oval(body, 0, 8, 6.9f, 6.9f, 0, 4.0f);
    }
    Image img = RenderHull(h, {});
    // The sign: white, outlined in dark, pulsing with the frames.
    if (sign) {
        int gw = sign->width;
        int gh = int(std::char_traits<char>::length(sign->rows)) / gw;
        const char* g = sign->rows;
        // Whole-number centring: a 5-wide letter starts at column 5, a 7-wide icon at column 4.
        int ox = (16 - gw) / 2, oy = (16 - gh) / 2;
        uint32_t ink = frame % 2 == 0 ? 0xFFFFFF : MixRgb(0xFFFFFF, colour, 0.25f);
        // The sign is drawn on its own layer so that the outline test below sees only the sign.
        // Testing the capsule picture itself would let new edge pixels count as neighbours and
        // spread.
        Image mark(16, 16, 0);
        for (int y = 0; y < gh; ++y) {
            for (int x = 0; x < gw; ++x) {
                if (g[y * gw + x] == '#') {
                    mark.At(ox + x, oy + y) = Opaque(ink);
                }
            }
        }
        uint32_t edge = ScaleRgb(colour, 0.35f);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                // Skips pixels the sign will cover, and clear ones, so the outline never spills
                // outside the capsule.
                if (AlphaOf(mark.At(x, y)) || !AlphaOf(img.At(x, y))) {
                    continue;
                }
                bool near = false;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        near = near ||
                               (mark.Inside(x + dx, y + dy) && AlphaOf(mark.At(x + dx, y + dy)));
                    }
                }
                if (near) {
                    img.At(x, y) = Opaque(edge);
                }
            }
        }
        img.Draw(mark, 0, 0);
    }
    // A glint sweeping across once per cycle (the last frame rests).
    if (frame < frames - 1) {
        // The glint runs from -4 to 20 over all frames but the last. With five frames the
        // positions are -4, 4, 12 and 20, then the rest; at -4 it is still off the picture. The
        // inner max avoids dividing by zero when there are two frames.
        float pos = -4.0f + 24.0f * frame / float(std::max(1, frames - 2));
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                // Adding 0.6 of y slants the band. It is applied after the sign, so it passes over
                // the sign as well.
                float d = std::fabs((x + y * 0.6f) - pos);
                if (d < 1.1f && AlphaOf(img.At(x, y))) {
                    img.At(x, y) = Opaque(MixRgb(img.At(x, y) & 0xFFFFFF, 0xFFFFFF, 0.7f));
                }
            }
        }
    }
    return img;
}

}  // namespace

// Must list the same names as the branches of MakeFxPicture: a name found only here ends there as
// an unknown generator.
bool IsFxGenerator(const std::string& g) {
    return g == "blast" || g == "shockwave" || g == "flame" || g == "shot" || g == "capsule" ||
           g == "gunpoint";
}

// Writes *error only when it returns false. An unknown generator or shot kind leaves *out
// untouched, but a picture that turns out empty has already replaced it.
bool MakeFxPicture(const ArtContext& /*ctx*/, const std::string& g, const FxParams& p, Image* out,
                   std::string* error) {
    if (g == "blast") {
        *out = Blast(p);
    } else if (g == "shockwave") {
        *out = Shockwave(p);
    } else if (g == "flame") {
        *out = Flame(p);
    } else if (g == "capsule") {
        *out = Capsule(p);
    } else if (g == "gunpoint") {
        // The bottom centre of this one transparent pixel is where a gun's
        // shots leave; it draws nothing and is never hit.
        *out = Image(1, 1, 0);
    } else if (g == "shot") {
        std::string kind = p.Text("kind", "");
        // Shared defaults for the laser, orb, ring and needle, with "colour" used as the rim. The
        // twin shot, missile and beam have fixed colours and ignore both.
        uint32_t colour = p.Colour("colour", 0xFF3A6A), core = p.Colour("core", 0xFFFFFF);
        int size = p.Int("size", 7);
        if (kind == "twin") {
            *out = TwinShot();
        } else if (kind == "missile") {
            *out = Missile(float(p.Num("angle", 0)));
        } else if (kind == "laser") {
            *out = Laser(p.Int("w", 3), p.Int("h", 18), colour, core);
        } else if (kind == "beam") {
            *out = Beam(p.Int("w", 7), p.Int("h", 24), p.Int("frame", 0));
        } else if (kind == "orb") {
            *out = Orb(size, colour, core, false);
        } else if (kind == "ring") {
            *out = Orb(size, colour, core, true);
        } else if (kind == "needle") {
            *out = Needle(p.Int("w", 7), p.Int("h", 12), colour, core);
        } else {
            *error = "unknown shot kind '" + kind + "'";
            return false;
        }
    } else {
        *error = "unknown generator " + g;
        return false;
    }
    if (out->Empty()) {
        *error = "the picture is empty";
        return false;
    }
    return true;
}
