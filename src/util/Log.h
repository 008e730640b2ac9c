// The diagnostic log: one line per call, appended to the day's file
// "Log\<year>_<month>_<day>.txt" beside the program. The file is opened
// and closed for each line; when it cannot be opened the line is dropped.
#pragma once

#include "util/String.h"

void WriteLog(const String& message);
