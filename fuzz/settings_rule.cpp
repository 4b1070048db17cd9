// The reading rule of the settings over arbitrary stored values: LoadSettings against the plain
// model (which values are taken, where the reading stops, what the defaults are), then
// SaveSettings and LoadSettings again must give the same values back.

#include "files/settings.h"
#include "fuzz_check.h"
#include "settings_model.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace SettingsModel;

// A key in memory that folds names, as the real store does.
struct TMemoryStore : TSettingsStore {
    bool Exists = true;
    std::map<std::string, TStoredValue> Values;
    std::vector<std::string> Asked;
    std::vector<std::string> Written;

    bool KeyExists() override { return Exists; }
    TStoredValue Read(const std::string& name) override {
        Asked.push_back(name);
        const auto it = Values.find(Folded(name));
        return it == Values.end() ? TStoredValue{} : it->second;
    }
    bool BeginWrite() override {
        Exists = true;
        return true;
    }
    void Write(const std::string& name, const std::string& text) override {
        Written.push_back(Folded(name));
        Values[Folded(name)] = {TStoredValue::vkText, text};
    }
    bool EndWrite() override { return true; }
};

// Texts around the edges of what the rule takes as a number.
const char* const EdgeTexts[] = {
    "0",
    "-0",
    "007",
    "1",
    "-1",
    "2147483647",
    "-2147483648",
    "2147483648",
    "-2147483649",
    "4294967296",
    "00000000002147483647",
    "-",
    "",
    "+1",
    " 1",
    "1 ",
    "0x10",
    "1e3",
    "١",
    "-00",
    "--1",
};

std::string NumberLike(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
        return std::to_string(in.ConsumeIntegral<std::int64_t>());
    case 1:
        return std::to_string(in.ConsumeIntegral<std::int32_t>());
    case 2:
        return std::string(in.ConsumeIntegralInRange(0, 12), '0') +
               std::to_string(in.ConsumeIntegral<std::uint32_t>());
    default:
        return in.PickValueInArray(EdgeTexts);
    }
}

TStoredValue StoredValue(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 5)) {
    case 0:
        return {};
    case 1:
        return {TStoredValue::vkOther, in.ConsumeRandomLengthString(8)};
    case 2:
    case 3:
        return {TStoredValue::vkText, NumberLike(in)};
    default:
        return {TStoredValue::vkText, in.ConsumeRandomLengthString(24)};
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    TSettingsDefaults defaults;
    defaults.Language = in.ConsumeIntegral<int>();
    defaults.CalcPath = in.ConsumeRandomLengthString(16);

    TMemoryStore store;
    store.Exists = in.ConsumeProbability<double>() < 0.95;
    for (const TValue& v : SettingsModel::Values) {
        // Stored under any letter case: the store folds it.
        store.Values[Folded(v.ReadName)] = StoredValue(in);
    }
    // Names that are none of the values do not matter.
    store.Values[Folded(in.ConsumeRandomLengthString(12))] = StoredValue(in);
    const std::map<std::string, TStoredValue> stored = store.Values;

    TSettings settings;
    settings.Left = 12345; // whatever was there before does not count
    settings.File[3] = "stale";
    bool hex = false;
    int language = -7;
    LoadSettings(store, defaults, settings, hex, language);

    const TExpected expected = SettingsModel::Read(store.Exists ? &stored : nullptr, defaults);
    const TCells loaded = CellsOf(settings, hex, language);
    FUZZ_CHECK(loaded == expected.Cells);
    // The reader asks in the fixed order and stops at the first value it cannot take.
    FUZZ_CHECK(store.Asked.size() == static_cast<std::size_t>(expected.Asked));
    for (std::size_t i = 0; i < store.Asked.size(); ++i) {
        FUZZ_CHECK(store.Asked[i] == SettingsModel::Values[i].ReadName);
    }

    // What was read, written and read again, is the same, the dialog base units being the
    // current ones.
    const std::int32_t units = in.ConsumeIntegral<std::int32_t>();
    TMemoryStore again;
    FUZZ_CHECK(SaveSettings(again, settings, hex, language, units));
    FUZZ_CHECK(again.Written.size() == static_cast<std::size_t>(ValueCount));
    for (int i = 0; i < ValueCount; ++i) {
        FUZZ_CHECK(again.Written[static_cast<std::size_t>(i)] ==
                   Folded(SettingsModel::Values[static_cast<std::size_t>(i)].ReadName));
    }
    TSettings reread;
    bool hex2 = !hex;
    int language2 = ~language;
    LoadSettings(again, defaults, reread, hex2, language2);
    TCells want = loaded;
    want[DialogBaseUnitsIndex] = std::to_string(units);
    FUZZ_CHECK(CellsOf(reread, hex2, language2) == want);
    FUZZ_CHECK(again.Asked.size() == static_cast<std::size_t>(ValueCount));
    return 0;
}
