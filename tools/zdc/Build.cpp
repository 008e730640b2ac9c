// The Data build.
#include "Build.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "art/Art.h"
#include "art/FontBaker.h"
#include "art/PixelArt.h"
#include "art/Sheets.h"
#include "gfx/Surface.h"
#include "sprite/CollectionWriter.h"
#include "stage/StageText.h"
#include "synth/SynthBuild.h"
#include "text/SourceFile.h"
#include "util/Stream.h"

namespace fs = std::filesystem;

namespace {

// Compiles the asset sources into the files of the game's Data folder. BuildData bakes the fonts
// and the logo, parses the manifest, draws its pictures, packs them into sheets and fills their
// places into the collection before encoding it; stages, sounds and files made by play follow.
// Data files go through one DataWriter, which refuses the game's own files, leaves equal ones
// alone and remembers each name. Finish must come last, since it deletes files of the earlier
// stamp that this run did not name. The first failing step ends the build with a message in
// *error.
bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    // Leave an unchanged file alone, so its time stamp stays.
    std::ifstream in(path, std::ios::binary);
    if (in) {
        std::vector<uint8_t> old((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
        if (old == bytes)
            return true;
    }
    // Closed before the rename below replaces this same path, which some systems refuse while the
    // file is open.
    in.close();
    std::string temp = path + ".tmp";
    {
        // The bytes go to a temporary name first and the rename puts them in place, so a failed
        // write leaves the old file as it was. The block closes the stream before the rename.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out)
            return false;
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    return !ec;
}

class DataWriter {
public:
    // Keeps a reference, so the options must outlive the writer.
    DataWriter(const BuildOptions& o) : options(o) {}

    bool Write(const std::string& name, const std::vector<uint8_t>& bytes, std::string* error) {
        if (IsGameOwnedFile(name)) {
            *error = "refusing to write the game's own file " + name;
            return false;
        }
        if (!WriteFileBytes(options.dataDir + "/" + name, bytes)) {
            *error = "cannot write " + options.dataDir + "/" + name;
            return false;
        }
        // Recorded even when the file was left alone as unchanged: a name missing from this list
        // would be deleted by Finish.
        written.push_back(name);
        return true;
    }

    // Removes what an earlier build wrote and this one did not, then
    // records this build's files.
    bool Finish(std::string* error) {
        // Without a stamp there is no record of an earlier build, so nothing is removed.
        if (options.stampPath.empty())
            return true;
        std::set<std::string> now(written.begin(), written.end());
        // The old list has to be read before the stamp is opened for writing below, which empties
        // it.
        std::ifstream old(options.stampPath);
        std::string line;
        while (std::getline(old, line)) {
            // A file the game owns stays even if an old stamp lists it.
            if (line.empty() || now.count(line) || IsGameOwnedFile(line))
                continue;
            // Only plain names in the Data folder are removed; a line such as "../x" or "sub/x" is
            // passed over.
            if (line.find('/') != std::string::npos || line.find("..") != std::string::npos)
                continue;
            std::error_code ec;
            fs::remove(options.dataDir + "/" + line, ec);
        }
        std::ostringstream list;
        for (const std::string& n : written)
            list << n << "\n";
        std::string s = list.str();
        // Always rewritten: the build tool compares its time with the sources'.
        std::ofstream stamp(options.stampPath, std::ios::binary | std::ios::trunc);
        stamp << s;
        if (!stamp) {
            *error = "cannot write " + options.stampPath;
            return false;
        }
        return true;
    }

private:
    const BuildOptions& options;
    std::vector<std::string> written;
};

// What the game will see: the file decoded by the game's own loader.
void SavePreview(const BuildOptions& options, const std::string& name,
                 const std::vector<uint8_t>& bytes) {
    if (options.previewDir.empty())
        return;
    Surface surface;
    // A bitmap the loader refuses just gets no preview; the build goes on.
    if (!surface.LoadFromBmpMemory(bytes.data(), bytes.size(), name.c_str()))
        return;
    Image img(surface.Width(), surface.Height());
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            // The pixels come back from the 16-bit surface, so the PNG shows the colours after the
            // loss of 5-6-5 storage, not those of the source image.
            img.At(x, y) = ArgbOf565(surface.PixelAt(x, y));
        }
    }
    SavePng(img, options.previewDir + "/" + name + ".png");
}

bool WriteBitmap(DataWriter& writer, const BuildOptions& options, const std::string& name,
                 const Image& image, uint32_t key, std::string* error) {
    EncodedFile f;
    // These bitmaps are drawn as they are: their key colour is their ground.
    if (!EncodeImage(image, key, &f, true)) {
        *error = "cannot encode " + name;
        return false;
    }
    SavePreview(options, name, f.bytes);
    return writer.Write(name, f.bytes, error);
}

}  // namespace

// Compares in lower case, so "Settings.INI" counts too. A name added here must be in lower case,
// and both Write and Finish then leave that file alone.
bool IsGameOwnedFile(const std::string& name) {
    std::string n = LowerName(name);
    return n == "sound.dat" || n == "continue.dat" || n == "continuerules.dat" ||
           n == "highscore.dat" || n == "highscorearcade.dat" || n == "settings.ini";
}

int CountStages(const std::string& assetsDir) {
    // Until the stage sources exist the game is planned for five.
    int count = CountStageSources(assetsDir);
    // The manifest's STAGES variable comes from this number, so with no stage sources it is "5".
    return count > 0 ? count : 5;
}

ManifestVars StandardVars(const std::string& assetsDir) {
    ManifestVars vars;
    vars["STAGES"] = std::to_string(CountStages(assetsDir));
    return vars;
}

// *bytes is filled even when the encoding fails, so callers must go by the result.
bool CollectionBytes(const CollectionDesc& desc, std::vector<uint8_t>* bytes) {
    MemoryOutStream out;
    bool ok = WriteCollection(out, desc);
    *bytes = out.Bytes();
    return ok;
}

bool CompileRawManifest(const std::string& text, const std::string& name,
                        std::vector<uint8_t>* bytes, std::string* error) {
    Manifest m;
    // Parsed with no variables at all, unlike the manifest of a full build, which gets those of
    // StandardVars.
    if (!ParseManifestText(text, name, ".", {}, &m, error))
        return false;
    // A use refers to a picture by name, and its place is known only once BuildSheets has packed
    // the sheets, which does not happen here. The message names the first such use.
    if (!m.uses.empty()) {
        *error = m.uses[0].where + ": @" + m.uses[0].name +
                 " needs the art sources; compile it with zdc build";
        return false;
    }
    if (!m.pictures.empty()) {
        *error = m.pictures[0].where + ": picture declarations need zdc build";
        return false;
    }
    if (!CollectionBytes(m.collection, bytes)) {
        *error = "cannot encode the collection";
        return false;
    }
    return true;
}

bool BuildData(const BuildOptions& options, std::string* error) {
    std::error_code ec;
    fs::create_directories(options.dataDir, ec);
    if (!options.previewDir.empty())
        fs::create_directories(options.previewDir, ec);
    DataWriter writer(options);

    GlyphStrip strip;
    if (!strip.Bake(options.fontPath, error))
        return false;
    if (!WriteBitmap(writer, options, "FONT.BMP", strip.LightStrip(), 0x000000, error))
        return false;
    if (!WriteBitmap(writer, options, "FONTBLACK.BMP", strip.BlackStrip(), 0xFFFFFF, error))
        return false;

    ArtContext ctx;
    // Only a pointer is kept, so strip has to stay alive for as long as ctx draws with it.
    ctx.strip = &strip;
    ctx.boldFontPath = options.boldFontPath;
    Image logo;
    if (!MakeCompanyLogo(ctx, &logo, error))
        return false;
    if (!WriteBitmap(writer, options, "COMPANYLOGO.BMP", logo, 0x000000, error))
        return false;

    Manifest manifest;
    std::string manifestPath = options.assetsDir + "/collection/main.zcm";
    if (!ParseManifestFile(manifestPath, StandardVars(options.assetsDir), &manifest, error))
        return false;

    // Make every declared picture.
    std::vector<SheetPicture> pictures;
    std::set<std::string> names;
    // Shared by drawn pictures and those from pixel files, so a name must be unique across both.
    // The image is moved into the list.
    auto add = [&](const std::string& name, const std::string& sheet, Image img,
                   const std::string& where) {
        if (!names.insert(name).second) {
            *error = where + ": picture " + name + " is declared twice";
            return false;
        }
        pictures.push_back({name, sheet, std::move(img)});
        return true;
    };
    for (const PictureDecl& d : manifest.pictures) {
        // One declaration of this kind can give many pictures; they all go to the sheet it names
        // and report its place in errors.
        if (d.kind == PictureDecl::Kind::PixFile) {
            std::vector<NamedImage> art;
            if (!ParsePixFile(d.text, &art, error))
                return false;
            for (NamedImage& n : art) {
                if (!add(n.name, d.sheet, std::move(n.image), d.where))
                    return false;
            }
            continue;
        }
        Image img;
        if (!MakePicture(ctx, d, &img, error))
            return false;
        if (!add(d.name, d.sheet, std::move(img), d.where))
            return false;
    }

    std::vector<EncodedFile> sheets;
    std::map<std::string, PictureDesc> records;
    // Packs the pictures and gives back, by picture name, the record that says where each one
    // ended up.
    if (!BuildSheets(pictures, manifest.sheetWidths, &sheets, &records, error))
        return false;
    for (const PictureUse& use : manifest.uses) {
        auto it = records.find(use.name);
        if (it == records.end()) {
            *error = use.where + ": no picture is named " + use.name;
            return false;
        }
        // The parser noted the use by its four indices; the reference leads to that very record in
        // the collection, which is still to be encoded.
        PictureDesc& slot = manifest.collection.objects[use.object]
                                .animations[use.animation]
                                .layers[use.layer]
                                .pictures[use.picture];
        // This field belongs to the use in the manifest, not to the packed picture, so it is kept
        // across the copy of the whole record.
        int32_t present = slot.present;
        slot = it->second;
        slot.present = present;
    }
    for (const EncodedFile& f : sheets) {
        SavePreview(options, f.name, f.bytes);
        if (!writer.Write(f.name, f.bytes, error))
            return false;
    }
    // Besides the finished sheets, each single picture is saved as it was before packing, under
    // "pic_" and its name.
    if (!options.previewDir.empty()) {
        for (const SheetPicture& p : pictures)
            SavePng(p.image, options.previewDir + "/pic_" + p.name + ".png");
    }

    std::vector<uint8_t> gan;
    // Has to wait until the loop over the uses has filled in the picture records.
    if (!CollectionBytes(manifest.collection, &gan)) {
        *error = "cannot encode the collection";
        return false;
    }
    if (!writer.Write("Shooting.gan", gan, error))
        return false;
    std::vector<uint8_t> stages;
    bool haveStages = false;
    if (!BuildStageData(options.assetsDir, &stages, &haveStages, error))
        return false;
    // Without stages no Game.stg is written, and Finish then removes one that the earlier stamp
    // lists.
    if (haveStages && !writer.Write("Game.stg", stages, error))
        return false;
    // Hands the writer to the sound build and to madeByPlay, so their files are checked and listed
    // like the others.
    auto writeFile = [&](const std::string& name, const std::vector<uint8_t>& bytes,
                         std::string* e) { return writer.Write(name, bytes, e); };
    if (!BuildSounds(options.assetsDir, writeFile, error, options.soundCache))
        return false;
    // Comes after the other files because it plays the built game, which needs them in place.
    if (options.madeByPlay && !options.madeByPlay(writeFile, error))
        return false;
    // Reached only when each step succeeded: after a failure the old stamp stays and no old file
    // is removed.
    return writer.Finish(error);
}
