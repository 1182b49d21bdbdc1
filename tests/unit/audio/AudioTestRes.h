// A throw-away content tree for the audio tests: empty sound files under res/, with the
// file utilities pointed at it for the life of the fixture.
#pragma once

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/FileUtils.h"

class AudioTestRes {
public:
    AudioTestRes(const std::string& name, const std::vector<std::string>& files)
        // One tree per process: the test runner starts several of these programs at once.
        : root_(std::filesystem::temp_directory_path() /
                (name + "_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(root_);
        for (const auto& f : files) {
            auto p = root_ / "res" / f;
            std::filesystem::create_directories(p.parent_path());
            std::ofstream(p) << "";
        }
        auto& fu = nv::FileUtils::getInstance();
        savedRoots_ = fu.getResourceRoots();
        savedPaths_ = fu.getSearchPaths();
        fu.setResourceRoots({root_.string()});
        fu.setSearchPaths({"res"});
    }
    ~AudioTestRes() {
        auto& fu = nv::FileUtils::getInstance();
        fu.setResourceRoots(savedRoots_);
        fu.setSearchPaths(savedPaths_);
        std::filesystem::remove_all(root_);
    }
    std::string full(const std::string& f) const { return (root_ / "res" / f).string(); }

private:
    std::filesystem::path root_;
    std::vector<std::string> savedRoots_, savedPaths_;
};
