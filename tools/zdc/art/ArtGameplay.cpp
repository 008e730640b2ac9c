// Dispatch of the gameplay generators and their parameters.
#include "art/ArtGameplay.h"

#include "art/ArtFx.h"

namespace {

// Routes a declared picture to one of two renderers: "hull" fills a HullPose and calls RenderHull,
// and any other generator name goes to MakeFxPicture with its parameters sorted by type. A
// parameter of the wrong type counts as absent, so a text "roll" gives the fallback of 0. Failures
// return false, with the declaration's position put in front of the message.
double Num(const PictureDecl& d, const char* key, double fallback) {
    auto it = d.params.find(key);
    return it == d.params.end() || it->second.isText ? fallback : it->second.number;
}

std::string Text(const PictureDecl& d, const char* key, const std::string& fallback) {
    auto it = d.params.find(key);
    return it == d.params.end() || !it->second.isText ? fallback : it->second.text;
}

}  // namespace

bool IsGameplayGenerator(const std::string& g) {
    return g == "hull" || IsFxGenerator(g);
}

bool MakeGameplayPicture(const ArtContext& ctx, const PictureDecl& decl, Image* out,
                         std::string* error) {
    if (decl.generator == "hull") {
        Hull hull;
        std::string design = Text(decl, "design", "");
        if (!MakeHullDesign(design, &hull)) {
            *error = decl.where + ": no hull design is named '" + design + "'";
            return false;
        }
        HullPose pose;
        pose.roll = float(Num(decl, "roll", 0));
        pose.flash = float(Num(decl, "flash", 0));
        pose.char_ = float(Num(decl, "char", 0));
        // The mask keeps the 24 bits of RGB.
        pose.tint = uint32_t(Num(decl, "tint", 0)) & 0xFFFFFF;
        pose.tintAmount = float(Num(decl, "tintamount", 0));
        *out = RenderHull(hull, pose);
        return true;
    }
    FxParams p;
    for (const auto& [key, value] : decl.params) {
        if (value.isText) {
            p.text[key] = value.text;
        } else {
            p.number[key] = value.number;
        }
    }
    // MakeFxPicture has to fill *error when it fails, because the prefix is added to that text.
    if (!MakeFxPicture(ctx, decl.generator, p, out, error)) {
        *error = decl.where + ": " + *error;
        return false;
    }
    return true;
}
