// Target files held in memory for the tests: a name maps to its text, or to nothing for a file that
// exists but cannot be read. Counts reads, so tests can tell a cached file from a re-read one.
#pragma once

#include "clientframe/core/TargetInput.h"

#include <map>
#include <optional>
#include <string>

class FakeTargetFiles final : public clientframe::ITargetFiles {
public:
    FakeTargetFiles() = default;
    FakeTargetFiles(std::initializer_list<std::pair<const std::string, std::optional<std::string>>> files)
        : m_files(files) {}

    [[nodiscard]] bool Exists(const std::string& path) const override { return m_files.count(path) != 0; }
    [[nodiscard]] std::optional<std::string> Read(const std::string& path) const override {
        ++m_reads;
        auto it = m_files.find(path);
        if (it == m_files.end()) return std::nullopt;
        return it->second;
    }
    [[nodiscard]] int Reads() const { return m_reads; }

private:
    std::map<std::string, std::optional<std::string>> m_files;
    mutable int m_reads = 0;
};
