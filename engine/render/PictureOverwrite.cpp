// Pixels made at run time shown in place of a picture's own: kept on the texture that holds
// the picture (its atlas, or the picture itself) for the GL renderer to write over it.
#include <algorithm>

#include "engine/render/Texture.h"

namespace nv {

void Texture::overwritePixels(const Image& pixels) {
    Texture* holder = atlas_ ? atlas_.get() : this;
    const Rect place = atlas_ ? atlasRect_ : Rect(0, 0, float(width_), float(height_));
    const int w = std::min(pixels.width, int(place.size.width));
    const int h = std::min(pixels.height, int(place.size.height));
    if (w <= 0 || h <= 0 || pixels.rgba.size() < size_t(pixels.width) * size_t(pixels.height) * 4)
        return;
    Image cut{w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4)};
    for (int y = 0; y < h; ++y)
        std::copy_n(&pixels.rgba[size_t(y) * size_t(pixels.width) * 4], size_t(w) * 4,
                    &cut.rgba[size_t(y) * size_t(w) * 4]);
    cut.premultiply();
    const Rect rect(place.minX(), place.minY(), float(w), float(h));
    // A later overwrite of the same picture takes the earlier one's place.
    auto& list = holder->overwrites;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const Overwrite& o) { return o.rect.origin == rect.origin; }),
               list.end());
    list.push_back({rect, std::move(cut), 0});
    ++holder->overwriteCount;
}

}  // namespace nv
