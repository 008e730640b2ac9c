// The fixed texts of the Help and About screens. CreateStates copies them
// into the context.
#pragma once

// The body of the Help screen: lines separated by "\r\n", 761 characters.
extern const char kHelpText[];
// The body of the About screen: lines separated by "\r\n".
extern const char kAboutText[];
