// ContinueRules: which scoring rules a game left in the middle was started
// with, in a side file beside the continue file, "Data\ContinueRules.dat",
// whose layout stays as it was: one int32 little-endian, 0 the classic
// rules, 1 the arcade rules (ScoreRules). Written with a saved game and
// deleted with it; the chain is not kept (a continued game starts at x1).
#pragma once

#include "game/ScoreRules.h"
#include "util/String.h"

class InStream;

// GetAppDir() + "Data\ContinueRules.dat".
String ContinueRulesPath();

// Reads the 4 bytes. False, with *rules unchanged, when the stream ends
// early, holds more, or the value names no rules.
bool ReadContinueRules(InStream& in, ScoreRules* rules);
// The file at a game path over *rules; false (and a log line unless the
// file is missing) when it cannot be used.
bool LoadContinueRules(const String& path, ScoreRules* rules);
// False (logged) when it cannot be written.
bool SaveContinueRules(const String& path, ScoreRules rules);
