// The collection manifest: the text form of the sprite collection that a
// person edits (assets/collection/*.zcm) and that `zdc dump` prints. It
// describes objects, animations, layers and their three keyed tracks, and
// declares the pictures the compiler makes (text labels, procedural art,
// pixel-art files) and the sheets they are packed into. The language is
// described in assets/README.md.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "sprite/CollectionFormat.h"

// A parameter of a picture declaration: a number or a string.
struct ArtParam {
    bool isText = false;
    double number = 0.0;
    std::string text;
};

// One picture the compiler has to make before the collection is written.
struct PictureDecl {
    enum class Kind { Label, Art, PixFile };
    Kind kind = Kind::Art;
    std::string name;       // picture name (for PixFile: unused, the file names its pictures)
    std::string sheet;      // sheet it is packed into
    std::string generator;  // Art: generator name; Label: style name
    std::string text;       // Label: the text; PixFile: the file's full native path
    std::map<std::string, ArtParam> params;
    std::string where;  // "file:line", for messages
};

// A picture slot of the collection that names a declared picture ("@name");
// it is filled in once the sheets are laid out.
struct PictureUse {
    size_t object = 0, animation = 0, layer = 0, picture = 0;
    std::string name;
    std::string where;
};

struct Manifest {
    CollectionDesc collection;
    std::vector<PictureDecl> pictures;
    std::vector<PictureUse> uses;
    std::map<std::string, int> sheetWidths;  // sheet name -> preferred width, when given
};

// Predefined variables ($NAME) visible to the manifest, such as STAGES.
using ManifestVars = std::map<std::string, std::string>;

// Parses a manifest file (and the files it includes). On failure returns
// false and sets *error to "file:line: message".
bool ParseManifestFile(const std::string& nativePath, const ManifestVars& vars, Manifest* out,
                       std::string* error);
// The same for text in memory; includes are found relative to baseDir.
bool ParseManifestText(const std::string& text, const std::string& fileName,
                       const std::string& baseDir, const ManifestVars& vars, Manifest* out,
                       std::string* error);

// Prints a collection as manifest text that parses back to the same
// description (raw picture records, every raw flag and presence value).
std::string DumpCollection(const CollectionDesc& desc);
