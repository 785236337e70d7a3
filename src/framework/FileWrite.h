// Writing bytes to an open file handle, whole or not at all. Any thread.
#pragma once

#include "framework/Win32.h"

#include <string_view>

namespace fw {

// Writes all bytes to an open file handle; false on any short or failed write.
bool WriteAll(HANDLE file, std::string_view bytes);

} // namespace fw
