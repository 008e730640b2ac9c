// Program folder, file deletion and the shared random numbers.
#pragma once

#include "util/String.h"

// The program's folder with its trailing "\" (the whole path, however
// long). Data files are opened as GetAppDir() + "Data\...".
String GetAppDir();

// Deletes the file named by a game path; true on success.
bool DeleteFile(const String& path);

// The runtime generator: 0..32767. Callers take it modulo n.
int Random();
// Seeds the generator; the gameplay screen does at the start of each game,
// with the game's own seed.
void SeedRandom(unsigned seed);
// The generator's whole state: seeding with it continues the same numbers.
unsigned RandomState();
