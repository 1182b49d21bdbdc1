// Builds the `dump` line from the scene and the registered sections.
#include "StateDump.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "DumpSections.h"
#include "SceneQuery.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace nv::runner {

std::string stateDump(Renderer& renderer) {
    Director* director = Director::getInstance();
    nlohmann::ordered_json out;
    out["frame"] = director->getTotalFrames();
    std::vector<Layer*> layers = screenLayers(director->getRunningScene());
    out["scene"] = layers.empty() ? nlohmann::ordered_json(nullptr)
                                  : nlohmann::ordered_json(className(*layers.front()));
    nlohmann::ordered_json others = nlohmann::ordered_json::array();
    for (size_t i = 1; i < layers.size(); ++i) others.push_back(className(*layers[i]));
    out["layers"] = others;
    for (const DumpSection& section : dumpSections()) {
        if (std::optional<nlohmann::json> value = section.fn()) out[section.key] = *value;
    }
    RenderStats stats = renderer.lastFrameStats();
    // Layers per pixel to three places: enough to compare screens, and short.
    auto perPixel = [](double v) { return std::round(v * 1000.0) / 1000.0; };
    out["render"] = {{"drawCalls", stats.drawCalls},
                     {"quads", stats.quads},
                     {"blendedLayers", perPixel(stats.fill.blended)},
                     {"opaqueLayers", perPixel(stats.fill.opaque)},
                     {"maskLayers", perPixel(stats.fill.mask)}};
    // A panel's backdrop: shown from its kept picture, with the share of the screen drawn
    // into the picture again, or drawn with the rest.
    if (stats.backdrop != RenderStats::Backdrop::None)
        out["render"]["backdrop"] = {{"kept", stats.backdrop == RenderStats::Backdrop::Kept},
                                     {"redrawn", perPixel(stats.backdropRedrawn)}};
    return out.dump();
}

}  // namespace nv::runner
