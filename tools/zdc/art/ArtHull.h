// Hulls: the gameplay sprites drawn from shapes instead of pixels. A hull
// is a stack of parts (polygons, ellipses, strokes), each with a material,
// an elevation and a bevel; the renderer supersamples the stack, lights
// the height field it makes from the upper left, posterises each material
// into its ramp and outlines the silhouette, so every ship comes out as
// shaded pixel art in the game's palette.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "art/Image.h"

struct HullPoint {
    float x, y;  // pixels; x from the hull's centre line, y from its top
};

// A ramp from shadow to highlight; emissive materials are not lit.
struct HullMaterial {
    uint32_t shadow, dark, mid, light, highlight;
    bool emissive = false;
    float shine = 0.6f;  // strength of the specular highlight
};

struct HullPart {
    enum class Shape { Polygon, Ellipse, Stroke };
    Shape shape = Shape::Polygon;
    std::vector<HullPoint> points;  // polygon corners, or the stroke's path
    HullPoint centre{0, 0};         // ellipse
    float rx = 0, ry = 0;           // ellipse radii; stroke half width in rx
    int material = 0;
    float z = 0;        // elevation of the part's base
    float bevel = 2;    // pixels over which the edge rounds off
    float relief = 2;   // height gained across the bevel
    bool dome = false;  // ellipse: a true dome instead of a bevelled plate
    bool cut = false;   // removes what lies below instead of adding
};

struct Hull {
    int width = 16, height = 16;
    std::vector<HullMaterial> materials;
    std::vector<HullPart> parts;  // later parts lie on top
    uint32_t outline = 0x02040C;

    int AddMaterial(const HullMaterial& m) {
        materials.push_back(m);
        return int(materials.size()) - 1;
    }
    // A polygon; with mirror, a second copy reflected in the centre line.
    HullPart& Poly(int material, std::vector<HullPoint> pts, float z, float bevel, float relief,
                   bool mirror = false);
    HullPart& Oval(int material, float cx, float cy, float rx, float ry, float z, float relief,
                   bool dome = true, bool mirror = false);
    HullPart& Line(int material, std::vector<HullPoint> pts, float halfWidth, float z,
                   bool mirror = false);
    // A hole through everything beneath it.
    HullPart& Cut(std::vector<HullPoint> pts, bool mirror = false);
};

// How a hull is drawn in one frame.
struct HullPose {
    float roll = 0;     // -1..1: banking left (negative) or right
    float flash = 0;    // 0..1: mixed toward white (the hit flash)
    float char_ = 0;    // 0..1: burnt toward dark red (wreck frames)
    uint32_t tint = 0;  // when set, mixed in by tintAmount
    float tintAmount = 0;
    float scale = 1;  // drawn size of the design
    float angle = 0;  // degrees, clockwise, about the picture's centre
};

Image RenderHull(const Hull& hull, const HullPose& pose);

// A few ramps shared by the designs.
namespace hullmat {
HullMaterial Metal(uint32_t base);               // painted plating of the given hue
HullMaterial Glass(uint32_t base);               // canopies and eyes: dark, very shiny
HullMaterial Glow(uint32_t core, uint32_t rim);  // lights and engines
}  // namespace hullmat
