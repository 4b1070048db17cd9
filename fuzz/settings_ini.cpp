// The INI settings file over arbitrary content: whatever it holds is read by the rule, written
// back, and read again to the very same values; a file whose values were all written by the
// editor is always one it can parse.

#include "files/ini_settings_store.h"
#include "fuzz_check.h"
#include "fuzz_temp.h"
#include "settings_model.h"

#include <cstdint>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// QSettings keeps a parsed file for reuse while its size and time stamp stay the same. Each
// store here must parse what is on disk, so every file gets a time stamp of its own.
void NewTimeStamp(const std::string& name) {
    static std::int64_t seconds = 1000000000;
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ++seconds;
    FUZZ_CHECK(::utimensat(AT_FDCWD, name.c_str(), times, 0) == 0);
}

struct TLoaded {
    TSettings S;
    bool Hex = false;
    int Language = 0;
    SettingsModel::TCells Cells() const { return SettingsModel::CellsOf(S, Hex, Language); }
};

TLoaded Load(const std::string& name) {
    NewTimeStamp(name);
    TIniSettingsStore store(name);
    TLoaded r;
    LoadSettings(store, {9, "/usr/bin/calc"}, r.S, r.Hex, r.Language);
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string name = FuzzTemp::Path("settings.conf");
    FuzzTemp::Write(name, data, size);
    NewTimeStamp(name);

    TLoaded first;
    {
        // Read and written through one store, as the editor does at start and at exit.
        TIniSettingsStore store(name);
        LoadSettings(store, {9, "/usr/bin/calc"}, first.S, first.Hex, first.Language);
        FUZZ_CHECK(
            SaveSettings(store, first.S, first.Hex, first.Language, first.S.DialogBaseUnits));
    }
    {
        TIniSettingsStore store(name);
        NewTimeStamp(name);
        FUZZ_CHECK(store.KeyExists());
    }
    const TLoaded second = Load(name);
    FUZZ_CHECK(second.Cells() == first.Cells());

    // Written again, the file is the same, byte for byte, and says the same once more.
    const std::string text = FuzzTemp::Read(name);
    {
        TIniSettingsStore store(name);
        FUZZ_CHECK(
            SaveSettings(store, second.S, second.Hex, second.Language, second.S.DialogBaseUnits));
    }
    FUZZ_CHECK(FuzzTemp::Read(name) == text);
    FUZZ_CHECK(Load(name).Cells() == first.Cells());
    return 0;
}
