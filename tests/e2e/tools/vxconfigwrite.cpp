// Test helper for the crash-safety test of "PortScanner.dat": rewrites the file over and over the
// way the configuration page does (WriteConfigFile: "PortScanner.tmp", flushed, renamed over the
// old file), alternating two large contents, until it is killed.
//   vxconfigwrite PATH    writes the two contents to PATH.a and PATH.b first (for comparison),
//                         then PATH itself, prints "writing", and loops
#include "framework/Utf.h"
#include "platform/FileSystem.h"
#include "portscanner/PortConfigFile.h"

#include <cstdio>
#include <string>

namespace {

std::string Content(char tag) {
    std::string text = "# PortScanner Configuration File\r\n# Last Update: now\r\n#\r\n";
    for (int port = 1; port <= 20000; ++port) {
        char line[80];
        std::snprintf(line, sizeof line, "%d/tcp%*s[SEND DATA]         \"%c%c%c\"0D0A\r\n", port,
                      port < 10      ? 6
                      : port < 100   ? 5
                      : port < 1000  ? 4
                      : port < 10000 ? 3
                                     : 2,
                      "", tag, tag, tag);
        text += line;
    }
    return text;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vxconfigwrite PATH\n");
        return 2;
    }
    const std::string path = fw::ToUtf8(argv[1]);
    const std::string a = Content('a'), b = Content('b');
    if (!platform::WriteWholeFile(path + ".a", a) || !platform::WriteWholeFile(path + ".b", b) ||
        !WriteConfigFile(path, a)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    std::printf("writing\n");
    std::fflush(stdout);
    for (unsigned long n = 0;; ++n) {
        if (!WriteConfigFile(path, n % 2 ? a : b)) {
            std::fprintf(stderr, "rewrite %lu failed\n", n);
            return 1;
        }
    }
}
