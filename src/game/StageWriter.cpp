// Writing the stage file from its plain description.
#include "game/StageWriter.h"

#include "game/EnemyShip.h"
#include "util/Stream.h"

namespace {

bool WriteIntList(OutStream& out, const std::vector<int32_t>& values) {
    // The count goes first, even for an empty list, since ReadIntList takes it before any value.
    if (!WriteInt32(out, static_cast<int32_t>(values.size()))) {
        return false;
    }
    for (int32_t value : values) {
        if (!WriteInt32(out, value)) {
            return false;
        }
    }
    return true;
}

bool WriteFloatList(OutStream& out, const std::vector<float>& values) {
    if (!WriteInt32(out, static_cast<int32_t>(values.size()))) {
        return false;
    }
    for (float value : values) {
        if (!WriteFloat(out, value)) {
            return false;
        }
    }
    return true;
}

bool WriteStage(OutStream& out, const StageDesc& stage) {
    // The same order as ReadStage; a change to one needs the same change in the other. The enemy
    // count is written as stored, not worked out from the lists, so a description that was read
    // keeps its value.
    return WriteInt32(out, stage.reserved1) && WriteInt32(out, stage.enemyCount) &&
           WriteInt32(out, stage.reserved2) && WriteInt32(out, stage.background) &&
           WriteInt32(out, stage.bossIndex) && WriteInt32(out, stage.checkpointCursor) &&
           WriteIntList(out, stage.checkpoints) && WriteIntList(out, stage.templateIndices) &&
           WriteIntList(out, stage.entryTicks) && WriteFloatList(out, stage.startX) &&
           WriteIntList(out, stage.leaderIndices);
}

}  // namespace

bool WriteStages(OutStream& out, const StageFileDesc& desc) {
    // Counts empty slots as well, because the reader expects a flag for each.
    if (!WriteInt32(out, static_cast<int32_t>(desc.templates.size()))) {
        return false;
    }
    for (const TemplateSlotDesc& slot : desc.templates) {
        if (!WriteInt32(out, slot.present)) {
            return false;
        }
        if (slot.present != 0) {
            // A record with more gun layers than a ship keeps would not
            // read back.
            if (slot.enemy.gunLayers.size() > static_cast<size_t>(kMaxGunLayers)) {
                // The count and earlier slots are already in the stream by now, so after false its
                // content is incomplete.
                return false;
            }
            // The enemy class writes its own record; a fresh enemy has no
            // bullets, so none are written.
            EnemyShip ship;
            ToEnemyShip(slot.enemy, &ship);
            if (!ship.Save(out)) {
                return false;
            }
        }
    }
    if (!WriteInt32(out, static_cast<int32_t>(desc.stages.size()))) {
        return false;
    }
    for (const StageDesc& stage : desc.stages) {
        if (!WriteInt32(out, stage.present)) {
            return false;
        }
        if (stage.present != 0 && !WriteStage(out, stage)) {
            return false;
        }
    }
    return true;
}

bool WriteStageFile(const String& path, const StageFileDesc& desc) {
    FileOutStream out;
    if (!out.Open(path)) {
        return false;
    }
    const bool written = WriteStages(out, desc);
    // Close stands first so that it runs even after a failed write; with the operands swapped, &&
    // would skip it. Success needs both.
    return out.Close() && written;
}
