// The day's diagnostic log file beside the program.
#include "util/Log.h"

#include "platform/Platform.h"
#include "util/System.h"

void WriteLog(const String& message) {
    const platform::LocalTime now = platform::GetLocalTime();

    String path = GetAppDir();
    path.Append("Log\\");
    path.Append(String(now.year, 10));
    path.Append('_');
    path.Append(String(now.month, 10));
    path.Append('_');
    path.Append(String(now.day, 10));
    path.Append(".txt");

    // The Log folder is never created: without it, logging is off. Appending
    // needs no temporary file, since what was already written stays put.
    platform::File file = platform::OpenFile(path.CStr(), platform::FileAppend);
    if (file == nullptr) {
        return;
    }

    String line(now.hour, 10);
    line.Append(':');
    line.Append(String(now.minute, 10));
    line.Append(':');
    line.Append(String(now.second, 10));
    line.Append('\t');
    line.Append(message);
    line.Append('\n');
    platform::WriteFile(file, line.CStr(), line.Length());
    platform::CloseFile(file);
}
