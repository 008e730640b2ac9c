// The table of key and button names and the look-ups in it.
#include "platform/common/KeyNames.h"

namespace platform::names {

// Translates key codes and pad button numbers to names and back. Printable characters other than
// the space are computed directly from their code; other keys are found by a linear scan of this
// table, where the first match wins, so codes and names must stay unique. Buttons use a second
// table indexed by button number. Names are matched without regard to ASCII case, and failed
// look-ups return an empty name, VkNone or PadButtonCount.
const NamedKey kNamedKeys[] = {
    {VkBackspace, "Backspace"},   {VkTab, "Tab"},
    {VkReturn, "Return"},         {VkEscape, "Escape"},
    {VkSpace, "Space"},           {VkDelete, "Delete"},
    {0x40000039, "CapsLock"},     {0x4000003A, "F1"},
    {0x4000003B, "F2"},           {0x4000003C, "F3"},
    {0x4000003D, "F4"},           {0x4000003E, "F5"},
    {0x4000003F, "F6"},           {0x40000040, "F7"},
    {0x40000041, "F8"},           {0x40000042, "F9"},
    {0x40000043, "F10"},          {0x40000044, "F11"},
    {0x40000045, "F12"},          {0x40000046, "PrintScreen"},
    {0x40000047, "ScrollLock"},   {0x40000048, "Pause"},
    {0x40000049, "Insert"},       {0x4000004A, "Home"},
    {0x4000004B, "PageUp"},       {0x4000004D, "End"},
    {0x4000004E, "PageDown"},     {0x4000004F, "Right"},
    {0x40000050, "Left"},         {0x40000051, "Down"},
    {0x40000052, "Up"},           {0x40000053, "Numlock"},
    {0x40000054, "Keypad /"},     {0x40000055, "Keypad *"},
    {0x40000056, "Keypad -"},     {0x40000057, "Keypad +"},
    {0x40000058, "Keypad Enter"}, {0x40000059, "Keypad 1"},
    {0x4000005A, "Keypad 2"},     {0x4000005B, "Keypad 3"},
    {0x4000005C, "Keypad 4"},     {0x4000005D, "Keypad 5"},
    {0x4000005E, "Keypad 6"},     {0x4000005F, "Keypad 7"},
    {0x40000060, "Keypad 8"},     {0x40000061, "Keypad 9"},
    {0x40000062, "Keypad 0"},     {0x40000063, "Keypad ."},
    {0x40000065, "Application"},  {0x400000E0, "Left Ctrl"},
    {0x400000E1, "Left Shift"},   {0x400000E2, "Left Alt"},
    {0x400000E3, "Left GUI"},     {0x400000E4, "Right Ctrl"},
    {0x400000E5, "Right Shift"},  {0x400000E6, "Right Alt"},
    {0x400000E7, "Right GUI"},
};
const int kNamedKeyCount = static_cast<int>(sizeof kNamedKeys / sizeof kNamedKeys[0]);

// The position is the button number, so the order must follow the button constants. A missing
// entry would leave a null pointer that SameName would dereference.
const char* const kButtonNames[PadButtonCount] = {
    "a",
    "b",
    "x",
    "y",
    "back",
    "guide",
    "start",
    "leftstick",
    "rightstick",
    "leftshoulder",
    "rightshoulder",
    "dpup",
    "dpdown",
    "dpleft",
    "dpright",
    "misc1",
    "paddle1",
    "paddle2",
    "paddle3",
    "paddle4",
    "touchpad",
};

namespace {

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool SameName(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        if (Lower(a[i]) != Lower(b[i])) {
            return false;
        }
    }
    // Both must end together, or a prefix would match: "f1" against "F10" stops at i = 2 with '0'
    // left over, so it is false.
    return i == a.size() && b[i] == '\0';
}

std::string KeyNameFromTable(uint32_t key) {
    // The space is left out so that it gets its readable name from the table. Letters are shown in
    // upper case: 0x61 gives "A", which KeyFromTable turns back into 0x61.
    if (key > 0x20 && key <= 0x7E) {
        const char c = static_cast<char>(key);
        return std::string(1, c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    }
    for (int i = 0; i < kNamedKeyCount; ++i) {
        if (kNamedKeys[i].key == key) {
            return kNamedKeys[i].name;
        }
    }
    return "";
}

uint32_t KeyFromTable(const std::string& name) {
    // A byte above 0x7E fails this test whether char is signed or not, and goes on to the table.
    if (name.size() == 1 && name[0] > 0x20 && name[0] <= 0x7E) {
        return static_cast<uint32_t>(static_cast<unsigned char>(Lower(name[0])));
    }
    for (int i = 0; i < kNamedKeyCount; ++i) {
        if (SameName(name, kNamedKeys[i].name)) {
            return kNamedKeys[i].key;
        }
    }
    return VkNone;
}

std::string ButtonNameFromTable(uint32_t button) {
    // The bound check also covers PadButtonCount itself, so a failed ButtonFromTable result passed
    // here gives an empty name.
    return button < PadButtonCount ? kButtonNames[button] : "";
}

uint32_t ButtonFromTable(const std::string& name) {
    for (uint32_t i = 0; i < PadButtonCount; ++i) {
        if (SameName(name, kButtonNames[i])) {
            return i;
        }
    }
    return PadButtonCount;
}

}  // namespace platform::names
