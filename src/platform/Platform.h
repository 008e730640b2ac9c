// The game's view of the operating system: one window with a message queue,
// keys, controller buttons and text, a 16-bit frame buffer, a millisecond
// clock, files found through the program's folders, and a wave-out style
// audio output.
//
// Three backends implement this header and are chosen at link time:
// platform/sdl (the real program), platform/headless (tests and tools) and
// platform/web (the program in a browser). All share platform/posix (the
// file system) and platform/common (the key and button names, the in-memory
// frame buffer, the desktop's main loop). Nothing outside platform/
// includes SDL or an operating system header. Every input event and every
// clock reading reaches the game through this layer, in one order, so a
// run can be recorded and replayed.
//
// Threads: everything except the audio section and the file functions is
// called from the game (user-interface) thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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
    MsgChar = 0x0102,       // wParam: a typed character, 0x20 .. 0x7E (see SetTextInput)
    MsgCommand = 0x0111,    // low 16 bits of wParam: command id (2 = close)
    MsgMouseMove = 0x0200,  // lParam: client x in bits 0..15, y in 16..31
    MsgLButtonDown = 0x0201,
    MsgLButtonUp = 0x0202,
    // wParam: a PadButton. Several controllers holding one button make one
    // press: the button-up comes when the last of them lets go.
    MsgPadButtonDown = 0x0400,
    MsgPadButtonUp = 0x0401,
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

// How the next CreateGameWindow opens the window.
struct WindowOptions {
    int scale = 0;            // whole enlargement of the frame; 0: the largest that fits
    bool fullscreen = false;  // covering the whole screen
};
void SetWindowOptions(const WindowOptions& options);
// Why the last CreateGameWindow returned null, in words for the person
// starting the game.
std::string WindowFailure();
void DestroyGameWindow(Window window);

// How the window shows on the desktop: fullscreen (the whole desktop, the
// picture letterboxed) or a window whose size is a whole multiple of the
// client area. Both apply to the game's window, shown or not; without one
// they do nothing.
void SetFullscreen(bool on);
bool IsFullscreen();
// The window's size as scale x the client area, for when it is not
// fullscreen; 0 means the largest scale that fits the desktop, as the
// window first opens.
void SetWindowScale(int scale);
// The largest scale whose window fits the desktop, at least 1.
int LargestWindowScale();

// Client rectangle in client pixels: left = top = 0, right = width,
// bottom = height (exclusive, as the platform reports it).
struct ClientRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};
ClientRect GetClientRect(Window window);

// Runs the program's main loop: calls frame(arg) until it returns false,
// then end(arg), whose result is the exit code. On the desktop and headless
// this is a plain loop and RunMainLoop returns the code. In the browser the
// page owns the loop: frame runs once per display refresh, after main has
// returned to the page, so arg must outlive the caller; RunMainLoop does
// not return there.
using LoopFrame = bool (*)(void* arg);
using LoopEnd = int (*)(void* arg);
int RunMainLoop(LoopFrame frame, LoopEnd end, void* arg);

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
// Keys, controller buttons and text

// Keyboard keys by what they mean on the player's layout: a key that types
// a character is that character in lower case, any other key 0x40000000
// plus its position code (the numbering SDL gives its key codes, so the SDL
// backend passes them on as they come). MsgKeyDown and MsgKeyUp carry them.
enum VirtualKey : uint32_t {
    VkNone = 0,
    VkBackspace = 0x08,
    VkTab = 0x09,
    VkReturn = 0x0D,
    VkEscape = 0x1B,
    VkSpace = 0x20,
    VkDigit0 = 0x30,  // .. 0x39
    VkA = 0x61,       // the letters 'a' .. 'z': 0x61 .. 0x7A
    VkD = 0x64,
    VkQ = 0x71,
    VkS = 0x73,
    VkW = 0x77,
    VkX = 0x78,
    VkZ = 0x7A,
    VkDelete = 0x7F,
    VkF1 = 0x4000003A,  // .. VkF12 = 0x40000045
    VkF8 = 0x40000041,
    VkF9 = 0x40000042,
    VkF11 = 0x40000044,
    VkRight = 0x4000004F,
    VkLeft = 0x40000050,
    VkDown = 0x40000051,
    VkUp = 0x40000052,
    VkKeypadEnter = 0x40000058,
    VkKeypad1 = 0x40000059,  // .. VkKeypad9 = 0x40000061
    VkKeypad0 = 0x40000062,
    VkLeftCtrl = 0x400000E0,
    VkLeftShift = 0x400000E1,
    VkLeftAlt = 0x400000E2,
    VkRightCtrl = 0x400000E4,
    VkRightShift = 0x400000E5,
    VkRightAlt = 0x400000E6,
};

// Whether a key types a character (space to '~'): while text input is on,
// such keys are text, not game keys.
constexpr bool IsTextKey(uint32_t key) {
    return key >= 0x20 && key <= 0x7E;
}

// Game controller buttons, numbered as SDL numbers them. MsgPadButtonDown
// and MsgPadButtonUp carry them; the left stick arrives as the d-pad.
enum PadButton : uint32_t {
    PadA = 0,  // the south face button
    PadB,      // east
    PadX,      // west
    PadY,      // north
    PadBack,
    PadGuide,
    PadStart,
    PadLeftStick,
    PadRightStick,
    PadLeftShoulder,
    PadRightShoulder,
    PadUp,
    PadDown,
    PadLeft,
    PadRight,
    PadMisc1,
    PadPaddle1,
    PadPaddle2,
    PadPaddle3,
    PadPaddle4,
    PadTouchpad,
    PadButtonCount,  // also: no button
};

// Opens and closes the input devices (game controllers; the keyboard needs
// nothing).
bool OpenInput();
void CloseInput();

// The name of a key as the settings file and the screens show it ("Return",
// "Left Ctrl", "W", "Keypad 1"); "" for a key without a name.
std::string KeyName(uint32_t key);
// The key a name means, matched without regard to case; VkNone when none.
uint32_t KeyFromName(const std::string& name);
// The name of a controller button ("a", "start", "dpup"); "" for none.
std::string ButtonName(uint32_t button);
// The button a name means, matched without regard to case; PadButtonCount
// when none.
uint32_t ButtonFromName(const std::string& name);

// While on, typed text also arrives as MsgChar, one printable character
// (space to '~') each, after the key-down of the key that typed it; other
// characters are not passed on. The system's input method may show. Off
// at start.
void SetTextInput(bool on);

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

// The native path a write of the game path goes to (for a player's file,
// the one in the user folder), for messages that tell the player where a
// file is; the game path itself when it cannot be resolved.
std::string WritePathOf(const std::string& gamePath);

// Deletes the file named by a game path. True on success; a folder is not
// deleted.
bool DeleteFile(const std::string& gamePath);

// Gives an existing file a new name (game paths, both sent where a write
// of them would go: a player's file is renamed inside the user folder; the
// new one's folder must exist). Never replaces a file that already has the
// new name. The rename is made durable before it returns. False on failure
// (LastFileError says why); the file then keeps its name.
bool RenameFile(const std::string& fromGamePath, const std::string& toGamePath);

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
// closes it with CloseFile. When it returns null, LastFileError and
// LastFileErrorKind say why (a missing file is told apart from one that is
// there but cannot be opened).
File OpenFile(const std::string& gamePath, FileMode mode);
// Reads up to size bytes of a file opened with FileRead; returns how many
// were read (short at the end of the file or on an error, 0 for null or
// size <= 0).
int ReadFile(File file, void* buffer, int size);
// Whether a read of the file stopped on an error (the thread's
// LastFileError then says which) rather than at the end of the file.
bool ReadFailed(File file);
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

// Why the last file call of the calling thread failed, in the system's
// words ("Permission denied"); empty before the first failure. A call that
// succeeds leaves it as it was.
std::string LastFileError();

// The kind of that last failure. A missing file is told apart from one that
// is there but cannot be used, which may hold the player's data.
enum FileErrorKind : uint32_t {
    FileErrorNone,     // no failure yet
    FileErrorMissing,  // no such file, or a folder on its path is missing
    FileErrorExists,   // the name to create or rename to is taken
    FileErrorOther,    // no permission, an I/O error, a folder in the way, ...
};
FileErrorKind LastFileErrorKind();

// Removes what replacements of this game left behind when their process
// died before CloseFile: the hidden temporaries (".<name>.<pid>.<n>.tmp")
// directly in the native folder that were last changed before this
// process started and are not its own. Returns how many were removed, or
// -1 when the folder cannot be listed (LastFileError says why).
int RemoveStaleTemporaries(const std::string& nativeFolder);

// ---------------------------------------------------------------------------
// Folders
//
// The game names each of its files under the program's folder
// (GetAppDir() + "Data\Highscore.dat"). Once SetFolders has run, the file
// functions above send such a name to one of three folders: the content is
// read from the data folder, the player's own files live in the user
// folder. Names outside the program's folder are used as they are. May be
// used from any thread; SetFolders belongs to the game thread.

// Where a read of a name under the program's folder looks.
enum ReadPlace : uint32_t {
    ReadData,             // the data folder (every name without a rule)
    ReadUser,             // the user folder only (the player's files)
    ReadUserThenProgram,  // the user folder, then the program's own folder
};

// name: relative to the program's folder, "\" or "/" between components,
// matched without regard to case; a last component "*" stands for
// everything below that folder ("Log\*").
struct FileRule {
    const char* name = nullptr;
    ReadPlace place = ReadData;
};

// Native absolute folders, without a trailing "/".
struct Folders {
    std::string program;  // holds the program
    std::string data;     // holds Data/ with the content
    std::string user;     // holds the player's files
};

// From now on, names under folders.program are opened and deleted there:
// FileReplace, FileAppend and DeleteFile in folders.user, FileRead as the
// rules say (names without a rule in folders.data). The rules are copied.
// A user folder other than the program's stands for the player's own Data
// folder: "Data\Sound.dat" is its Sound.dat, "Log\2026_8_4.txt" its
// Log/2026_8_4.txt.
// An empty folders.program ends the mapping (as on a fresh start): every
// name is then its own place.
void SetFolders(const Folders& folders, const FileRule* rules, int ruleCount);
Folders GetFolders();

// The folders holding Data/ of an installed game, the likeliest first
// (beside the program's own install, then the one the build was made for);
// none when the build knows of no install.
std::vector<std::string> InstalledDataFolders();
// The player's folder when none is given: $XDG_DATA_HOME/zarnoth, else
// zarnoth in the home's .local/share; empty when no home is known.
std::string DefaultUserFolder();
// A native path made absolute against the current folder, with "." and
// ".." components taken out; empty for an empty path.
std::string AbsolutePath(const std::string& nativePath);
// Whether a native path names a folder (following links).
bool FolderExists(const std::string& nativePath);
// Creates a native folder and the missing folders above it, readable only
// by the user (0700). True when the folder exists afterwards; otherwise
// LastFileError says why.
bool MakeFolders(const std::string& nativePath);

// Tells the person starting the game why it cannot run: on stderr and, in
// the SDL backend, in a message box (when a display can show one; it
// returns once the box is closed).
void ShowFatalError(const std::string& text);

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
// Scales what the output plays from now on: 0 is silence, 1 (the value a
// new output starts with) plays the samples as they are. Values outside
// 0..1 are taken as the nearer end.
WaveResult WaveOutSetVolume(WaveOut out, float volume);
// Refused (WaveStillPlaying) while buffers are queued. Otherwise delivers
// WaveClosed and frees the output; called from any thread but the
// callback's, it returns after every callback of the output has run, so
// the caller may then free what the callbacks use.
WaveResult WaveOutClose(WaveOut out);

// Why the outputs play silent: empty while a sound device plays them; else
// the system's words for why none could be opened (there is none, or the
// driver asked for is unknown). Outputs open and run all the same, in
// silence. Opens the device when no output did yet.
std::string AudioProblem();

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
