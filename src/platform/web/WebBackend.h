// The browser backend: Platform.h over <emscripten/html5.h> and a little
// JavaScript (web/zarnoth-glue.js, run before the program: the canvas
// layout, the on-screen buttons, Web Audio and the IndexedDB user folder).
//
// What it implements, file by file: WebWindow (the one window, its message
// queue, the main loop driven by the browser), WebInput (keyboard, pointer
// and touch as the stylus, the Gamepad API, the on-screen buttons), WebDisplay
// (the frame on the canvas), WebSystem (the clock, the folders, the fatal
// error), WebAudio (the wave-out layer into Web Audio). Files are the POSIX
// code of platform/posix over Emscripten's file system: the content is
// packed with the page at /zarnoth/Data, the player's folder /user lives in
// IndexedDB and is written back after every save and when the page hides.
//
// Threads: the game's helper threads (the sound's callback thread and its
// starter threads) are real threads, web workers over shared memory. The
// sound layer blocks on them (a reset waits for its callbacks, a player
// waits for its starter), which tasks on the browser's loop could never
// do without rewriting the layer for one platform; the price is a
// cross-origin-isolated page (COOP and COEP headers, set by scripts/web's
// server), and a pool of workers made before main, so a thread starts at
// once. Everything else runs on the page's main thread.
//
// The test mode (the page opened with ?fixed): the clock stands still
// unless the page steps it, the focus never changes, and the test runs
// frames one by one through the functions the backend exports, with the
// browser's input or posted messages in between, as the headless runners
// do natively.
#pragma once

#include <cstdint>

#include "platform/Platform.h"

namespace platform::web {

Window CurrentWindow();
// Queues a message for the game's window (dropped when there is none).
void Post(uint32_t code, uintptr_t wParam, intptr_t lParam);
bool TextInputOn();

// The page's test mode (see above).
bool FixedStep();
// Moves the test mode's clock on.
void AdvanceFixedClock(uint32_t ms);

// Registers the browser's input callbacks (once).
void InstallInput();
// Reads the controllers; called before each frame.
void PollGamepads();
// Forgets what is held (the page lost the focus): releases every key and
// button that was down.
void ReleaseHeld();

// Puts the last presented frame on the canvas, when it is not there yet.
void ShowPresented();

// Plays real time on the outputs when Web Audio is not running (no
// gesture yet, or none in the browser), so buffers are done in time.
void PaceSilentAudio(double nowMs);

}  // namespace platform::web
