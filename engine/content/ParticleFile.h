// Particle files (JSON in files named *.plist; format in content/README.md) read into a
// plain emitter description for ParticleSystem. Relies on nlohmann::json.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Types.h"

namespace nv {

// A value and its variance: each particle draws value + variance * r, r in [-1, 1].
struct ParticleRange {
    float value = 0, variance = 0;
};

struct ParticleColor {
    float r = 1, g = 1, b = 1, a = 1;  // 0..1
};

struct ParticleConfig {
    std::string texture;  // picture name, through the search paths; empty draws squares
    float duration = -1;  // seconds of emission; -1 emits forever
    int maxParticles = 100;
    float emissionRate = 10;                         // particles per second
    ParticleRange life{1, 0};                        // seconds
    ParticleRange angle{90, 0};                      // degrees, counter-clockwise from +x (90 = up)
    ParticleRange speed{100, 0};                     // design units per second
    Vec2 gravity;                                    // design units per second squared
    ParticleRange startSize{16, 0}, endSize{16, 0};  // design units
    ParticleColor startColor, endColor;
    ParticleColor startColorVar{0, 0, 0, 0}, endColorVar{0, 0, 0, 0};
    bool additive = false;
    Vec2 positionVar;  // emission spread around the node's origin
};

// Largest particle count a file may ask for.
inline constexpr int kMaxParticlesLimit = 10000;

// Parses a particle file held in memory; nullopt and *error (without the file name) on a
// fault.
std::optional<ParticleConfig> parseParticleFile(const std::string& json, std::string* error);

}  // namespace nv
