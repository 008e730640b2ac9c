// Comparing settings.
#include "settings/Settings.h"

// Compares two sets of settings member by member, the bindings through their own operator. A
// member added to Settings counts as a change only once it is compared here too.
bool Settings::operator==(const Settings& other) const {
    return bindings == other.bindings && musicVolume == other.musicVolume &&
           effectsVolume == other.effectsVolume && fullscreen == other.fullscreen &&
           windowScale == other.windowScale && screenShake == other.screenShake &&
           hitBox == other.hitBox && scorePopups == other.scorePopups &&
           stageTally == other.stageTally && hudDetails == other.hudDetails &&
           classicScoring == other.classicScoring;
}
