// Keyframe interpolation of scene-file timelines (see TimelineData.h).
#include "engine/content/TimelineData.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nv {

float applyEase(TimelineEase ease, float t) {
    t = std::clamp(t, 0.f, 1.f);
    const float halfPi = std::numbers::pi_v<float> / 2;
    switch (ease) {
        case TimelineEase::Linear:
            return t;
        case TimelineEase::SineIn:
            return 1.f - std::cos(t * halfPi);
        case TimelineEase::SineOut:
            return std::sin(t * halfPi);
        case TimelineEase::SineInOut:
            return 0.5f * (1.f - std::cos(t * 2 * halfPi));
        case TimelineEase::Constant:
            return t >= 1.f ? 1.f : 0.f;
    }
    return t;
}

TimelineValue TimelineTrack::valueAt(int frame) const {
    if (keys.empty()) return {};
    if (frame <= keys.front().frame) return keys.front().value;
    if (frame >= keys.back().frame) return keys.back().value;
    // The first key after the frame; the one before it starts the segment.
    auto next = std::upper_bound(keys.begin(), keys.end(), frame,
                                 [](int f, const TimelineKey& k) { return f < k.frame; });
    const TimelineKey& b = *next;
    const TimelineKey& a = *(next - 1);
    if (property == TimelineProperty::Visible || property == TimelineProperty::Image)
        return a.value;
    float span = float(b.frame - a.frame);
    float t = applyEase(b.ease, span > 0 ? float(frame - a.frame) / span : 1.f);
    TimelineValue v = a.value;
    v.x = a.value.x + (b.value.x - a.value.x) * t;
    v.y = a.value.y + (b.value.y - a.value.y) * t;
    v.z = a.value.z + (b.value.z - a.value.z) * t;
    return v;
}

const TimelineAnimation* TimelineData::animation(const std::string& name) const {
    for (const TimelineAnimation& a : animations)
        if (a.name == name) return &a;
    return nullptr;
}

}  // namespace nv
