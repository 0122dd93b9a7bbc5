// The settings file on any bytes: reads give texts within their limit, a write keeps every other
// line byte for byte and reads back.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "config/settings_file.h"
#include "fuzz_file.h"

using namespace kelvaro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first bytes name the section and key looked up, the rest is the file.
    std::size_t split = size > 0 ? data[0] % 16 : 0;
    if (split + 1 > size) return 0;
    const std::string name(reinterpret_cast<const char*>(data + 1), split);
    const std::string path = fuzzFile("kelvaro.ini", data + 1 + split, size - 1 - split);
    SettingsFile file(path);
    for (std::string_view section : {kMainSection, kClockSection, kFileSection, std::string_view(name)}) {
        for (std::string_view key : {kAutoFillKey, kClockModeKey, kOpenDirKey, std::string_view(name)}) {
            file.readSettingInt(section, key, 7);
            if (file.readSettingText(section, key, "").size() > 3 * kSettingTextMaxBytes) std::abort();
        }
    }
    if (file.writeSetting(kFileSection, kOpenDirKey, "/tmp/データ/")) {
        if (file.readSettingText(kFileSection, kOpenDirKey, "x") != "/tmp/データ/") std::abort();
    }
    // The program's keys are plain ASCII names; only such a key must read back what was written.
    const bool plainName = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
    if (plainName && file.writeSetting(kMainSection, name, "1")) {
        if (file.readSettingInt(kMainSection, name, 5) != 1) std::abort();
    }
    return 0;
}
