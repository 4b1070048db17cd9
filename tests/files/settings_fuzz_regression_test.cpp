// Settings files the fuzz targets found: whatever a file held, the file the editor writes back
// is one it reads again to the same values at the next start.

#include "files/ini_settings_store.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

struct TLoaded {
    TSettings S;
    bool Hex = false;
    int Language = 0;
};

TLoaded Load(TSettingsStore& store) {
    TLoaded r;
    LoadSettings(store, {9, "/usr/bin/calc"}, r.S, r.Hex, r.Language);
    return r;
}

TEST(SettingsFuzzRegression, AWrittenBackFileReadsAgainToTheSameValues) {
    struct Case {
        const char* Name;
        const char* Text;
        std::int32_t Left; // what the first reading takes
    };
    const Case cases[] = {
        // QSettings writes a lone backslash key as a line it cannot parse itself.
        {"a key of two backslashes", "\\\\==", 0},
        {"the same beside values", "[General]\nLeft=5\n\\\\=x\nTop=1\n", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TTempFolder dir;
        WriteBytes(dir / "a.conf", c.Text);
        TLoaded first;
        {
            TIniSettingsStore store(dir / "a.conf");
            first = Load(store);
            ASSERT_TRUE(SaveSettings(store, first.S, first.Hex, first.Language, 3));
        }
        EXPECT_EQ(first.S.Left, c.Left);
        // A copy under a new name, so that it is parsed afresh rather than taken from the cache
        // QSettings keeps of the file it wrote.
        std::filesystem::copy_file(dir / "a.conf", dir / "b.conf");
        TIniSettingsStore again(dir / "b.conf");
        ASSERT_TRUE(again.KeyExists()) << ReadBytes(dir / "b.conf");
        const TLoaded second = Load(again);
        EXPECT_EQ(second.S.Left, c.Left);
        EXPECT_EQ(second.S.DialogBaseUnits, 3);
        EXPECT_EQ(second.Hex, first.Hex);
        EXPECT_EQ(second.Language, first.Language);
        EXPECT_EQ(second.S.CalcPath, first.S.CalcPath);
    }
}

} // namespace
