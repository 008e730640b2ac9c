// Test control of the headless backend: a machine with no screen, no input
// devices and a virtual clock. Tests and tools inject messages, move the
// clock, and read back the presented frame and the files the game wrote.
// Everything here runs on the game thread.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Platform.h"

namespace platform::headless {

// Back to a fresh machine: no window, empty queue, clock at 0, the local
// time 2026-12-18 12:00:00, no frame presented, no file faults.
void Reset();

// Files that fail as a damaged disk or a missing permission would make
// them fail, also for a test running as root. The fault holds for opens
// with FileRead of that native path (as the game resolves it) until it is
// set to None or the machine is reset; writes are not affected, so a test
// can see whether the game writes over a file it could not read.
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

// The clock. AdvanceClock also lets the audio sink consume that much time.
void AdvanceClock(uint32_t ms);
void SetLocalTime(const LocalTime& time);

// Input, queued as the SDL backend would queue it.
void PostKeyDown(uint32_t vk);
void PostKeyUp(uint32_t vk);
void PressKey(uint32_t vk);  // down then up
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

// The frame buffer as last presented by EndDraw: 240 x 320 RGB565, top row
// first, 240 pixels per row.
const uint16_t* FramePixels();
uint16_t FramePixel(int x, int y);
int FramesPresented();
// Writes the last frame as a PNG (8 bits per channel). False on failure.
bool SaveFramePng(const std::string& nativePath);

}  // namespace platform::headless
