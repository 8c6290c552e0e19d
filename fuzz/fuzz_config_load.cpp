// Feeds arbitrary bytes to the configuration loader. Beyond the sanitizers it checks
// that a rejected file leaves the record untouched, and that an accepted one, held to
// the settings' limits as a load from the file does, saves and loads back to the same
// record.
#include "core/ConfigFile.h"
#include "core/SettingRanges.h"

#include <cstddef>
#include <cstdint>

namespace {
void ClearPasswords(TConfiguration& c) {
    c.DstFTP.Password.clear();
    for (TFTP& f : c.DstFTPLast)
        f.Password.clear();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    TConfiguration first;
    if (!LoadConfigurationData(bytes, first)) {
        if (!(first == TConfiguration{})) __builtin_trap();
        return 0;
    }
    ClearPasswords(first); // never saved
    LimitSettings(first);
    TConfiguration second;
    if (!LoadConfigurationData(SaveConfigurationData(first), second) || !(second == first))
        __builtin_trap();
    return 0;
}
