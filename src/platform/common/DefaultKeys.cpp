// The default key list. Both backends produce the same virtual keys for the
// handheld's buttons, so the list is one for every backend and both compile
// it (through the shared platform library).
#include "platform/Platform.h"

namespace platform {

KeyList GetDefaultKeys() {
    KeyList keys;
    keys.up = VkUp;
    keys.down = VkDown;
    keys.left = VkLeft;
    keys.right = VkRight;
    keys.a = VkApp1;
    keys.b = VkApp2;
    keys.c = VkApp3;
    keys.start = VkReturn;
    return keys;
}

}  // namespace platform
