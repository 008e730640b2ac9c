// Reading the player's files whole with the reason for a failure, moving a
// damaged one aside under a dated name, and the run's record of the files
// that must be left alone.
#include "util/PlayerFile.h"

#include "platform/Platform.h"
#include "util/Log.h"
#include "util/WholeFile.h"

namespace {

// Names tried for one file in one second before giving up.
constexpr int kAsideAttempts = 100;

// The system's words for the last failure of this thread's file calls.
String Reason() {
    const std::string reason = platform::LastFileError();
    return String(reason.empty() ? "unknown error" : reason.c_str());
}

// Where the file really is, for the player reading the log.
String Shown(const String& path) {
    return String(platform::WritePathOf(path.CStr()).c_str());
}

void LogUnreadable(const String& path) {
    WriteLog(Shown(path) + " could not be read (" + Reason() +
             "): kept as it is and not written this run, the defaults are used");
}

// Two digits, for the time in a file name.
String TwoDigits(int value) {
    String text = value < 10 ? "0" : "";
    text.Append(String(value, 10));
    return text;
}

String AsideName(const String& path, int attempt) {
    const platform::LocalTime now = platform::GetLocalTime();
    String name = path + ".damaged-" + String(now.year, 10) + TwoDigits(now.month) +
                  TwoDigits(now.day) + "-" + TwoDigits(now.hour) + TwoDigits(now.minute) +
                  TwoDigits(now.second);
    if (attempt > 1) {
        name = name + "-" + String(attempt, 10);
    }
    return name;
}

}  // namespace

PlayerFileStatus ReadPlayerFile(const String& path, int maxBytes, std::vector<uint8_t>* bytes) {
    switch (ReadWholeFile(path, maxBytes, bytes)) {
        case WholeFileRead::Read:
            return PlayerFileStatus::Read;
        case WholeFileRead::Missing:
            return PlayerFileStatus::Missing;
        case WholeFileRead::Unreadable:
            LogUnreadable(path);
            return PlayerFileStatus::Unreadable;
        case WholeFileRead::TooLong:
            return PlayerFileStatus::Damaged;
    }
    return PlayerFileStatus::Unreadable;
}

PlayerFileStatus SetAsideDamaged(const String& path, const char* what) {
    const String damage = what != nullptr ? String(" (") + what + ")" : String();
    for (int attempt = 1; attempt <= kAsideAttempts; ++attempt) {
        const String aside = AsideName(path, attempt);
        if (platform::RenameFile(path.CStr(), aside.CStr())) {
            WriteLog(Shown(path) + " is damaged" + damage + ": moved aside to " + Shown(aside));
            return PlayerFileStatus::Damaged;
        }
        // Only a name that is taken is worth another try.
        if (platform::LastFileErrorKind() != platform::FileErrorExists) {
            break;
        }
    }
    WriteLog(Shown(path) + " is damaged" + damage + " and could not be moved aside (" + Reason() +
             "): kept as it is and not written this run, the defaults are used");
    return PlayerFileStatus::Unreadable;
}

void PlayerFiles::Note(PlayerFile file, PlayerFileStatus status) {
    last[file] = status;
    if (status == PlayerFileStatus::Unreadable) {
        keptAsIs[file] = 1;
    }
}

bool PlayerFiles::MayReplace(PlayerFile file, const String& path) const {
    if (keptAsIs[file] == 0) {
        return true;
    }
    WriteLog(Shown(path) + " left as it is: it could not be read this run");
    return false;
}

void PlayerFiles::SetAsideBeforeWrite(PlayerFile file) {
    asideDue[file] = 1;
}

bool PlayerFiles::PrepareWrite(PlayerFile file, const String& path) {
    if (!MayReplace(file, path)) {
        return false;
    }
    if (asideDue[file] != 0) {
        asideDue[file] = 0;
        Note(file, SetAsideDamaged(path, "before the new version is written"));
    }
    return MayReplace(file, path);
}
