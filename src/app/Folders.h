// Where the game reads its content and keeps the player's files, chosen
// once at start.
//
// The data folder holds Data/ (collection, bitmaps, stages, sounds): the one
// named on the command line, else Data/ beside the program (the build
// folder, a portable copy), else the installed game's. The user folder
// holds the player's files: the sound setting, the game to continue and the
// high scores (Sound.dat, Continue.dat, Highscore.dat) and the day's log
// (Log/); the one named on the command line, else the platform's default
// (XDG), else the program's own folder (which keeps them in Data/ as
// always). Game code
// keeps naming every file under GetAppDir(); the platform's file layer
// sends each name to its folder by the rules below.
#pragma once

#include <string>

#include "platform/Platform.h"

// The names that are the player's (read from the user folder only) and the
// pixel-doubling flag (the user folder, then beside the program). Every
// other name is content. Whatever the game writes goes to the user folder.
extern const platform::FileRule kPlayerFileRules[];
extern const int kPlayerFileRuleCount;

struct FolderRequest {
    std::string data;  // native; empty: found as usual
    std::string user;  // native; empty: the usual one
};

// Chooses both folders and maps the game's names onto them. On the user
// folder's first start it is made, with Log/ inside; when Data/ beside the
// program then holds high scores (an older copy of the game kept its files
// there), the player's files are copied over, once. False, with *problem naming the folders looked
// in, when the content cannot be found, or naming the file and the folder
// when a file the game cannot run without is missing, unreadable or damaged
// (ContentCheck.h); a user folder that cannot be made is no reason to
// stop (the saves then fail and say so).
bool SetUpFolders(const FolderRequest& request, std::string* problem);
