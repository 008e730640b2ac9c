// GameApp: the game's context, screens, shared texts and sounds.
#include "app/GameApp.h"

#include <new>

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
#include "util/System.h"

GameApp::~GameApp() {
    if (GameContext* game = Game()) {
        game->sounds[SoundMenu].Stop();
    }
    DestroyContext();
}

GameContext* GameApp::Game() const {
    return static_cast<GameContext*>(Context());
}

bool GameApp::Init() {
    context.reset(new (std::nothrow) GameContext());
    return GapiApp::Init();
}

bool GameApp::CreateStates() {
    GameContext& game = *Game();
    // Every screen module adds its line here, in this order, each as
    // RegisterScreen(game, new (std::nothrow) Screen(), kScreenName).
    RegisterScreen(game, new (std::nothrow) LoadScreen(), kScreenLoad);
    RegisterScreen(game, new (std::nothrow) TitleScreen(), kScreenTitle);
    RegisterScreen(game, new (std::nothrow) MainMenuScreen(), kScreenMainMenu);
    RegisterScreen(game, new (std::nothrow) TextScreen(kHelpStyle), kScreenHelp);
    RegisterScreen(game, new (std::nothrow) TextScreen(kAboutStyle), kScreenAbout);
    RegisterScreen(game, new (std::nothrow) OptionScreen(), kScreenOption);
    RegisterScreen(game, new (std::nothrow) ControlsScreen(), kScreenControls);
    RegisterScreen(game, new (std::nothrow) VolumeScreen(), kScreenVolume);
    RegisterScreen(game, new (std::nothrow) DisplayScreen(), kScreenDisplay);
    RegisterScreen(game, new (std::nothrow) ChooseLevelScreen(), kScreenChooseLevel);
    RegisterScreen(game, new (std::nothrow) EditNameScreen(), kScreenEditName);
    RegisterScreen(game, new (std::nothrow) HighScoreScreen(), kScreenHighScore);
    gameplay = new (std::nothrow) GameplayState();
    if (!RegisterScreen(game, gameplay, kScreenGameplay)) {
        gameplay = nullptr;
    }

    game.SetStartState(kScreenLoad);
    game.spritePath = GetAppDir() + "Data\\Shooting.gan";
    SetScreenFrames(game);
    game.playerName = "";
    game.aboutText = kAboutText;
    game.helpText = HelpTextFor(game.settings.bindings);
    return true;
}

bool GameApp::LoadSounds() {
    GameContext* game = Game();
    if (game == nullptr) {
        return false;
    }
    game->menuMusicPending = 1;
    // Loading order; a sound that fails to load stays silent.
    struct SoundFile {
        SoundSlot slot;
        const char* path;
    };
    static const SoundFile kFiles[] = {
        {SoundMenu, "Data\\Menu.wav"},           {SoundStage, "Data\\music1.wav"},
        {SoundStageClear, "Data\\Clear.wav"},    {SoundGameOver, "Data\\Over.wav"},
        {SoundExplosion, "Data\\Explosion.wav"}, {SoundDamage, "Data\\Damage1.wav"},
        {SoundPickup, "Data\\Recive.wav"},
    };
    const String folder = GetAppDir();
    game->ApplyVolumes();
    for (const SoundFile& file : kFiles) {
        game->sounds[file.slot].LoadWave(folder + file.path);
    }
    return true;
}

bool GameApp::LoadSettings() {
    GameContext* game = Game();
    if (game == nullptr) {
        return false;
    }
    ::LoadSettings(SettingsPath(), &game->settings);
    if (game->settings.windowScale > 0) {
        platform::SetWindowScale(game->settings.windowScale);
    }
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
    GapiApp::FocusChanged(active);
}
