// Test control of the headless backend: a machine with no screen, no input
// devices and a virtual clock. Tests and tools inject messages, move the
// clock, and read back the presented frame and the files the game wrote.
// Everything here runs on the game thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace platform::headless {

// Back to a fresh machine: no window, empty queue, clock at 0, the local
// time 2026-12-18 12:00:00, no frame presented, no folders set, no file
// faults.
void Reset();

// Files that fail as a damaged disk or a missing permission would make
// them fail, also for a test running as root. The fault holds for opens
// with FileRead of that native path (as the game resolves it) until it is
// set to None or the machine is reset; writes are not affected (RefuseWrites
// below refuses them), so a test can see whether the game writes over a
// file it could not read.
enum class FileFault {
    None,
    OpenDenied,  // the open fails: permission denied
    ReadFails,   // the open succeeds, every read fails: an I/O error
};
void SetFileFault(const std::string& nativePath, FileFault fault);

// Where the "running program" lives (a native path to a file that need not
// exist); GetAppDir() is its folder. Tests point it into a scratch folder
// holding a Data folder.
void SetModuleFileName(const std::string& nativePath);

// The folders the machine reports: where an installed game would keep its
// content (none on a fresh machine) and the user's default folder (empty on
// a fresh machine: the game then keeps the player's files in the program's
// folder). Native paths.
void SetInstalledDataFolders(const std::vector<std::string>& folders);
void SetDefaultUserFolder(const std::string& folder);
// Every write, append, folder creation and deletion of the native path, or
// inside it, fails with errno `error` (EACCES: read-only), whoever the test
// runs as; each call refuses one more path. Reset lifts every refusal.
void RefuseWrites(const std::string& path, int error);
// The texts given to ShowFatalError since the last Reset, oldest first.
const std::vector<std::string>& FatalErrors();
// What the last SetWindowOptions asked for.
WindowOptions LastWindowOptions();

// The clock. AdvanceClock also lets the audio sink consume that much time.
void AdvanceClock(uint32_t ms);
void SetLocalTime(const LocalTime& time);

// Input, queued as the SDL backend would queue it.
void PostKeyDown(uint32_t vk);
void PostKeyUp(uint32_t vk);
void PressKey(uint32_t vk);  // down then up
// A controller button (PadButton), as one controller pressed it.
void PostButtonDown(uint32_t button);
void PostButtonUp(uint32_t button);
void PressButton(uint32_t button);  // down then up
// Types the text on a keyboard: for each character the key-down of its
// key (the character in lower case), MsgChar when text input is on, then
// the key-up. Characters outside space to '~' are skipped.
void TypeText(const std::string& text);
void PostStylusDown(int x, int y);
void PostStylusMove(int x, int y);
void PostStylusUp(int x, int y);
void Tap(int x, int y);  // down then up at one point
// A window manager's close request (WM_DELETE_WINDOW): MsgCommand close.
void PostClose();
void PostRawMessage(uint32_t code, uintptr_t wParam, intptr_t lParam);

// The window.
bool WindowExists();
bool WindowShown();
// What the game last asked for: text input, fullscreen, the window scale
// (0: the largest that fits). A fresh machine has them off, off and 0; its
// desktop fits a window of scale kLargestWindowScale.
bool TextInputOn();
bool FullscreenOn();
int WindowScale();
constexpr int kLargestWindowScale = 3;

// The frame buffer as last presented by EndDraw: 240 x 320 RGB565, top row
// first, 240 pixels per row.
const uint16_t* FramePixels();
uint16_t FramePixel(int x, int y);
int FramesPresented();
// Writes the last frame as a PNG (8 bits per channel). False on failure.
bool SaveFramePng(const std::string& nativePath);

}  // namespace platform::headless
