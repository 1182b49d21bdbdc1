// png-pixel: prints the RGBA of pixels of a PNG (x, y from the top-left), one "R G B A"
// line per point. The scenario tests read screenshots through it.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ToolCommand.h"
#include "engine/render/Image.h"

namespace {

int runPngPixel(const std::vector<std::string>& args) {
    if (args.size() < 3 || args.size() % 2 != 1) {
        std::fprintf(stderr, "usage: png-pixel FILE X Y [X Y]...\n");
        return 2;
    }
    nv::Image image;
    std::string error;
    if (!image.loadPngFile(args[0], &error)) {
        std::fprintf(stderr, "%s: %s\n", args[0].c_str(), error.c_str());
        return 1;
    }
    int status = 0;
    for (size_t i = 1; i + 1 < args.size(); i += 2) {
        char* endX = nullptr;
        char* endY = nullptr;
        long x = std::strtol(args[i].c_str(), &endX, 10);
        long y = std::strtol(args[i + 1].c_str(), &endY, 10);
        if (*endX || *endY || x < 0 || y < 0 || x >= image.width || y >= image.height) {
            std::fprintf(stderr, "%s: (%s, %s) is outside the %dx%d picture\n", args[0].c_str(),
                         args[i].c_str(), args[i + 1].c_str(), image.width, image.height);
            std::printf("outside\n");
            status = 1;
            continue;
        }
        const uint8_t* p = &image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
        std::printf("%d %d %d %d\n", p[0], p[1], p[2], p[3]);
    }
    return status;
}

}  // namespace

NV_TOOL_COMMAND(png_pixel, "png-pixel", "png-pixel FILE X Y [X Y]...", runPngPixel);
