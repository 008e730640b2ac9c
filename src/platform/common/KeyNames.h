// The names of keys and controller buttons as a table: what the headless
// backend answers, written as SDL names them on Linux, so that settings
// files and screens read the same on both backends.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Platform.h"

namespace platform::names {

struct NamedKey {
    uint32_t key;
    const char* name;
};

// The keys that have a name of their own. A key that types a character
// (0x21 .. 0x7E) is named by that character, letters in upper case.
extern const NamedKey kNamedKeys[];
extern const int kNamedKeyCount;
// Indexed by PadButton.
extern const char* const kButtonNames[PadButtonCount];

std::string KeyNameFromTable(uint32_t key);
uint32_t KeyFromTable(const std::string& name);
std::string ButtonNameFromTable(uint32_t button);
uint32_t ButtonFromTable(const std::string& name);

// ASCII letters compared without regard to case, every other byte as it is.
bool SameName(const std::string& a, const char* b);

}  // namespace platform::names
