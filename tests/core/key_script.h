#pragma once

#include <string>

// Keys of the entry fields' scripts: characters type themselves; these stand for the keys
// that type nothing.
namespace Keys {
constexpr char32_t Left = U'\uE001';
constexpr char32_t Right = U'\uE002';
constexpr char32_t Home = U'\uE003';
constexpr char32_t End = U'\uE004';
constexpr char32_t Ins = U'\uE005';
constexpr char32_t Del = U'\uE006';
constexpr char32_t Back = U'\b';
} // namespace Keys
