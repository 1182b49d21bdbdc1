// How much of the screen a frame's quads cover: the area of each quad clipped to the
// visible rectangle, summed apart for blended, unblended and stencil-mask batches. Divided
// by the screen's area it gives layers per pixel, the figure fill-bound GPUs follow.
#pragma once

#include <cstddef>

#include "engine/core/Types.h"

namespace nv {

struct Quad;

// Area (design units squared) of the quad's polygon bl, br, tr, tl inside `clip`.
double clippedQuadArea(const Quad& quad, const Rect& clip);
double clippedQuadsArea(const Quad* quads, size_t count, const Rect& clip);

// Layers per pixel of one frame; each figure is covered area over the screen's area.
struct FillFigures {
    double blended = 0;  // drawn with blending on, stencil masks included
    double opaque = 0;   // drawn with blending off
    double mask = 0;     // of `blended`, what only marks the stencil (colour writes off)
};

}  // namespace nv
