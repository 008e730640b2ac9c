// Fuzzes the settings file's reader. Whatever the bytes, the settings stay
// playable (values in range, every game key with defaults still bound, no
// key or button bound twice), the problems reported stay within their
// bound, and the settings write out and read back to the same with nothing
// to report.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "settings/SettingsFile.h"

namespace {

void CheckPlayable(const Settings& s) {
    if (s.musicVolume < 0 || s.musicVolume > Settings::kMaxVolume || s.effectsVolume < 0 ||
        s.effectsVolume > Settings::kMaxVolume || s.windowScale < 0 ||
        s.windowScale > Settings::kMaxWindowScale) {
        std::abort();
    }
    const Bindings defaults = Bindings::Defaults();
    for (int kind = 0; kind < kBindingKindCount; ++kind) {
        const BindingKind k = static_cast<BindingKind>(kind);
        for (int key = 0; key < kGameKeyCount; ++key) {
            const BindingList& list = s.bindings.List(key, k);
            if (defaults.List(key, k).count > 0 && list.count == 0) {
                std::abort();
            }
            if (list.count < 0 || list.count > BindingList::kMaxBindings) {
                std::abort();
            }
            for (int i = 0; i < list.count; ++i) {
                if (s.bindings.GameKeyOf(k, list.codes[i]) != key) {
                    std::abort();  // bound twice
                }
                for (int j = 0; j < i; ++j) {
                    if (list.codes[j] == list.codes[i]) {
                        std::abort();
                    }
                }
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Settings settings;
    std::vector<String> problems;
    ParseSettings(reinterpret_cast<const char*>(data), size, &settings, &problems);
    if (problems.size() > static_cast<size_t>(kMaxProblems) + 1) {
        std::abort();
    }
    CheckPlayable(settings);

    const String text = FormatSettings(settings);
    Settings back;
    std::vector<String> again;
    ParseSettings(text.CStr(), static_cast<size_t>(text.Length()), &back, &again);
    if (!again.empty() || !(back == settings)) {
        std::abort();
    }
    return 0;
}
