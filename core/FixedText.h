#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace katalox {

// Reading and writing one zero-terminated text in a field of fixed width (the
// width counts the terminator). Every record and criterion field goes through
// these two.

// The text up to its terminator, never past the field's last byte.
inline std::string_view fixedText(const char* field, std::size_t width) {
    const void* z = std::memchr(field, 0, width);
    return {field, z ? static_cast<std::size_t>(static_cast<const char*>(z) - field) : width};
}

// Copies text into the field, cut to width - 1 characters, zero-filled behind.
inline void setFixedText(char* field, std::size_t width, std::string_view text) {
    const std::size_t n = text.size() < width - 1 ? text.size() : width - 1;
    if (n != 0)
        std::memcpy(field, text.data(), n);
    std::memset(field + n, 0, width - n);
}

template <std::size_t N> std::string_view fixedText(const char (&field)[N]) {
    return fixedText(field, N);
}
template <std::size_t N> void setFixedText(char (&field)[N], std::string_view text) {
    setFixedText(field, N, text);
}

} // namespace katalox
