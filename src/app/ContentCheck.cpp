// Reading each required content file whole and handing its bytes to the
// reader the game itself uses for it.
#include "app/ContentCheck.h"

#include <cstdint>
#include <vector>

#include "game/StageFormat.h"
#include "gfx/Surface.h"
#include "platform/Platform.h"
#include "sprite/CollectionFormat.h"
#include "util/Stream.h"
#include "util/WholeFile.h"

namespace {

// The largest required file is the collection, about 128 KB; anything
// beyond this is not the game's.
constexpr int kLargestContent = 16 << 20;

enum class ContentKind { Collection, Stages, Font };

struct RequiredFile {
    const char* name;  // relative to the program's folder
    ContentKind kind;
};

const RequiredFile kRequired[] = {
    {"Data\\Shooting.gan", ContentKind::Collection},
    {"Data\\Game.stg", ContentKind::Stages},
    {"Data\\FONT.BMP", ContentKind::Font},
    {"Data\\FONTBLACK.BMP", ContentKind::Font},
};

std::string SystemReason() {
    const std::string reason = platform::LastFileError();
    return reason.empty() ? std::string("cannot be read") : reason;
}

// The whole file into *bytes; empty when it reads whole, else why not.
std::string ReadWhole(const String& path, std::vector<uint8_t>* bytes) {
    switch (ReadWholeFile(path, kLargestContent, bytes)) {
        case WholeFileRead::Read:
            break;
        case WholeFileRead::Missing:
        case WholeFileRead::Unreadable:
            return SystemReason();
        case WholeFileRead::TooLong:
            return "damaged: far larger than the game's own file";
    }
    if (bytes->empty()) {
        // A folder opens for reading but reads nothing, as does an empty file.
        return "cannot be read or is empty";
    }
    return std::string();
}

// What is wrong with the bytes for a file of that kind; empty when nothing.
std::string Damage(ContentKind kind, const std::vector<uint8_t>& bytes) {
    MemoryInStream in(bytes.data(), bytes.size());
    switch (kind) {
        case ContentKind::Collection: {
            CollectionDesc collection;
            if (ReadCollection(in, &collection) != CollectionReadResult::Ok) {
                return "damaged: not a sprite collection the game can read";
            }
            if (collection.objects.empty()) {
                return "damaged: the sprite collection holds no objects";
            }
            return std::string();
        }
        case ContentKind::Stages: {
            StageFileDesc stages;
            if (ReadStages(in, &stages) == StageReadResult::Malformed) {
                return "damaged: not a stage file the game can read";
            }
            if (stages.stages.empty()) {
                return "damaged: the stage file holds no stages";
            }
            return std::string();
        }
        case ContentKind::Font: {
            Surface picture;
            if (!picture.LoadFromBmpMemory(bytes.data(), bytes.size(), "font")) {
                return "damaged: not a bitmap the game can read";
            }
            return std::string();
        }
    }
    return std::string();
}

}  // namespace

std::string RequiredContentProblem(const String& appDir) {
    std::vector<uint8_t> bytes;
    for (const RequiredFile& file : kRequired) {
        const String path = appDir + file.name;
        std::string why = ReadWhole(path, &bytes);
        if (why.empty()) {
            why = Damage(file.kind, bytes);
        }
        if (!why.empty()) {
            std::string name = file.name;
            for (char& c : name) {
                c = c == '\\' ? '/' : c;
            }
            name += ": ";
            name += why;
            return name;
        }
    }
    return std::string();
}
