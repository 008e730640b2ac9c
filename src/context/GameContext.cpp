// GameContext: registering the game's screens, each linked to the context,
// the frames they lay out in, the volumes of the sounds and the focus.
#include "context/GameContext.h"

#include "context/GameScreen.h"
#include "platform/Platform.h"
#include "settings/SettingsFile.h"

// Ties the game's screens to the shared context and keeps the settings, the sound volumes and the
// player's files in step. A screen gets its link only after the state manager has accepted it, so
// a refused screen stays without a context. Settings are read from disk into `settings`, and
// ApplyVolumes turns them into a volume per slot, which FocusChanged works out again around
// `musicMuted`. What a read found goes into `playerFiles`, which StoreSettings consults before it
// writes, so the read has to come first.
bool GameContext::AddState(GameScreen* screen) {
    if (screen == nullptr || !StateManager::AddState(screen)) {
        return false;
    }
    screen->gameContext = this;
    return true;
}

bool RegisterScreen(GameContext& context, GameScreen* screen, const char* name) {
    if (screen != nullptr) {
        screen->SetName(name);
    }
    return context.AddState(screen);
}

void SetScreenFrames(GameContext& game) {
    game.maxNameLength = 18;
    game.aboutRect = Rect(27, 62, 212, 256);
    game.helpRect = Rect(22, 62, 217, 256);
    game.highScoreRect = Rect(27, 62, 212, 256);
    game.nameFieldRect = Rect(9, 61, 230, 80);
    game.keyboardRect = Rect(9, 85, 230, 256);
}

// The range covers slots 7 to 12, the stage tracks and the boss theme. An effect slot inserted
// between them would follow the music volume.
bool IsMusicSlot(int slot) {
    return slot == SoundMenu || slot == SoundStage || slot == SoundGameOver ||
           slot == SoundStageClear || (slot >= SoundStageTrack1 && slot <= SoundBossTheme);
}

int VoicesOfSlot(int slot) {
    switch (slot) {
        case SoundExplosion:
        case SoundDamage:
        case SoundPickup:
        case SoundShot:
        case SoundMissile:
        case SoundLaser:
        case SoundItem:
        case SoundMenuMove:
        case SoundKey:
            return kEffectVoices;
        default:
            return 1;
    }
}

int StageTrackSlot(int32_t stage) {
    // Stage 3 gives 7 + 3 - 1 = 9. Stages 0 and 6 fall outside the tracks and give SoundStage.
    return stage >= 1 && stage <= kStageTrackCount ? SoundStageTrack1 + stage - 1 : SoundStage;
}

void PlayEffect(GameContext* game, int slot) {
    if (game == nullptr || game->soundEnabled != 1 || slot < 0 || slot >= kSoundSlotCount) {
        return;
    }
    game->sounds[slot].Play(0);
}

void GameContext::ApplyVolumes() {
    // Muting only replaces the factor with 0 and leaves the setting alone, so the player's volume
    // returns with the focus.
    const float music = musicMuted != 0 ? 0.0f : static_cast<float>(settings.musicVolume) / 100.0f;
    const float effects = static_cast<float>(settings.effectsVolume) / 100.0f;
    for (int slot = 0; slot < kSoundSlotCount; ++slot) {
        sounds[slot].SetVolume(IsMusicSlot(slot) ? music : effects);
    }
}

void GameContext::FocusChanged(bool active) {
    // Set before ApplyVolumes, which reads the flag.
    musicMuted = active ? 0 : 1;
    ApplyVolumes();
    // Every state the game registers is a GameScreen (AddState).
    if (!active && current != nullptr) {
        static_cast<GameScreen*>(current)->FocusLost();
    }
}

void GameContext::NotePlayerFile(PlayerFile file, PlayerFileStatus status) {
    playerFiles.Note(file, status);
    if (status != PlayerFileStatus::Unreadable) {
        return;
    }
    // Indexed by PlayerFile, so the order must match that enum.
    static const char* const kWhat[kPlayerFileCount] = {
        "the sound setting", "the saved game", "high scores", "the settings", "arcade high scores"};
    const std::string reason = platform::LastFileError();
    ShowNotice(String("Could not read ") + kWhat[file] + ": " +
               (reason.empty() ? "unknown error" : reason.c_str()) + "; the file is kept as it is");
}

void GameContext::ReadSettings() {
    const PlayerFileStatus status = LoadSettings(SettingsPath(), &settings);
    NotePlayerFile(PlayerFileSettings, status);
    if (status == PlayerFileStatus::Damaged) {
        playerFiles.SetAsideBeforeWrite(PlayerFileSettings);
    }
}

bool GameContext::StoreSettings() {
    const String path = SettingsPath();
    if (!playerFiles.PrepareWrite(PlayerFileSettings, path)) {
        return false;
    }
    if (!SaveSettings(path, settings)) {
        ReportSaveFailure("the settings");
        return false;
    }
    return true;
}
