// GameContext: the game's shared data on top of AppContext: the Help and
// About texts, the score and stage handed between screens, the layout
// rectangles, the player's name, the sound slots and what became of the
// player's files; and the registering of the game's screens with it.
#pragma once

#include "context/AppContext.h"
#include "sound/SoundPlayer.h"
#include "util/Geometry.h"
#include "util/PlayerFile.h"
#include "util/String.h"

class GameScreen;

// The context's sound slots, in the order the context holds them.
enum SoundSlot : int {
    SoundMenu = 0,        // "Data\Menu.wav", the menu music
    SoundStage = 1,       // "Data\music1.wav", the stage music
    SoundGameOver = 2,    // "Data\Over.wav"
    SoundStageClear = 3,  // "Data\Clear.wav"
    SoundExplosion = 4,   // "Data\Explosion.wav"
    SoundDamage = 5,      // "Data\Damage1.wav"
    SoundPickup = 6,      // "Data\Recive.wav"
    // The music of each stage, "Data\Stage1.wav" to "Data\Stage5.wav"; a
    // stage whose track is missing plays the stage music.
    SoundStageTrack1 = 7,
    SoundBossTheme = 12,  // "Data\Boss.wav", from the boss warning on
    // Effects. The first weapon line's shots, the second's missiles and
    // the third's lasers each have their sound; the beam hums.
    SoundShot = 13,       // "Data\Shot.wav"
    SoundMissile = 14,    // "Data\Missile.wav"
    SoundLaser = 15,      // "Data\Laser.wav"
    SoundBeam = 16,       // "Data\Beam.wav", looped while the beam fires
    SoundBomb = 17,       // "Data\Bomb.wav"
    SoundWarning = 18,    // "Data\Warning.wav", the boss warning
    SoundBossDeath = 19,  // "Data\BossDeath.wav"
    SoundLost = 20,       // "Data\Lost.wav", the player's ship lost
    SoundLife = 21,       // "Data\Life.wav", an extra life
    SoundItem = 22,       // "Data\Item.wav", a capsule appears
    SoundEnergy = 23,     // "Data\Energy.wav", the energy runs low
    SoundMenuMove = 24,   // "Data\MenuMove.wav"
    SoundConfirm = 25,    // "Data\Confirm.wav"
    SoundBack = 26,       // "Data\Back.wav"
    SoundKey = 27,        // "Data\Key.wav", a key of the name entry
};

constexpr int kStageTrackCount = 5;
constexpr int kSoundSlotCount = 28;

// Effects that sound again over themselves (a chain of kills, a volley
// after a volley) get this many voices; the others keep one.
constexpr int kEffectVoices = 4;

class GameContext : public AppContext {
public:
    GameContext() = default;
    ~GameContext() override = default;

    // Takes ownership of the screen and registers it under its name as
    // StateManager::AddState does, and links it to this context, which its
    // Game() then returns. Hides the manager's AddState: every state of the
    // game is a GameScreen, so none can be registered without its link.
    bool AddState(GameScreen* screen);

    String aboutText;
    String helpText;
    // Score of the game just played (gameplay to the high-score screen),
    // and whether it was played under the classic rules: each rules' scores
    // have their own table.
    int score = 0;
    bool scoreClassic = false;
    // The level screen's choice: 0 continues the saved game, k >= 1 starts
    // a new game at stage k.
    int stage = 0;
    Rect aboutRect;
    Rect helpRect;
    Rect highScoreRect;
    Rect nameFieldRect;
    Rect keyboardRect;
    // The name-entry screen appends only while the name is shorter.
    int maxNameLength = 0;
    String playerName;
    // 1: the main menu starts the menu music on its next Enter.
    int menuMusicPending = 0;
    // Indexed by SoundSlot; a slot whose file failed to load stays silent.
    SoundPlayer sounds[kSoundSlotCount];
    // 1 while the window does not have the focus: the music is silent.
    int musicMuted = 0;
    // Where the load screen goes once the content is loaded: the title, or
    // the gameplay screen when the program was started to play a replay.
    const char* afterLoadScreen = nullptr;  // null: the title
    // The attract demo the gameplay screen plays on its next Enter (a game
    // path of a replay in Data), set by the main menu when it was left idle;
    // empty: a game of the player's. The demo ends at any key, button or
    // tap and writes no saved game, score or replay.
    String demoReplay;

    // Gives every sound slot its volume: the music (the menu and stage
    // music and the two jingles) the settings' music volume, silent while
    // muted, the effects the effects volume.
    void ApplyVolumes();
    // The window gained or lost the focus: the music is muted or heard
    // again, and on a loss the current screen's FocusLost runs.
    void FocusChanged(bool active);
    // Notes what a read of a player's file found (playerFiles); a file
    // found unreadable is also shown as a notice, "Could not read high
    // scores: Permission denied; the file is kept as it is" (the reason of
    // the last failed file call; the reader has logged it).
    void NotePlayerFile(PlayerFile file, PlayerFileStatus status);
    // Reads the settings file over the settings, noting what was found in
    // playerFiles (a damaged file is moved aside before the next write).
    void ReadSettings();
    // Writes the settings file; false when it cannot be written (logged
    // and shown as a notice) or must be left as it is (it could not be read
    // this run), and the settings then last for this run. A damaged file is
    // moved aside first.
    bool StoreSettings();

    // What this run's reads found of the sound switch, the continue file,
    // the high-score table and the settings; a file found unreadable is
    // never written.
    PlayerFiles playerFiles;
};

// Whether a sound slot holds music (the volume of music applies to it).
bool IsMusicSlot(int slot);
// How many voices a slot's sound plays on: kEffectVoices for the effects
// that repeat quickly, 1 for the music, the jingles and the others.
int VoicesOfSlot(int slot);
// The slot of stage `stage`'s own track (1 to kStageTrackCount), or
// SoundStage for any other stage.
int StageTrackSlot(int32_t stage);
// Plays the slot's sound once when sound is on and it loaded (the effects
// of the screens; a null context or a slot out of range does nothing).
void PlayEffect(GameContext* game, int slot);

// Names the screen and registers it with the context. A screen that could
// not be allocated (null) is simply not registered. False when it was not
// registered.
bool RegisterScreen(GameContext& context, GameScreen* screen, const char* name);

// The longest player name and the frames the front-end screens lay out in:
// the About, Help and high-score texts, the name field and the keyboard.
void SetScreenFrames(GameContext& game);
