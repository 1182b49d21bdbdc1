// Shared set-up of the screen tests: the generated content tree, a scratch writable
// directory for the save record, the store at its defaults, the headless stand-in host and
// the recording audio engine, a fixed date, and the error lines captured.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "data/SaveRecord.h"
#include "data/uiData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/content/SceneReader.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/StandInHost.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "host/HostBridge.h"

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        nv::Director::getInstance()->reset();
        nv::SceneReader::purgeCache();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              (std::string("nv_screens_") + info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        auto& fu = nv::FileUtils::getInstance();
        savedRoots = fu.getResourceRoots();
        savedPaths = fu.getSearchPaths();
        fu.setResourceRoots({NV_RES_DIR});
        fu.setSearchPaths({"", "res"});
        fu.setWritablePath(dir.string());
        uiData::resetToDefaults();
        SaveRecord switches = SaveRecord::fromStore();
        switches.m_bPlayMusic = switches.m_bPlayEffect = true;
        switches.toStore();
        nv::Clock::setFixedDate(2026, 3, 1);
        nv::NativeBridge::set(&host);
        nv::AudioEngine::set(&audio);
        nv::setLogSink([this](nv::LogLevel level, const std::string& line) {
            if (level == nv::LogLevel::Error) errors.push_back(line);
        });
        scene = nv::Scene::create();
        nv::Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override {
        nv::Director::getInstance()->reset();
        nv::setLogSink(nullptr);
        nv::AudioEngine::set(nullptr);
        nv::NativeBridge::set(nullptr);
        VexoSDK::rewardAdCallback_ = nullptr;
        host.shutdown();
        nv::Clock::clearFixedDate();
        auto& fu = nv::FileUtils::getInstance();
        fu.setResourceRoots(savedRoots);
        fu.setSearchPaths(savedPaths);
        uiData::resetToDefaults();
        std::filesystem::remove_all(dir);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) nv::Director::getInstance()->mainLoop();
    }
    void tapAt(nv::Vec2 p) {
        auto* d = nv::Director::getInstance()->getEventDispatcher();
        d->dispatchTouchBegan(1, p);
        d->dispatchTouchEnded(1, p);
    }
    // A tap on the middle of a node's content, in design coordinates.
    void tap(nv::Node* node) {
        ASSERT_NE(node, nullptr);
        const nv::Size s = node->getContentSize();
        tapAt(node->convertToWorldSpace({s.width / 2, s.height / 2}));
    }
    // The host methods called since the last look, by name.
    std::vector<std::string> hostMethods() {
        std::vector<std::string> names;
        for (const auto& call : host.takeCalls()) names.push_back(call.method);
        return names;
    }
    std::vector<nv::StandInHost::Call> hostCalls() { return host.takeCalls(); }
    // The save record as written last; nothing when none was written.
    std::optional<SaveRecord> saved() const {
        FILE* f = std::fopen((dir / "nightvane_rms_db").string().c_str(), "rb");
        if (!f) return std::nullopt;
        SaveRecord r = SaveRecord::read(f);
        std::fclose(f);
        return r;
    }
    // The names of the sounds started since the last look.
    std::vector<std::string> sounds() {
        std::vector<std::string> names;
        for (const auto& r : audio.takeRecords()) names.push_back(r.file);
        return names;
    }

    std::filesystem::path dir;
    std::vector<std::string> savedRoots, savedPaths;
    std::vector<std::string> errors;
    nv::StandInHost host{nv::StandInHost::Mode::Headless};
    nv::RecordingAudioEngine audio;
    nv::Scene* scene = nullptr;
};
