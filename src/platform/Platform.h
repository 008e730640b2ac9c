// The game's view of the operating system: one window with a message queue,
// the hardware key list, a 16-bit frame buffer, a millisecond clock, files
// beside the program, and a wave-out style audio output.
//
// Two backends implement this header and are chosen at link time:
// platform/sdl (the real program) and platform/headless (tests and tools).
// Both share platform/posix (the file system) and platform/common (the
// default key list). Nothing outside platform/ includes SDL or an operating
// system header. Every input event and every clock reading reaches the game
// through this layer, in one order, so a run can be recorded and replayed.
//
// Threads: everything except the audio section and the file functions is
// called from the game (user-interface) thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// ---------------------------------------------------------------------------
// Window and messages

// Message codes, numbered as the handheld's window messages so the window
// procedure reads like the original table.
enum MessageCode : uint32_t {
    MsgDestroy = 0x0002,
    MsgSize = 0x0005,      // wParam: SizeRestored, SizeMinimized, ...
    MsgActivate = 0x0006,  // low 16 bits of wParam nonzero: activated
    MsgPaint = 0x000F,
    MsgEraseBackground = 0x0014,
    MsgQuit = 0x0012,       // wParam: exit code
    MsgKeyDown = 0x0100,    // wParam: virtual-key code
    MsgKeyUp = 0x0101,      // wParam: virtual-key code
    MsgCommand = 0x0111,    // low 16 bits of wParam: command id (2 = close)
    MsgMouseMove = 0x0200,  // lParam: client x in bits 0..15, y in 16..31
    MsgLButtonDown = 0x0201,
    MsgLButtonUp = 0x0202,
};

enum SizeKind : uint32_t {
    SizeRestored = 0,
    SizeMinimized = 1,
    SizeMaximized = 2,
    SizeMaxShow = 3,
    SizeMaxHide = 4,
};

// The command id a window manager's close request arrives as.
constexpr uint32_t CommandClose = 2;

struct WindowImpl;
using Window = WindowImpl*;  // null: no window

struct Message {
    Window window = nullptr;
    uint32_t code = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

// Packs a client point the way stylus messages carry it.
constexpr intptr_t PackPoint(int x, int y) {
    return static_cast<intptr_t>((static_cast<uint32_t>(y & 0xFFFF) << 16) |
                                 static_cast<uint32_t>(x & 0xFFFF));
}

using WindowProc = intptr_t (*)(Window window, uint32_t code, uintptr_t wParam, intptr_t lParam);

// Single instance. Returns true when another instance of the game is
// running; it has then been asked to come to the front. The headless
// backend never finds one, so tests may run in parallel.
bool FindAndActivateRunningInstance(const char* className, const char* title);

// The screen the game was designed for: 240 x 320.
int ScreenWidth();
int ScreenHeight();

// Creates the game's only window with a client area of width x height and
// registers `proc` as its window procedure. Null on failure. The window is
// not shown until ShowGameWindow.
Window CreateGameWindow(const char* className, const char* title, int width, int height,
                        WindowProc proc);
void ShowGameWindow(Window window);
void DestroyGameWindow(Window window);

// Client rectangle in client pixels: left = top = 0, right = width,
// bottom = height (exclusive, as the platform reports it).
struct ClientRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};
ClientRect GetClientRect(Window window);

// Non-blocking: takes the next message if there is one.
bool PeekMessage(Message* message);
// Blocking: waits for the next message. Returns false when it is MsgQuit.
bool WaitMessage(Message* message);
// Sends the message to its window's procedure and returns the result.
intptr_t DispatchMessage(const Message& message);
// What the system does with a message the game does not handle.
intptr_t DefaultWindowProc(Window window, uint32_t code, uintptr_t wParam, intptr_t lParam);
// Queues MsgQuit with the exit code.
void PostQuitMessage(int exitCode);

// ---------------------------------------------------------------------------
// Keys

// Virtual-key codes the backends produce.
enum VirtualKey : uint32_t {
    VkReturn = 0x0D,
    VkLeft = 0x25,
    VkUp = 0x26,
    VkRight = 0x27,
    VkDown = 0x28,
    VkDigit0 = 0x30,  // .. 0x39
    VkF8 = 0x77,
    VkF9 = 0x78,
    VkApp1 = 0xC1,
    VkApp2 = 0xC2,
    VkApp3 = 0xC3,
    VkApp4 = 0xC4,
};

// The default key list in portrait orientation: the codes of the
// direction keys, the A, B and C keys and the action (start) key.
struct KeyList {
    uint16_t up = 0, down = 0, left = 0, right = 0;
    uint16_t a = 0, b = 0, c = 0, start = 0;
};

bool OpenInput();
void CloseInput();
KeyList GetDefaultKeys();

// ---------------------------------------------------------------------------
// Display (the frame buffer)

enum DisplayFormat : uint32_t {
    FormatRgb565 = 0x0080,
};

// Frame-buffer geometry. Pitches are in bytes and may be negative.
struct DisplayProperties {
    uint32_t cxWidth = 0;
    uint32_t cyHeight = 0;
    int32_t cbxPitch = 0;
    int32_t cbyPitch = 0;
    uint32_t cBPP = 0;
    uint32_t ffFormat = 0;
};

bool OpenDisplay(Window window);
void CloseDisplay();
DisplayProperties GetDisplayProperties();
// Returns the frame buffer to write one frame into (cxWidth x cyHeight
// RGB565 pixels laid out by the pitches), or null when there is none.
// EndDraw shows it; the SDL backend paces EndDraw to the display's refresh
// (never faster than 60 Hz).
void* BeginDraw();
void EndDraw();

// ---------------------------------------------------------------------------
// Clock

// Milliseconds since an arbitrary start; wraps at 2^32.
uint32_t GetTickCount();

struct LocalTime {
    int year = 0, month = 0, day = 0;  // month 1..12, day 1..31
    int hour = 0, minute = 0, second = 0;
};
LocalTime GetLocalTime();

// ---------------------------------------------------------------------------
// Files
//
// Paths and open files may be used from any thread (the sound layer streams
// its music from the driver's thread), an open file by one thread at a
// time. ModuleFileName, like the rest, belongs to the game thread.

// Why a file could not be opened, read or renamed. A missing file is told
// apart from one that is there but cannot be used, which may hold data.
enum FileErrorKind : uint32_t {
    FileErrorNone,
    FileErrorMissing,  // no such file, or a folder on its path is missing
    FileErrorExists,   // the name to create or rename to is taken
    FileErrorOther,    // no permission, an I/O error, a folder in the way, ...
};

struct FileError {
    FileErrorKind kind = FileErrorNone;
    std::string reason;  // the system's words, for the log; empty with None
};

// Full path of the running program in the game's notation: "\" separates
// folders (on Linux "/home/me/zarnoth/zarnoth" reads "\home\me\zarnoth\zarnoth").
std::string ModuleFileName();

// Turns a game path ("\" or "/" separate folders) into a native path.
// Each component is matched case-insensitively against what exists, so
// "DATA\FONT.BMP" and "Data\Shooting.gan" find the same folder. A component
// that does not exist is kept as written; with forCreate the folders must
// exist (matched case-insensitively) and only the last component may be new.
// Returns false when the path cannot name a file (for example a missing
// folder with forCreate).
bool ResolvePath(const std::string& gamePath, bool forCreate, std::string* nativePath);

// Deletes the file named by a game path. True on success; a folder is not
// deleted.
bool DeleteFile(const std::string& gamePath);

// Gives an existing file a new name (game paths; the new one's folder must
// exist). Never replaces a file that already has the new name. The rename
// is made durable before it returns. False with *error (when not null) on
// failure; the file then keeps its name.
bool RenameFile(const std::string& fromGamePath, const std::string& toGamePath,
                FileError* error = nullptr);

struct FileImpl;
using File = FileImpl*;  // null: no file

enum FileMode : uint32_t {
    FileRead,     // an existing file, read from its start
    FileReplace,  // a new version of the file, swapped in whole by CloseFile
    FileAppend,   // written after what the file holds; created when missing
};

// Opens the file named by a game path; null when it cannot. FileReplace
// and FileAppend need the file's folder to exist (ResolvePath with
// forCreate). FileReplace leaves the old file untouched: the bytes go to a
// hidden temporary in the same folder, which keeps the old file's
// permissions (a new file gets the usual ones). The caller owns the file and
// closes it with CloseFile. When it returns null and error is not null,
// *error says why.
File OpenFile(const std::string& gamePath, FileMode mode, FileError* error = nullptr);
// Reads up to size bytes of a file opened with FileRead; returns how many
// were read (short at the end of the file or on an error, 0 for null or
// size <= 0).
int ReadFile(File file, void* buffer, int size);
// The error that stopped a read of the file, if one did: kind None means
// every short read so far was the end of the file.
FileError GetReadError(File file);
// Writes size bytes to a file opened with FileReplace or FileAppend;
// returns how many were written (0 for null or size <= 0).
int WriteFile(File file, const void* data, int size);
// Moves a file opened with FileRead to an absolute byte offset. False on
// failure or for null.
bool SeekFile(File file, long offset);
// Closes and frees the file; null does nothing and returns true. A
// replacement is flushed to the disk and moved over the old file, and the
// move itself is made durable, so a crash or a kill leaves either the old
// file or the new one whole. When a write, the flush or the move failed,
// the old file is kept, the temporary is removed and the result is false. A
// process that dies before CloseFile leaves only the hidden temporary.
bool CloseFile(File file);

// ---------------------------------------------------------------------------
// Audio out (a wave-out style interface)
//
// An output plays queued buffers of one format in order and hands each
// back, marked done, through its completion callback. Callbacks run on the
// layer's own thread (the "driver's thread"), never inside the device's
// audio callback, so a callback may read files and queue buffers again.
// Every output shares that one thread, so callbacks never overlap. All
// functions may be called from any thread, including from a callback.
//
// The layer takes plain PCM (format tag 1): 8-bit unsigned or 16-bit signed
// little-endian samples, mono or stereo, 1 to 384000 samples per second,
// block align = channels * bits / 8. Anything else is WaveBadFormat. The
// average-bytes field is not trusted; the layer derives the rate of bytes
// from the other fields.

struct WaveFormat {
    uint16_t formatTag = 1;  // 1 = PCM
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t extraSize = 0;
};

enum WaveHeaderFlags : uint32_t {
    WaveDone = 0x01,
    WavePrepared = 0x02,
    WaveInQueue = 0x10,
};

// A buffer handed to an output. The caller owns it and its data; it must
// stay valid while prepared. The layer takes data and bufferLength when the
// buffer is queued (a trailing part of a sample frame is not played) and
// reads the bytes until it is done; the caller must not change them in
// between. While prepared, flags belongs to the layer.
struct WaveHeader {
    char* data = nullptr;
    uint32_t bufferLength = 0;
    uintptr_t user = 0;
    uint32_t flags = 0;  // WaveHeaderFlags; written by the layer
    uint32_t loops = 1;
};

enum WaveMessage : uint32_t {
    WaveOpened = 0x3BB,
    WaveClosed = 0x3BC,
    WaveBufferDone = 0x3BD,  // param1: the WaveHeader*
};

enum WaveResult : int {
    WaveOk = 0,
    WaveError = 1,
    WaveBadFormat = 32,
    WaveStillPlaying = 33,
    WaveUnprepared = 34,
};

struct WaveOutImpl;
using WaveOut = WaveOutImpl*;
using WaveCallback = void (*)(WaveOut out, uint32_t message, uintptr_t instance, uintptr_t param1,
                              uintptr_t param2);

// Opens an output for the format; callback (may be null) receives
// WaveOpened, WaveBufferDone for every queued buffer and, last, WaveClosed,
// each with `instance`. When no sound device can be opened the output
// still works silently: buffers are done in real time.
WaveResult WaveOutOpen(WaveOut* out, const WaveFormat& format, WaveCallback callback,
                       uintptr_t instance);
// Refused (WaveStillPlaying) while the header is queued.
WaveResult WaveOutPrepareHeader(WaveOut out, WaveHeader* header);
WaveResult WaveOutUnprepareHeader(WaveOut out, WaveHeader* header);
// Queues a prepared buffer. Refused (WaveStillPlaying) while that header is
// still queued, so a sound that is still playing is neither restarted nor
// doubled. A buffer of length 0 is done as soon as it reaches the head of
// the queue, together with the buffer before it.
WaveResult WaveOutWrite(WaveOut out, WaveHeader* header);
// Stops playback and returns every queued buffer, marked done, through the
// callback. Called from any thread but the callback's, it returns after
// those callbacks have run.
WaveResult WaveOutReset(WaveOut out);
// Refused (WaveStillPlaying) while buffers are queued. Otherwise delivers
// WaveClosed and frees the output; called from any thread but the
// callback's, it returns after every callback of the output has run, so
// the caller may then free what the callbacks use.
WaveResult WaveOutClose(WaveOut out);

// Threads of the sound side (a player's short-lived starter threads). The
// headless backend keeps count of them, so its audio clock first lets every
// started thread finish and a test sees the same run every time.
struct ThreadImpl;
using Thread = ThreadImpl*;
using ThreadFunction = void (*)(void* arg);
constexpr uint32_t WaitForever = 0xFFFFFFFFu;

// Runs function(arg) on a new thread. Null when no thread can be started.
Thread StartThread(ThreadFunction function, void* arg);
// Waits up to ms milliseconds (or WaitForever) for the thread to end; true
// once it has ended.
bool WaitThread(Thread thread, uint32_t ms);
// Waits for the thread to end and frees it. Null does nothing.
void CloseThread(Thread thread);

}  // namespace platform
