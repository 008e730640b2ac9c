// The settings file, "settings.ini" among the player's files: plain text,
// "key = value" lines in [sections], "#" starting a comment line. Read
// with bounds: a file longer than kMaxFileSize is read up to that size,
// a line longer than kMaxLineLength is skipped, a game key takes at most
// BindingList::kMaxBindings names per device. What cannot be used (an
// unknown section, key or name, a bad or out-of-range value, a second line
// for one key, a key or button bound twice, a damaged line) is skipped
// with one problem line and the default stays; a game key left without a
// binding gets its defaults back.
#pragma once

#include <cstddef>
#include <vector>

#include "settings/Settings.h"
#include "util/PlayerFile.h"
#include "util/String.h"

constexpr int kMaxFileSize = 16384;
constexpr int kMaxLineLength = 200;
// Problems reported for one file; past these one last line says that more
// were not reported.
constexpr int kMaxProblems = 24;

// The game path of the settings file.
String SettingsPath();

// Reads the text of a settings file over `settings` (which holds the
// defaults), appending one message per problem to `problems` (may be
// null); at most kMaxFileSize bytes are looked at.
void ParseSettings(const char* text, size_t size, Settings* settings,
                   std::vector<String>* problems);
// The whole text of a settings file holding `settings`, with comments.
String FormatSettings(const Settings& settings);

// Reads the file at the game path over `settings`, writing every problem
// to the log. Missing or Unreadable (logged) leave the settings unchanged;
// Damaged (a problem was found, or the file is too long) keeps what could
// be used and leaves the file where it is, so that the caller moves it
// aside before it writes the settings back (PlayerFiles).
PlayerFileStatus LoadSettings(const String& path, Settings* settings);
// Writes the whole file; the old one stays until the new one is complete.
// False when it cannot be written (LastFileError says why).
bool SaveSettings(const String& path, const Settings& settings);
