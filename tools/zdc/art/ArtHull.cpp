// The hull renderer: signed distances of the parts, a height field from
// their bevels and domes, light from the upper left, posterised ramps and
// a dark outline.
#include "art/ArtHull.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns a stack of shapes into a shaded sprite by asking, for each sample point, which part is on
// top and how its surface tilts. The Hull builders append to parts, and that order alone decides
// what covers what; z and relief affect only shading and shadows. RenderHull maps samples back
// into design space, finds the part through TopPart, and derives a light level from PartHeight
// slopes. Levels are gathered per material, and the winning material's ramp colours the pixel. A
// second pass adds the outline, and hullmat builds the ramps.
constexpr int kSamples = 4;  // per pixel and axis

// Projects p onto the segment and clamps the position t to its ends. For a = (0,0), b = (4,0) and
// p = (6,0), t is 1.5, clamps to 1, and the distance is 2. A segment of zero length takes t = 0
// and so measures the distance to a point.
float SegmentDistance(HullPoint p, HullPoint a, HullPoint b) {
    float vx = b.x - a.x, vy = b.y - a.y;
    float wx = p.x - a.x, wy = p.y - a.y;
    float len = vx * vx + vy * vy;
    float t = len > 0 ? std::clamp((wx * vx + wy * vy) / len, 0.0f, 1.0f) : 0.0f;
    float dx = wx - vx * t, dy = wy - vy * t;
    return std::sqrt(dx * dx + dy * dy);
}

// Negative inside.
float SignedDistance(const HullPart& part, HullPoint p) {
    switch (part.shape) {
        // The sign is exact but the distance is an estimate, true only for circles. With radii 8
        // and 4, a point 12 to the right of the centre has k = 1.5 and yields 2, though the edge
        // is 4 away. Both radii must be nonzero.
        case HullPart::Shape::Ellipse: {
            float qx = (p.x - part.centre.x) / part.rx, qy = (p.y - part.centre.y) / part.ry;
            float k = std::sqrt(qx * qx + qy * qy);
            return (k - 1.0f) * std::min(part.rx, part.ry);
        }
        case HullPart::Shape::Stroke: {
            float d = 1e9f;
            for (size_t i = 0; i + 1 < part.points.size(); ++i) {
                d = std::min(d, SegmentDistance(p, part.points[i], part.points[i + 1]));
            }
            // A path of one point has no segments, so it is measured here and becomes a round dot.
            // An empty path keeps the huge distance and covers nothing.
            if (part.points.size() == 1) {
                d = SegmentDistance(p, part.points[0], part.points[0]);
            }
            return d - part.rx;
        }
        case HullPart::Shape::Polygon:
        default: {
            const auto& pts = part.points;
            bool inside = false;
            float d = 1e9f;
            // Even-odd crossing test: each edge that a ray to the right of p crosses flips inside,
            // so the winding order of the corners doesn't matter. Comparing both ends with the
            // same strict > counts a shared corner once and skips horizontal edges, which would
            // otherwise divide by zero.
            for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                d = std::min(d, SegmentDistance(p, pts[j], pts[i]));
                if ((pts[i].y > p.y) != (pts[j].y > p.y) &&
                    p.x < (pts[j].x - pts[i].x) * (p.y - pts[i].y) / (pts[j].y - pts[i].y) +
                              pts[i].x) {
                    inside = !inside;
                }
            }
            return inside ? -d : d;
        }
    }
}

// The part's surface height at p (its base elevation outside).
float PartHeight(const HullPart& part, HullPoint p) {
    if (part.shape == HullPart::Shape::Ellipse && part.dome) {
        float qx = (p.x - part.centre.x) / part.rx, qy = (p.y - part.centre.y) / part.ry;
        // Capping q at 1 keeps the root real outside the ellipse, where the slope probes of
        // RenderHull can land.
        float q = std::min(1.0f, qx * qx + qy * qy);
        return part.z + part.relief * std::sqrt(1.0f - q);
    }
    float inner = -SignedDistance(part, p);
    // The edge follows a quarter circle: steep at the rim, flat once p is a full bevel inside.
    // With bevel 2 and relief 2, a point 1 pixel in has t = 0.5 and stands about 1.73 above z.
    float t = std::clamp(inner / std::max(part.bevel, 0.01f), 0.0f, 1.0f);
    return part.z + part.relief * std::sqrt(1.0f - (1.0f - t) * (1.0f - t));
}

// A part's bounding box, so that most points skip its distance.
struct Box {
    float x0, y0, x1, y1;
    bool Holds(HullPoint p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
};

// The box must enclose the whole shape, since Covers rejects everything outside it without
// measuring. A part with no points keeps its inverted box, which holds nothing.
Box BoxOf(const HullPart& part) {
    if (part.shape == HullPart::Shape::Ellipse) {
        return {part.centre.x - part.rx, part.centre.y - part.ry, part.centre.x + part.rx,
                part.centre.y + part.ry};
    }
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (HullPoint q : part.points) {
        b = {std::min(b.x0, q.x), std::min(b.y0, q.y), std::max(b.x1, q.x), std::max(b.y1, q.y)};
    }
    // The path's points are only the middle of the stroke, so the box grows by the half width on
    // each side.
    if (part.shape == HullPart::Shape::Stroke) {
        b = {b.x0 - part.rx, b.y0 - part.rx, b.x1 + part.rx, b.y1 + part.rx};
    }
    return b;
}

// Whether p lies in the part (on its edge counts).
bool Covers(const HullPart& part, const Box& box, HullPoint p) {
    return box.Holds(p) && SignedDistance(part, p) <= 0;
}

// The topmost solid part at p, or -1 (nothing, or cut away).
int TopPart(const Hull& hull, const std::vector<Box>& boxes, HullPoint p) {
    // Walks from the last part down, so the first hit is the visible one. A cut ends the search
    // and hides what was added before it, while parts added after it still show in the hole.
    for (int i = int(hull.parts.size()) - 1; i >= 0; --i) {
        const HullPart& part = hull.parts[size_t(i)];
        if (Covers(part, boxes[size_t(i)], p)) {
            return part.cut ? -1 : i;
        }
    }
    return -1;
}

// Finds the two stops around the level and blends their colours. A level of 0.75 lies a sixth of
// the way from 0.7 to 1.0, so it gives mid with a sixth of light.
uint32_t RampColour(const HullMaterial& m, float level) {
    // Ramp stops at light levels 0, 0.35, 0.7, 1.0 and 1.3.
    const float stops[5] = {0.0f, 0.35f, 0.7f, 1.0f, 1.3f};
    const uint32_t colours[5] = {m.shadow, m.dark, m.mid, m.light, m.highlight};
    level = std::clamp(level, 0.0f, 1.3f);
    for (int i = 0; i < 4; ++i) {
        if (level <= stops[i + 1]) {
            return MixRgb(colours[i], colours[i + 1],
                          (level - stops[i]) / (stops[i + 1] - stops[i]));
        }
    }
    return m.highlight;
}

}  // namespace

// The mirrored copy goes in first, so the part as given lies on top and is the one returned.
// Changes made through the returned reference don't reach the copy, and the reference holds only
// until parts grows again.
HullPart& Hull::Poly(int material, std::vector<HullPoint> pts, float z, float bevel, float relief,
                     bool mirror) {
    HullPart part;
    part.shape = HullPart::Shape::Polygon;
    part.material = material;
    part.z = z;
    part.bevel = bevel;
    part.relief = relief;
    if (mirror) {
        HullPart copy = part;
        // The copy reads pts before the move below empties it.
        for (HullPoint q : pts) {
            copy.points.push_back({-q.x, q.y});
        }
        parts.push_back(copy);
    }
    part.points = std::move(pts);
    parts.push_back(part);
    return parts.back();
}

HullPart& Hull::Oval(int material, float cx, float cy, float rx, float ry, float z, float relief,
                     bool dome, bool mirror) {
    HullPart part;
    part.shape = HullPart::Shape::Ellipse;
    part.material = material;
    part.centre = {cx, cy};
    part.rx = rx;
    part.ry = ry;
    part.z = z;
    part.relief = relief;
    // Used when dome is off: the bevel then runs from the rim to the centre, leaving no flat
    // plate.
    part.bevel = std::min(rx, ry);
    part.dome = dome;
    if (mirror) {
        HullPart copy = part;
        copy.centre.x = -cx;
        parts.push_back(copy);
    }
    parts.push_back(part);
    return parts.back();
}

HullPart& Hull::Line(int material, std::vector<HullPoint> pts, float halfWidth, float z,
                     bool mirror) {
    HullPart part;
    part.shape = HullPart::Shape::Stroke;
    part.material = material;
    part.rx = halfWidth;
    part.z = z;
    // Bevel and relief both equal to the half width give the stroke a half-round section, like a
    // tube lying at z.
    part.bevel = halfWidth;
    part.relief = halfWidth;
    if (mirror) {
        HullPart copy = part;
        for (HullPoint q : pts) {
            copy.points.push_back({-q.x, q.y});
        }
        parts.push_back(copy);
    }
    part.points = std::move(pts);
    parts.push_back(part);
    return parts.back();
}

HullPart& Hull::Cut(std::vector<HullPoint> pts, bool mirror) {
    HullPart& p = Poly(0, std::move(pts), 0, 1, 0, mirror);
    p.cut = true;
    // Poly returns only the part as given, so its reflection, pushed just before it, has to be
    // marked separately.
    if (mirror) {
        parts[parts.size() - 2].cut = true;
    }
    return p;
}

// Each part's material must be a valid index into hull.materials, as it is used here without a
// check.
Image RenderHull(const Hull& hull, const HullPose& pose) {
    const int w = hull.width, h = hull.height;
    // Rolling narrows the whole hull: a full roll either way leaves 0.78 of its width.
    const float squash = 1.0f - 0.22f * std::fabs(pose.roll);
    const float scale = pose.scale > 0 ? pose.scale : 1.0f;
    // Light from the upper left, swinging with the roll.
    float lx = -0.5f + 1.1f * pose.roll, ly = -0.75f, lz = 0.85f;
    float ll = std::sqrt(lx * lx + ly * ly + lz * lz);
    lx /= ll, ly /= ll, lz /= ll;
    // The half vector between the light and a viewer looking straight down the z axis. The light
    // must already have unit length here, or the sum would lean toward one of them.
    float hx = lx, hy = ly, hz = lz + 1.0f;
    float hl = std::sqrt(hx * hx + hy * hy + hz * hz);
    hx /= hl, hy /= hl, hz /= hl;

    const float ca = std::cos(pose.angle * 3.14159265f / 180.0f);
    const float sa = std::sin(pose.angle * 3.14159265f / 180.0f);
    // Goes backwards, from picture to design, so each sample finds its source point. The returned
    // x is relative to the centre line, while y gets half the height back because design y counts
    // from the top.
    auto toDesign = [&](float sx, float sy) {
        // Undo the rotation about the picture's centre, then the scale.
        float dx = sx - w * 0.5f, dy = sy - h * 0.5f;
        float rx = dx * ca + dy * sa, ry = -dx * sa + dy * ca;
        // Banking: the wing on the side the ship rolls toward dips and
        // looks shorter than the rising one.
        float dip = (rx * pose.roll > 0) ? 1.0f - 0.1f * std::fabs(pose.roll) : 1.0f;
        // At roll 1 the right side is drawn at 0.78 * 0.9, about 0.70 of its width, and the left
        // side at 0.78.
        return HullPoint{rx / (scale * squash * dip), h * 0.5f + ry / scale};
    };

    std::vector<Box> boxes;
    for (const HullPart& part : hull.parts) {
        boxes.push_back(BoxOf(part));
    }
    Image out(w, h, 0);
    std::vector<uint8_t> solid(size_t(w) * h, 0);
    const int nm = int(hull.materials.size());
    // Tallies per material, reset for each pixel and allocated once.
    std::vector<int> count(static_cast<size_t>(nm));
    std::vector<float> light(static_cast<size_t>(nm)), spec(static_cast<size_t>(nm));
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            std::fill(count.begin(), count.end(), 0);
            std::fill(light.begin(), light.end(), 0.0f);
            std::fill(spec.begin(), spec.end(), 0.0f);
            int inside = 0;
            for (int j = 0; j < kSamples; ++j) {
                for (int i = 0; i < kSamples; ++i) {
                    HullPoint p = toDesign(px + (i + 0.5f) / kSamples, py + (j + 0.5f) / kSamples);
                    int top = TopPart(hull, boxes, p);
                    if (top < 0) {
                        continue;
                    }
                    ++inside;
                    const HullPart& part = hull.parts[size_t(top)];
                    const HullMaterial& m = hull.materials[size_t(part.material)];
                    float level = 0, shine = 0;
                    // Glowing parts ignore the light: their level rises from 0.55 at the edge to
                    // 1.3 a full bevel inside, and shine stays 0.
                    if (m.emissive) {
                        float inner = -SignedDistance(part, p);
                        float t = std::clamp(inner / std::max(part.bevel, 0.5f), 0.0f, 1.0f);
                        level = 0.55f + 0.75f * t;
                    } else {
                        const float e = 0.35f;
                        // Central differences over the height of this part alone. A step up to a
                        // neighbouring part therefore doesn't tilt the normal; the shadow test
                        // below is what separates them.
                        float gx =
                            (PartHeight(part, {p.x + e, p.y}) - PartHeight(part, {p.x - e, p.y})) /
                            (2 * e);
                        float gy =
                            (PartHeight(part, {p.x, p.y + e}) - PartHeight(part, {p.x, p.y - e})) /
                            (2 * e);
                        float nx = -gx, ny = -gy, nz = 1.0f;
                        float nl = std::sqrt(nx * nx + ny * ny + nz * nz);
                        nx /= nl, ny /= nl, nz /= nl;
                        float diffuse = std::max(0.0f, nx * lx + ny * ly + nz * lz);
                        // The 0.26 is ambient light, so faces turned away from the light stay
                        // visible; a face square to it reaches 1.16.
                        level = 0.26f + 0.9f * diffuse;
                        float nh = std::max(0.0f, nx * hx + ny * hy + nz * hz);
                        // Below 0.8 the highlight is nothing (0.8^28 < 0.002).
                        shine = nh > 0.8f ? m.shine * std::pow(nh, 28.0f) : 0.0f;
                        // Raised parts cast a short shadow down and to the right.
                        HullPoint q{p.x - 1.3f, p.y - 1.7f};
                        for (size_t k = size_t(top) + 1; k < hull.parts.size(); ++k) {
                            const HullPart& above = hull.parts[k];
                            // Only parts whose top rises above the middle of this part's relief
                            // cast a shadow, so flush details leave none.
                            if (above.cut ||
                                above.z + above.relief <= part.z + part.relief * 0.5f) {
                                continue;
                            }
                            if (hull.materials[size_t(above.material)].emissive) {
                                continue;
                            }
                            if (Covers(above, boxes[k], q)) {
                                level *= 0.62f;
                                // One shadow is enough; overlapping parts don't darken the point
                                // further.
                                break;
                            }
                        }
                    }
                    count[size_t(part.material)]++;
                    light[size_t(part.material)] += level;
                    spec[size_t(part.material)] += shine;
                }
            }
            // A pixel is either solid or empty, with no partial coverage: 8 of the 16 samples make
            // it solid, 7 don't. Passing this test also means the winning material has at least
            // one sample, so the divisions below are by a nonzero count.
            if (inside * 2 < kSamples * kSamples) {
                continue;
            }
            int best = 0;
            // The material with the most samples takes the whole pixel, and only its own samples
            // are averaged, so ramps don't blend across a seam. On a tie the lower index wins.
            for (int k = 1; k < nm; ++k) {
                if (count[size_t(k)] > count[size_t(best)]) {
                    best = k;
                }
            }
            const HullMaterial& m = hull.materials[size_t(best)];
            float level = light[size_t(best)] / count[size_t(best)];
            float s = spec[size_t(best)] / count[size_t(best)];
            // Posterise: a few steps per material keep the pixel-art look.
            level = std::round(level * 8.0f) / 8.0f;
            uint32_t c = RampColour(m, level);
            // Weak highlights are dropped. At nh = 0.95 the power is about 0.24, so Metal's shine
            // of 0.7 gives 0.17 and shows nothing, while Glass at 1.6 gives 0.38 and does. Strong
            // shine can exceed 1, hence the cap.
            if (s > 0.25f) {
                c = MixRgb(c, m.highlight, std::min(1.0f, s));
            }
            // The order matters: the flash comes last, so it whitens burnt and tinted pixels too.
            if (pose.char_ > 0) {
                c = MixRgb(c, ScaleRgb(0x3A1208, 0.6f + 0.4f * level), pose.char_);
            }
            if (pose.tintAmount > 0) {
                c = MixRgb(c, pose.tint, pose.tintAmount);
            }
            if (pose.flash > 0) {
                c = MixRgb(c, 0xFFFFFF, pose.flash);
            }
            out.At(px, py) = Opaque(c);
            solid[size_t(py) * w + px] = 1;
        }
    }
    // The dark outline around the silhouette (and around its holes).
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            // Reads the solid mask, which this pass doesn't change, so the outline stays one pixel
            // wide. It lies outside the shape, diagonals included, and a hull touching the
            // picture's border has no room for it there.
            if (solid[size_t(py) * w + px]) {
                continue;
            }
            bool edge = false;
            for (int dy = -1; dy <= 1 && !edge; ++dy) {
                for (int dx = -1; dx <= 1 && !edge; ++dx) {
                    int x = px + dx, y = py + dy;
                    edge = x >= 0 && y >= 0 && x < w && y < h && solid[size_t(y) * w + x];
                }
            }
            if (edge) {
                // The outline takes only half of the flash, so it stays distinct from the whitened
                // body.
                out.At(px, py) =
                    Opaque(pose.flash > 0 ? MixRgb(hull.outline, 0xFFFFFF, pose.flash * 0.5f)
                                          : hull.outline);
            }
        }
    }
    return out;
}

namespace hullmat {

// The two darkest stops lean toward dark blue instead of just dimming the base, which itself sits
// at level 0.7.
HullMaterial Metal(uint32_t base) {
    HullMaterial m;
    m.shadow = MixRgb(ScaleRgb(base, 0.18f), 0x05070F, 0.4f);
    m.dark = MixRgb(ScaleRgb(base, 0.45f), 0x0C1430, 0.25f);
    m.mid = base;
    m.light = MixRgb(base, 0xFFFFFF, 0.35f);
    m.highlight = MixRgb(base, 0xFFFFFF, 0.75f);
    m.shine = 0.7f;
    return m;
}

// The base sits at the light stop, one higher than in Metal, so the same level looks darker.
HullMaterial Glass(uint32_t base) {
    HullMaterial m;
    m.shadow = ScaleRgb(base, 0.12f);
    m.dark = ScaleRgb(base, 0.35f);
    m.mid = ScaleRgb(base, 0.7f);
    m.light = base;
    m.highlight = 0xFFFFFF;
    m.shine = 1.6f;
    return m;
}

// Since emissive levels start at 0.55, the edge shows a blend of rim and core, and the middle
// passes core toward white. The shadow stop lies below that range.
HullMaterial Glow(uint32_t core, uint32_t rim) {
    HullMaterial m;
    m.shadow = ScaleRgb(rim, 0.5f);
    m.dark = rim;
    m.mid = MixRgb(rim, core, 0.5f);
    m.light = core;
    m.highlight = MixRgb(core, 0xFFFFFF, 0.7f);
    m.emissive = true;
    return m;
}

}  // namespace hullmat
