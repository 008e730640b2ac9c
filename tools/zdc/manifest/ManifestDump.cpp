// Prints a collection description as manifest text (zdc dump). Every raw
// value is kept, so parsing the text and writing it gives the same bytes.
#include <cstdio>

#include "manifest/Manifest.h"
#include "text/Lexer.h"

namespace {

// The length is passed on rather than relying on a terminating zero, so a zero byte inside a name
// reaches the text too.
std::string Str(const ::String& s) {
    return std::string(s.CStr(), s.Length());
}

std::string Quote(const ::String& s) {
    return '"' + EscapeString(Str(s)) + '"';
}

// Callers print "none" for a zero presence before they get here. The value 1 is what the parser
// assumes when no "present" is written, so only other values are spelled out: 3 gives "present 3
// ".
std::string Presence(int32_t present) {
    return present == 1 ? std::string() : "present " + std::to_string(present) + " ";
}

// The result starts with a space so that it can follow the track keyword or another flag directly.
// For "loop", 0 gives nothing, 1 gives " loop" and 3 gives " loop=3".
std::string Flag(const char* name, int32_t value) {
    if (value == 0)
        return "";
    if (value == 1)
        return std::string(" ") + name;
    return std::string(" ") + name + "=" + std::to_string(value);
}

std::string PictureText(const PictureDesc& p) {
    if (p.present == 0)
        return "none";
    // The longest result is "0x" with eight digits and the closing zero, 11 bytes in all.
    char key[16];
    std::snprintf(key, sizeof key, "0x%06X", p.colorKey);
    std::string s = Presence(p.present) + "(bitmap " + Quote(p.bitmap) + " key " + key +
                    " transparent " + std::to_string(p.transparent);
    // The four coordinates appear only with flag 1. Other nonzero flags are printed as a number,
    // and the parser refuses "rectflag 1", so each flag value has one spelling.
    if (p.subRectFlag == 1) {
        s += " rect " + std::to_string(p.left) + " " + std::to_string(p.top) + " " +
             std::to_string(p.right) + " " + std::to_string(p.bottom);
    } else if (p.subRectFlag != 0) {
        s += " rectflag " + std::to_string(p.subRectFlag);
    }
    return s + ")";
}

std::string PositionText(const PositionDesc& p) {
    if (p.present == 0)
        return "none";
    return Presence(p.present) + "(" + FloatText(p.x) + ", " + FloatText(p.y) + ")";
}

std::string OpacityText(const OpacityDesc& o) {
    if (o.present == 0)
        return "none";
    return Presence(o.present) + FloatText(o.value);
}

// Prints one track of a layer. The text argument turns a single value into manifest text, which
// lets pictures, positions and opacities share this layout.
template <typename T, typename F>
void Track(std::string* out, const char* keyword, const std::string& flags,
           const std::vector<T>& values, const std::vector<float>& times, F text) {
    // The flags take part in this test because a track without keys may still have a loop value
    // that has to be printed.
    if (values.empty() && times.empty() && flags.empty())
        return;
    const std::string indent = "      ";
    *out += indent + keyword + flags;
    // Pairs are possible only when each time has a value. With 3 times and 2 values, the form
    // further down prints the two lists apart, so neither is cut or padded.
    if (values.size() == times.size()) {
        if (values.size() == 1) {
            *out += " [" + FloatText(times[0]) + " " + text(values[0]) + "]\n";
            return;
        }
        *out += " [\n";
        for (size_t i = 0; i < values.size(); ++i) {
            *out += indent + "  " + FloatText(times[i]) + " " + text(values[i]) + "\n";
        }
        *out += indent + "]\n";
        return;
    }
    *out += " times [";
    for (float t : times)
        *out += ' ' + FloatText(t);
    *out += " ] values [\n";
    for (const T& v : values)
        *out += indent + "  " + text(v) + "\n";
    *out += indent + "]\n";
}

}  // namespace

std::string DumpCollection(const CollectionDesc& desc) {
    std::string out = "# Sprite collection, as printed by zdc dump.\n";
    for (size_t o = 0; o < desc.objects.size(); ++o) {
        const ObjectDesc& obj = desc.objects[o];
        // The slot is printed even though it is empty, which keeps the numbers of the later
        // objects visible in the text.
        if (obj.present == 0) {
            out += "object " + std::to_string(o) + " none\n";
            continue;
        }
        out +=
            "\nobject " + std::to_string(o) + " " + Presence(obj.present) + Quote(obj.name) + "\n";
        for (const AnimationDesc& a : obj.animations) {
            out += "  animation " + Quote(a.name) + "\n";
            for (const LayerDesc& l : a.layers) {
                // An absent layer has no "end" line, since the parser reads no body after "none".
                if (l.present == 0) {
                    out += "    layer none\n";
                    continue;
                }
                out += "    layer " + Presence(l.present) + Quote(l.name) + "\n";
                Track(&out, "pictures", Flag("loop", l.loopPictures), l.pictures, l.pictureTimes,
                      PictureText);
                Track(&out, "positions",
                      Flag("loop", l.loopPositions) + Flag("interpolate", l.interpolatePositions),
                      l.positions, l.positionTimes, PositionText);
                Track(&out, "opacity",
                      Flag("loop", l.loopOpacity) + Flag("interpolate", l.interpolateOpacity),
                      l.opacities, l.opacityTimes, OpacityText);
                out += "    end\n";
            }
            out += "  end\n";
        }
        out += "end\n";
    }
    return out;
}
