// The day's diagnostic log file beside the program.
#include "util/Log.h"

#include <cstdio>
#include <string>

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
    std::string native;
    if (!platform::ResolvePath(path.CStr(), true, &native)) {
        return;
    }
    std::FILE* file = std::fopen(native.c_str(), "a");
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
    std::fwrite(line.CStr(), 1, static_cast<size_t>(line.Length()), file);
    std::fclose(file);
}
