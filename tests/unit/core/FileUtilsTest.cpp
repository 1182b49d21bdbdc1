// Search-path order, full-path resolution and the writable directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/FileUtils.h"

namespace fs = std::filesystem;

namespace {

void writeFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

TEST(FileUtils, OverrideRootIsSearchedBeforeBuiltInContent) {
    fs::path tmp = fs::temp_directory_path() / "nv_fileutils_test";
    fs::remove_all(tmp);
    writeFile(tmp / "builtin/res/a.txt", "builtin");
    writeFile(tmp / "builtin/res/b.txt", "only-builtin");
    writeFile(tmp / "override/res/a.txt", "override");

    auto& fu = nv::FileUtils::getInstance();
    auto savedRoots = fu.getResourceRoots();
    auto savedPaths = fu.getSearchPaths();
    fu.setResourceRoots({(tmp / "override").string(), (tmp / "builtin").string()});
    fu.setSearchPaths({"res"});

    EXPECT_EQ(fu.getStringFromFile("a.txt").value_or(""), "override");
    EXPECT_EQ(fu.getStringFromFile("b.txt").value_or(""), "only-builtin");
    EXPECT_FALSE(fu.getStringFromFile("missing.txt").has_value());
    EXPECT_EQ(fu.fullPathForFilename("missing.txt"), "");

    fu.setWritablePath((tmp / "data").string());
    EXPECT_EQ(fu.getWritablePath().back(), '/');
    EXPECT_TRUE(fs::is_directory(tmp / "data"));

    fu.setResourceRoots(savedRoots);
    fu.setSearchPaths(savedPaths);
    fs::remove_all(tmp);
}

}  // namespace
