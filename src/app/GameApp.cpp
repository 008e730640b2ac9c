// GameApp: the game's context, screens, shared texts and sounds.
#include "app/GameApp.h"

#include <cstdio>
#include <new>
#include <string>

#include "platform/Platform.h"

#include "context/GameContext.h"
#include "context/GameTexts.h"
#include "context/ScreenNames.h"
#include "game/GameplayState.h"
#include "screens/ChooseLevelScreen.h"
#include "screens/ControlsScreen.h"
#include "screens/DisplayScreen.h"
#include "screens/EditNameScreen.h"
#include "screens/HighScoreScreen.h"
#include "screens/LoadScreen.h"
#include "screens/MainMenuScreen.h"
#include "screens/OptionScreen.h"
#include "screens/TextScreen.h"
#include "screens/TitleScreen.h"
#include "screens/VolumeScreen.h"
#include "settings/SettingsFile.h"
#include "state/State.h"
#include "util/Log.h"
#include "util/System.h"

// The base destructor destroys the context too, but only after closing input. Destroying it here
// keeps that order right, and the base's later reset then finds an empty pointer and does nothing.
GameApp::~GameApp() {
    // Null when Init was never called; there is then no music to stop.
    if (GameContext* game = Game()) {
        game->sounds[SoundMenu].Stop();
    }
    DestroyContext();
}

// The cast is unchecked, so it relies on the stored context being a GameContext. A null context
// stays null through it, which is what callers test for.
GameContext* GameApp::Game() const {
    return static_cast<GameContext*>(Context());
}

bool GameApp::Init() {
    // Must come before the base Init, which makes a plain AppContext whenever it finds none. With
    // the order reversed, Game() would cast an object of the wrong type.
    context.reset(new (std::nothrow) GameContext());
    return GapiApp::Init();
}

// Needs a successful Init first: the context is dereferenced without a test. Each screen is filed
// under a name, and that name is how SetStartState below refers to it.
bool GameApp::CreateStates() {
    GameContext& game = *Game();
    // Every screen module adds its line here, in this order, each as
    // RegisterScreen(game, new (std::nothrow) Screen(), kScreenName).
    RegisterScreen(game, new (std::nothrow) LoadScreen(), kScreenLoad);
    RegisterScreen(game, new (std::nothrow) TitleScreen(), kScreenTitle);
    RegisterScreen(game, new (std::nothrow) MainMenuScreen(), kScreenMainMenu);
    // Help and About are two objects of one class, told apart by the style given here and the name
    // they are filed under.
    RegisterScreen(game, new (std::nothrow) TextScreen(kHelpStyle), kScreenHelp);
    RegisterScreen(game, new (std::nothrow) TextScreen(kAboutStyle), kScreenAbout);
    RegisterScreen(game, new (std::nothrow) OptionScreen(), kScreenOption);
    RegisterScreen(game, new (std::nothrow) ControlsScreen(), kScreenControls);
    RegisterScreen(game, new (std::nothrow) VolumeScreen(), kScreenVolume);
    RegisterScreen(game, new (std::nothrow) DisplayScreen(), kScreenDisplay);
    RegisterScreen(game, new (std::nothrow) ChooseLevelScreen(), kScreenChooseLevel);
    RegisterScreen(game, new (std::nothrow) EditNameScreen(), kScreenEditName);
    RegisterScreen(game, new (std::nothrow) HighScoreScreen(), kScreenHighScore);
    // The pointer is kept besides being registered, so that Gameplay() can hand out the concrete
    // type. It is cleared when registration fails, so callers get null instead of a screen the
    // context does not hold.
    gameplay = new (std::nothrow) GameplayState();
    if (!RegisterScreen(game, gameplay, kScreenGameplay)) {
        gameplay = nullptr;
    }

    game.SetStartState(kScreenLoad);
    // This name matches none of the player file rules, so the file layer treats it as content and
    // reads it from the data folder, even though it is spelled under the program's folder.
    game.spritePath = GetAppDir() + "Data\\Shooting.gan";
    SetScreenFrames(game);
    game.playerName = "";
    game.aboutText = kAboutText;
    // Built from the bindings as they stand at this call; changing them afterwards does not alter
    // this text by itself.
    game.helpText = HelpTextFor(game.settings.bindings);
    return true;
}

// False only when there is no context. Sounds that fail to load, or a missing audio device, still
// give true, so the game starts without them.
bool GameApp::LoadSounds() {
    GameContext* game = Game();
    if (game == nullptr) {
        return false;
    }
    game->menuMusicPending = 1;
    // Loading order; a sound that fails to load stays silent.
    struct SoundFile {
        // Each row carries its own slot, so moving a row changes the loading order but not which
        // sound plays where.
        SoundSlot slot;
        const char* path;
    };
    static const SoundFile kFiles[] = {
        {SoundMenu, "Data\\Menu.wav"},
        {SoundStage, "Data\\music1.wav"},
        {SoundStageClear, "Data\\Clear.wav"},
        {SoundGameOver, "Data\\Over.wav"},
        {SoundExplosion, "Data\\Explosion.wav"},
        {SoundDamage, "Data\\Damage1.wav"},
        {SoundPickup, "Data\\Recive.wav"},
        // The game's own sounds beyond the first seven; each is optional.
        {static_cast<SoundSlot>(SoundStageTrack1 + 0), "Data\\Stage1.wav"},
        {static_cast<SoundSlot>(SoundStageTrack1 + 1), "Data\\Stage2.wav"},
        {static_cast<SoundSlot>(SoundStageTrack1 + 2), "Data\\Stage3.wav"},
        {static_cast<SoundSlot>(SoundStageTrack1 + 3), "Data\\Stage4.wav"},
        {static_cast<SoundSlot>(SoundStageTrack1 + 4), "Data\\Stage5.wav"},
        {SoundBossTheme, "Data\\Boss.wav"},
        {SoundShot, "Data\\Shot.wav"},
        {SoundMissile, "Data\\Missile.wav"},
        {SoundLaser, "Data\\Laser.wav"},
        {SoundBeam, "Data\\Beam.wav"},
        {SoundBomb, "Data\\Bomb.wav"},
        {SoundWarning, "Data\\Warning.wav"},
        {SoundBossDeath, "Data\\BossDeath.wav"},
        {SoundLost, "Data\\Lost.wav"},
        {SoundLife, "Data\\Life.wav"},
        {SoundItem, "Data\\Item.wav"},
        {SoundEnergy, "Data\\Energy.wav"},
        {SoundMenuMove, "Data\\MenuMove.wav"},
        {SoundConfirm, "Data\\Confirm.wav"},
        {SoundBack, "Data\\Back.wav"},
        {SoundKey, "Data\\Key.wav"},
    };
    // File names are appended with no separator between, so this path has to end in one.
    const String folder = GetAppDir();
    // Uses the volumes in the context's settings at this moment, so LoadSettings has to run
    // earlier for the player's own volumes to count here.
    game->ApplyVolumes();
    for (const SoundFile& file : kFiles) {
        game->sounds[file.slot].SetVoices(VoicesOfSlot(file.slot));
        // A failure is logged and the loop goes on, so one missing wave does not cost the sounds
        // after it.
        if (!game->sounds[file.slot].LoadWave(folder + file.path)) {
            WriteLog(String("Could not load the sound ") + file.path +
                     " (missing, or not a wave file the game plays): it stays silent");
        }
    }
    // Asked once after the loop, so an audio problem gives one line of its own however many sounds
    // there are. It goes to the error stream as well as the log, where someone starting the game
    // from a terminal sees it.
    const std::string problem = platform::AudioProblem();
    if (!problem.empty()) {
        const std::string line = "No sound: " + problem + "; the game plays silent";
        std::fprintf(stderr, "zarnoth: %s\n", line.c_str());
        WriteLog(line.c_str());
    }
    return true;
}

// Needs the context from Init, since the settings are read into it.
bool GameApp::LoadSettings() {
    GameContext* game = Game();
    if (game == nullptr) {
        return false;
    }
    game->ReadSettings();
    // Zero or less means no scale was chosen and leaves the window's scale alone; a setting of 3
    // calls SetWindowScale(3).
    if (game->settings.windowScale > 0) {
        platform::SetWindowScale(game->settings.windowScale);
    }
    // This only ever switches fullscreen on. A setting of false makes no call, so a window that is
    // already fullscreen stays so.
    if (game->settings.fullscreen) {
        platform::SetFullscreen(true);
    }
    return true;
}

// The screen hears of the loss while the held keys are still known.
void GameApp::FocusChanged(bool active) {
    if (GameContext* game = Game()) {
        game->FocusChanged(active);
    }
    // On a loss the base clears the held slots. On a gain it returns at once, so only the context
    // reacts.
    GapiApp::FocusChanged(active);
}
