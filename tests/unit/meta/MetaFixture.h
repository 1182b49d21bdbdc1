// Shared helpers of the roles, login and online-reward tests: the screen fixture plus node
// lookups by path, the reward-video mailbox and the save record on disk.
#pragma once

#include <cstdio>
#include <sstream>
#include <string>

#include "../screens/ScreenFixture.h"
#include "data/RecordStore.h"
#include "data/SaveRecord.h"
#include "data/uiRms.h"
#include "engine/scene/Button.h"
#include "engine/scene/TextAtlas.h"
#include "screens/uiTools.h"

class MetaTest : public ScreenTest {
protected:
    // "A/B/C": each name found depth-first under the previous node.
    static nv::Node* at(nv::Node* root, const std::string& path) {
        std::stringstream parts(path);
        std::string name;
        nv::Node* node = root;
        while (node && std::getline(parts, name, '/')) node = uiTools::seekNodeByName(node, name);
        return node;
    }
    static std::string text(nv::Node* root, const std::string& path) {
        auto* label = dynamic_cast<nv::TextAtlas*>(at(root, path));
        return label ? label->getString() : "<no label " + path + ">";
    }
    // The host reports a video result, as the home screen's callback stores it.
    static void reward(int number, bool watched) {
        uiData::RewardResult.store(watched);
        uiData::RewardVideID.store(number);
    }
    // The record as it is on disk now.
    static SaveRecord saved() {
        SaveRecord record;
        FILE* file = std::fopen(RecordStore::recordPath(uiRms::kRecordName).c_str(), "rb");
        if (!file) {
            ADD_FAILURE() << "no save record";
            return record;
        }
        record = SaveRecord::read(file);
        std::fclose(file);
        return record;
    }
    // The events sent to the host since the last look: "name label".
    std::vector<std::string> events() {
        std::vector<std::string> out;
        for (const auto& c : hostCalls())
            if (c.method == "trackEvent")
                out.push_back(c.args.at(0).text + " " + c.args.at(1).text);
        return out;
    }
};
