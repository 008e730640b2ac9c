// The program's folder and file deletion, on top of the platform layer.
#include "util/System.h"

#include <string>

#include "platform/Platform.h"

String GetAppDir() {
    // The whole module path is kept, however long, so a deep install folder
    // still finds its Data folder.
    const std::string module = platform::ModuleFileName();
    const size_t slash = module.rfind('\\');
    String dir;
    if (slash != std::string::npos) {
        dir.AppendBytes(module.data(), static_cast<int>(slash + 1));
    }
    return dir;
}

bool DeleteFile(const String& path) {
    return platform::DeleteFile(path.CStr());
}
