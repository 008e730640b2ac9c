// The names the game's screens are registered under, and the two names no
// screen has. Screens ask for each other by these names only.
#pragma once

inline constexpr const char* kScreenLoad = "STD_LOAD";  // the start screen
inline constexpr const char* kScreenTitle = "STD_TITLE";
inline constexpr const char* kScreenMainMenu = "STD_MAINMENU";
inline constexpr const char* kScreenHelp = "STD_HELP";
inline constexpr const char* kScreenAbout = "STD_ABOUT";
inline constexpr const char* kScreenOption = "STD_OPTION";
// Reached from the option screen, and back to it.
inline constexpr const char* kScreenControls = "STD_CONTROLS";
inline constexpr const char* kScreenVolume = "STD_VOLUME";
inline constexpr const char* kScreenDisplay = "STD_DISPLAY";
inline constexpr const char* kScreenChooseLevel = "STD_CHOOSELEVEL";
inline constexpr const char* kScreenEditName = "STD_EDITNAME";
inline constexpr const char* kScreenHighScore = "STD_HIGHSCORE";
inline constexpr const char* kScreenGameplay = "STD_GAMEPLAY";

// Registered by no screen: the main menu's last item asks for it, and the
// change to an unregistered name ends the program.
inline constexpr const char* kScreenExit = "Exit";
// Registered by no screen either: at shut-down the program sends the
// current screen here, so that it receives Leave before the context goes.
inline constexpr const char* kScreenShutDown = "_Exit";
