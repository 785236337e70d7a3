// Writing bytes to an open file handle, whole or not at all: the Win32 face of platform::WriteAll.
// Any thread.
#pragma once

#include "framework/Win32.h"
#include "platform/FileSystem.h"

#include <cstdint>
#include <string_view>

namespace fw {

// Writes all bytes to an open file handle; false on any short or failed write.
[[nodiscard]] inline bool WriteAll(HANDLE file, std::string_view bytes) {
    return platform::WriteAll(reinterpret_cast<intptr_t>(file), bytes);
}

} // namespace fw
