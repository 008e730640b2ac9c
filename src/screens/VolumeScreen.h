// VolumeScreen (kScreenVolume): the volumes of the music and of the sound
// effects, 0 to 100 in steps of 10, by Left and Right or a tap on a
// slider. A change is heard at once (an effect plays a sample) and saved
// in the settings file.
#pragma once

#include "context/GameScreen.h"
#include "screens/SettingsList.h"

class VolumeScreen : public GameScreen {
public:
    enum Row { RowMusic = 0, RowEffects = 1, RowBack = 2, kRowCount = 3 };
    static constexpr int kStep = 10;
    // The slider's track inside a row's plate, in pixels from its left.
    static constexpr int kTrackLeft = 14;
    static constexpr int kTrackWidth = 172;

    VolumeScreen() = default;

    bool Enter() override;
    bool Update(float dt, int paused) override;
    bool Render() override;

    // Sets a volume (clamped to 0..100): applied, heard and saved.
    void SetVolume(int row, int volume);

    SettingsList list;

private:
    int* VolumeOf(int row);
    Rect TrackRect(int row) const;
};
