#pragma once

#include <cstdio>
#include <random>
#include <string>

namespace gx {

// 128 random bits from the kernel as 32 hexadecimal digits: chat passes, rejoin tokens.
inline std::string RandomSecret() {
    std::random_device entropy;  // the kernel's generator on Linux
    std::string secret;
    char digits[9];
    for (int i = 0; i < 4; ++i) {
        std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(entropy()));
        secret += digits;
    }
    return secret;
}

}  // namespace gx
