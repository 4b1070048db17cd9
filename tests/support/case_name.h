#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

// Names the cases of a parameterised table after their Name field, with every character that a
// test name cannot hold turned into '_'.
struct TCaseName {
    template <typename T>
    std::string operator()(const ::testing::TestParamInfo<T>& info) const {
        std::string name;
        for (const char* c = info.param.Name; *c != 0; ++c) {
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        }
        return name;
    }
};
