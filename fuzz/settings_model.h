#pragma once

// A plain model of how the stored settings are read: the 22 values in their fixed order, each
// kept as text ("0"/"1" for an option, decimal for a number), so that a loaded TSettings and the
// model's answer compare cell by cell.

#include "files/settings.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace SettingsModel {

enum class TKind { Int, Bool, Text };

struct TValue {
    const char* ReadName;
    TKind Kind;
};

constexpr int ValueCount = 22;

inline constexpr std::array<TValue, ValueCount> Values{{
    {"Left", TKind::Int},
    {"Top", TKind::Int},
    {"Height", TKind::Int},
    {"Width", TKind::Int},
    {"DialogBaseUnits", TKind::Int},
    {"Hex", TKind::Bool},
    {"NoUnknown", TKind::Bool},
    {"PrintMarksHatched", TKind::Bool},
    {"PrintMarksUsingColors", TKind::Bool},
    {"DoNotPrintMarks", TKind::Bool},
    {"KeepMarksOnLoad", TKind::Bool},
    {"OverWriteWarning", TKind::Bool},
    {"CreateBackUp", TKind::Bool},
    {"Language", TKind::Int},
    {"CalcPath", TKind::Text},
    {"InitialDir", TKind::Text},
    {"MarksInitialDir", TKind::Text},
    {"File0", TKind::Text},
    {"File1", TKind::Text},
    {"File2", TKind::Text},
    {"File3", TKind::Text},
    {"File4", TKind::Text},
}};
constexpr int DialogBaseUnitsIndex = 4;

using TCells = std::array<std::string, ValueCount>;

inline std::string Folded(const std::string& name) {
    std::string f = name;
    for (char& c : f) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return f;
}

// A decimal 32-bit integer as the rule takes it: an optional minus and at least one digit,
// nothing else, within range.
inline std::optional<std::int64_t> PlainInt(const std::string& text) {
    const bool negative = !text.empty() && text[0] == '-';
    std::string digits = text.substr(negative ? 1 : 0);
    if (digits.empty()) {
        return std::nullopt;
    }
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
    }
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    if (digits.size() > 10) {
        return std::nullopt;
    }
    const std::int64_t magnitude = std::stoll(digits);
    if (magnitude > (negative ? 2147483648LL : 2147483647LL)) {
        return std::nullopt;
    }
    return negative ? -magnitude : magnitude;
}

inline TCells DefaultCells(const TSettingsDefaults& defaults) {
    TCells c;
    const char* options[] = {"1", "1", "1", "0", "0", "0", "1", "1"}; // Hex .. CreateBackUp
    for (int i = 0; i < 5; ++i) {
        c[i] = "0";
    }
    for (int i = 0; i < 8; ++i) {
        c[5 + i] = options[i];
    }
    c[13] = std::to_string(defaults.Language);
    c[14] = defaults.CalcPath;
    return c;
}

// What reading the stored values (by folded name; absent when the key is missing) gives, and
// how many values the reader asks for before it stops.
struct TExpected {
    TCells Cells;
    int Asked = 0;
};

inline TExpected Read(const std::map<std::string, TStoredValue>* stored,
                      const TSettingsDefaults& defaults) {
    TExpected e{DefaultCells(defaults), 0};
    if (stored == nullptr) {
        return e;
    }
    for (int i = 0; i < ValueCount; ++i) {
        ++e.Asked;
        const auto it = stored->find(Folded(Values[i].ReadName));
        const TStoredValue v = it == stored->end() ? TStoredValue{} : it->second;
        if (Values[i].Kind == TKind::Text) {
            if (v.Kind == TStoredValue::vkOther) {
                break;
            }
            e.Cells[i] = v.Kind == TStoredValue::vkText ? v.Text : std::string();
            continue;
        }
        const std::optional<std::int64_t> n =
            v.Kind == TStoredValue::vkText ? PlainInt(v.Text) : std::nullopt;
        if (!n) {
            break;
        }
        e.Cells[i] = Values[i].Kind == TKind::Bool ? (*n != 0 ? "1" : "0") : std::to_string(*n);
    }
    return e;
}

// The cells of what LoadSettings gave.
inline TCells CellsOf(const TSettings& s, bool hexMode, int language) {
    const auto flag = [](bool b) { return std::string(b ? "1" : "0"); };
    return {std::to_string(s.Left),
            std::to_string(s.Top),
            std::to_string(s.Height),
            std::to_string(s.Width),
            std::to_string(s.DialogBaseUnits),
            flag(hexMode),
            flag(s.NoUnknown),
            flag(s.PrintMarksHatched),
            flag(s.PrintMarksUsingColors),
            flag(s.DoNotPrintMarks),
            flag(s.KeepMarksOnLoad),
            flag(s.OverwriteWarning),
            flag(s.CreateBackUp),
            std::to_string(language),
            s.CalcPath,
            s.InitialDir,
            s.MarksInitialDir,
            s.File[0],
            s.File[1],
            s.File[2],
            s.File[3],
            s.File[4]};
}

} // namespace SettingsModel
