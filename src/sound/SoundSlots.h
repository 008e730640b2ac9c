// The game context's seven sound players, by slot.
#pragma once

enum SoundSlot : int {
    SoundMenuMusic = 0,   // "Data\Menu.wav", looped on the menus
    SoundStageMusic = 1,  // "Data\music1.wav", looped during play
    SoundGameOver = 2,    // "Data\Over.wav"
    SoundStageClear = 3,  // "Data\Clear.wav"
    SoundExplosion = 4,   // "Data\Explosion.wav"
    SoundDamage = 5,      // "Data\Damage1.wav"
    SoundPickup = 6,      // "Data\Recive.wav"
};

constexpr int kSoundSlotCount = 7;
