// The continue file "Data\Continue.dat": a 4-byte marker (ContinueMarker),
// then what it announces. After marker 1 comes a game left in the middle,
// written and read by the gameplay screen's SaveGame and LoadGame
// (4-byte little-endian values): bar colour, energy bar, play time
// (floats), three reserved int32 (written as 0), paused (int32), the world
// snapshot, the camera (64 bytes), warning time (float).
#pragma once

#include "screens/ContinueMarker.h"
#include "util/String.h"

// GetAppDir() + "Data\Continue.dat".
String ContinueFilePath();
