// Shared set-up of the data-store tests: a fresh writable directory, the store at its
// defaults, and the log lines captured.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/SaveRecord.h"
#include "data/uiData.h"
#include "data/uiRms.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

class DataTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              (std::string("nv_data_") + info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        nv::FileUtils::getInstance().setWritablePath(dir.string());
        uiData::resetToDefaults();
        // The sound switches live with the sound manager, outside the store's defaults.
        SaveRecord switches = SaveRecord::fromStore();
        switches.m_bPlayMusic = switches.m_bPlayEffect = true;
        switches.toStore();
        nv::setLogSink([this](nv::LogLevel level, const std::string& line) {
            if (level >= nv::LogLevel::Warn) problems.push_back(line);
        });
        // A new session over the empty directory: saving is on again, whatever an earlier
        // test found.
        uiRms::readRMS();
    }
    void TearDown() override {
        nv::setLogSink(nullptr);
        std::filesystem::remove_all(dir);
    }

    std::filesystem::path recordFile() const { return dir / "nightvane_rms_db"; }
    // The record on disk now (all zeros when there is none).
    SaveRecord savedRecord() const {
        FILE* f = std::fopen(recordFile().c_str(), "rb");
        SaveRecord r = SaveRecord::read(f);
        if (f) std::fclose(f);
        return r;
    }

    std::string readBytes(const std::filesystem::path& p) const {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void writeBytes(const std::filesystem::path& p, const std::string& bytes) const {
        std::ofstream(p, std::ios::binary) << bytes;
    }

    static int32_t intAt(const std::string& bytes, size_t offset) {
        uint32_t u = 0;
        for (int i = 3; i >= 0; --i) u = u << 8 | static_cast<unsigned char>(bytes.at(offset + i));
        return static_cast<int32_t>(u);
    }
    static void putInt(std::string& bytes, size_t offset, int32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.at(offset + i) = static_cast<char>(uint32_t(v) >> (8 * i));
    }

    std::filesystem::path dir;
    std::vector<std::string> problems;  // warning and error lines logged during the test
};
