// The gameplay screen's record in the continue file: its own fields around
// the world snapshot, read into copies so that a damaged or mismatching
// record changes nothing of the screen.
#include "game/ContinueFile.h"

#include <cmath>

#include "game/GameplayState.h"
#include "util/Stream.h"
#include "util/System.h"

String ContinueFilePath() {
    return GetAppDir() + "Data\\Continue.dat";
}

bool GameplayState::SaveGame(OutStream& out) const {
    return WriteFloat(out, barColour) && WriteFloat(out, energyBar) && WriteFloat(out, playTime) &&
           WriteInt32(out, 0) && WriteInt32(out, 0) && WriteInt32(out, 0) &&
           WriteInt32(out, paused) && world.SaveSnapshot(out) && camera.Save(out) &&
           WriteFloat(out, warningTime);
}

namespace {

bool ReadFinite(InStream& in, float* value) {
    return ReadFloat(in, value) && std::isfinite(*value);
}

}  // namespace

bool GameplayState::LoadGame(InStream& in) {
    float newBarColour = 0.0f;
    float newEnergyBar = 0.0f;
    float newPlayTime = 0.0f;
    int32_t newReserved[3] = {};
    int32_t newPaused = 0;
    if (!(ReadFinite(in, &newBarColour) && ReadFinite(in, &newEnergyBar) &&
          ReadFinite(in, &newPlayTime) && ReadInt32(in, &newReserved[0]) &&
          ReadInt32(in, &newReserved[1]) && ReadInt32(in, &newReserved[2]) &&
          ReadInt32(in, &newPaused))) {
        return false;
    }
    // The bar never holds more segments than at full hit points; more is a
    // damaged file (and would draw past the screen's edge).
    if (newEnergyBar > kFullEnergyBar) {
        return false;
    }
    if (!world.LoadSnapshot(in)) {
        return false;
    }
    Camera newCamera;
    float newWarningTime = 0.0f;
    if (!newCamera.Load(in) || !ReadFinite(in, &newWarningTime)) {
        return false;
    }
    barColour = newBarColour;
    energyBar = newEnergyBar;
    playTime = newPlayTime;
    reserved1 = newReserved[0];
    reserved2 = newReserved[1];
    reserved3 = newReserved[2];
    paused = newPaused != 0 ? 1 : 0;
    camera = newCamera;
    warningTime = newWarningTime;
    world.RelinkAfterLoad();
    enemyList = world.Enemies();
    return true;
}
