// The texts of the Help and About screens. CreateStates puts them into the
// context; the Help text follows the bindings whenever they change.
#pragma once

#include "settings/Bindings.h"
#include "util/String.h"

// The body of the Help screen for the bindings: the controls first, then
// how the game is played; lines separated by "\r\n".
String HelpTextFor(const Bindings& bindings);
// The body of the About screen: lines separated by "\r\n".
extern const char kAboutText[];
