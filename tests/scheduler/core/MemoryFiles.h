// The scheduler's files in memory for the core tests, with a kill point: every change counts as
// one step, and the step set as the crash step is cut off half-way and throws Crash.
#pragma once

#include "scheduler/core/TaskStore.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scheduler::testing_files {

struct Crash {};

// The files in memory. Every change (write, rename, remove) counts as one step; with a crash step
// set, that step is cut off (a write leaves half its bytes) and Crash is thrown, as if the program
// had been killed there.
class MemoryFiles final : public ISchedulerFiles {
public:
    std::map<std::string, std::string> files;
    std::vector<std::string> log;
    int crashAtStep = -1;
    std::string failWriteOf; // a path whose writes fail

    std::optional<std::string> Read(const std::string& path) override {
        auto it = files.find(path);
        if (it == files.end()) return std::nullopt;
        return it->second;
    }
    bool Exists(const std::string& path) override { return files.count(path) != 0; }
    bool Write(const std::string& path, std::string_view bytes) override {
        Step("write " + path, [&] { files[path] = std::string(bytes.substr(0, bytes.size() / 2)); });
        if (path == failWriteOf) return false;
        files[path] = std::string(bytes);
        return true;
    }
    bool Replace(const std::string& from, const std::string& to) override {
        Step("replace " + from + " -> " + to, [] {});
        auto it = files.find(from);
        if (it == files.end()) return false;
        files[to] = it->second;
        files.erase(from);
        return true;
    }
    bool WriteAtomic(const std::string& path, const std::string& temp, std::string_view bytes) override {
        if (!Write(temp, bytes)) {
            Remove(temp);
            return false;
        }
        return Replace(temp, path);
    }
    bool Remove(const std::string& path) override {
        Step("remove " + path, [] {});
        return files.erase(path) != 0;
    }

private:
    int m_step = 0;
    void Step(const std::string& what, const std::function<void()>& partial) {
        if (m_step++ == crashAtStep) {
            partial();
            throw Crash{};
        }
        log.push_back(what);
    }
};

} // namespace scheduler::testing_files
