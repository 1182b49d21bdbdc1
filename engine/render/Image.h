// RGBA8 images in memory, read from and written to PNG with libpng.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace nv {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // rows top to bottom, 4 bytes a pixel, straight alpha

    bool empty() const { return width <= 0 || height <= 0; }
    // Decodes a PNG from memory. On failure returns false and fills `error`. Picture data
    // that inflates beyond width x height pixels is refused once the rows are full.
    bool loadPng(const unsigned char* data, size_t size, std::string* error);
    // Only the size from the PNG's header, without decoding the picture.
    static bool readPngSize(const unsigned char* data, size_t size, int* width, int* height,
                            std::string* error);
    // Whether every pixel of the PNG is opaque by its format alone: a colour type without
    // alpha and no transparency chunk before the picture data. False when unsure.
    static bool pngIsOpaque(const unsigned char* data, size_t size);
    bool loadPngFile(const std::string& path, std::string* error);
    // Decodes since the process started on any thread but the engine's decoding worker
    // (which marks its own thread): a frame that decodes holds the game thread for the
    // whole picture, so the frame figures show that this stays 0.
    static uint64_t decodesOffWorker();
    static void markDecodingWorkerThread();
    // Multiplies each pixel's colour by its alpha, the form the GPU is given (filtering
    // then fades an edge out instead of darkening it toward a clear pixel's colour).
    void premultiply();
    // Rounds every pixel to what a 16-bit texture holds and gives back (the GPU widens a
    // channel by repeating its top bits): RGB565 when `opaque`, else RGBA4444. Shows how
    // pictures would look in those formats.
    void reduceTo16Bit(bool opaque);
    // The same for the pixels inside `area` only (pixels, origin top-left).
    void reduceTo16Bit(bool opaque, int x, int y, int width, int height);
    // Encodes to PNG. Same pixels give the same bytes.
    bool savePng(const std::string& path, std::string* error) const;
    bool encodePng(std::vector<uint8_t>* out, std::string* error) const;
};

}  // namespace nv
