// The PNG reader: colour types and interlacing come out as the same RGBA8 pixels, the size
// is read from the header alone, and damaged files, picture data that inflates beyond the
// picture's rows among them, are refused with the fault named.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Image.h"

using namespace nv;

namespace {

void put32(std::vector<uint8_t>* out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out->push_back(uint8_t(v >> shift));
}

void chunk(std::vector<uint8_t>* out, const char* kind, const std::vector<uint8_t>& body) {
    put32(out, uint32_t(body.size()));
    std::vector<uint8_t> typed(kind, kind + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    out->insert(out->end(), typed.begin(), typed.end());
    put32(out, uint32_t(crc32(0, typed.data(), uInt(typed.size()))));
}

// Deflates `raw` (filter bytes and rows), then `zeros` zero bytes more in the same stream.
std::vector<uint8_t> deflated(const std::vector<uint8_t>& raw, size_t zeros = 0) {
    z_stream z{};
    deflateInit(&z, 1);
    std::vector<uint8_t> out, block(1 << 16);
    std::vector<uint8_t> zero(1 << 20, 0);
    auto pump = [&](const uint8_t* data, size_t n, int flush) {
        z.next_in = const_cast<uint8_t*>(data);
        z.avail_in = uInt(n);
        do {
            z.next_out = block.data();
            z.avail_out = uInt(block.size());
            deflate(&z, flush);
            out.insert(out.end(), block.data(), block.data() + (block.size() - z.avail_out));
        } while (z.avail_out == 0);
    };
    pump(raw.data(), raw.size(), Z_NO_FLUSH);
    for (size_t left = zeros; left > 0;) {
        size_t n = std::min(left, zero.size());
        pump(zero.data(), n, Z_NO_FLUSH);
        left -= n;
    }
    pump(nullptr, 0, Z_FINISH);
    deflateEnd(&z);
    return out;
}

// A PNG of the given header fields around already-filtered picture data.
std::vector<uint8_t> png(uint32_t w, uint32_t h, uint8_t depth, uint8_t colour, uint8_t interlace,
                         const std::vector<uint8_t>& idat,
                         const std::vector<std::vector<uint8_t>>& extra = {}) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> ihdr;
    put32(&ihdr, w);
    put32(&ihdr, h);
    ihdr.insert(ihdr.end(), {depth, colour, 0, 0, interlace});
    chunk(&out, "IHDR", ihdr);
    for (const auto& plte : extra) chunk(&out, "PLTE", plte);
    chunk(&out, "IDAT", idat);
    chunk(&out, "IEND", {});
    return out;
}

bool read(const std::vector<uint8_t>& file, Image* img, std::string* error) {
    return img->loadPng(file.data(), file.size(), error);
}

TEST(PngRead, EveryColourTypeComesOutAsTheSameStraightRgba) {
    // A 2x1 picture: an opaque orange pixel and a half-clear grey one where the type has
    // alpha (an opaque grey one where it has none).
    struct Case {
        const char* what;
        uint8_t colour;
        std::vector<uint8_t> row;
        std::vector<uint8_t> expected;
        std::vector<std::vector<uint8_t>> palette;
    } cases[] = {
        {"RGBA",
         6,
         {0, 255, 128, 0, 255, 90, 90, 90, 128},
         {255, 128, 0, 255, 90, 90, 90, 128},
         {}},
        {"RGB", 2, {0, 255, 128, 0, 90, 90, 90}, {255, 128, 0, 255, 90, 90, 90, 255}, {}},
        {"grey", 0, {0, 200, 90}, {200, 200, 200, 255, 90, 90, 90, 255}, {}},
        {"grey and alpha", 4, {0, 200, 255, 90, 128}, {200, 200, 200, 255, 90, 90, 90, 128}, {}},
        {"palette", 3, {0, 1, 0}, {255, 128, 0, 255, 90, 90, 90, 255}, {{90, 90, 90, 255, 128, 0}}},
    };
    for (const Case& c : cases) {
        Image img;
        std::string error;
        ASSERT_TRUE(read(png(2, 1, 8, c.colour, 0, deflated(c.row), c.palette), &img, &error))
            << c.what << ": " << error;
        EXPECT_EQ(img.width, 2) << c.what;
        EXPECT_EQ(img.height, 1) << c.what;
        EXPECT_EQ(img.rgba, c.expected) << c.what;
    }
}

TEST(PngRead, OpaqueByFormatOnlyWithoutAlphaOrTransparencyChunk) {
    const std::vector<uint8_t> palette = {90, 90, 90, 255, 128, 0};
    struct Case {
        const char* what;
        uint8_t colour;
        std::vector<std::vector<uint8_t>> before;  // chunks between IHDR and IDAT
        bool opaque;
    } cases[] = {
        {"RGB", 2, {}, true},
        {"grey", 0, {}, true},
        {"palette", 3, {palette}, true},
        {"RGBA", 6, {}, false},
        {"grey and alpha", 4, {}, false},
        {"RGB with a transparent colour", 2, {{0, 1, 0, 2, 0, 3}}, false},
        {"palette with clear entries", 3, {palette, {0, 255}}, false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> file = png(2, 1, 8, c.colour, 0, deflated({0, 0, 0, 0, 0, 0, 0}));
        // Chunks go in after IHDR: signature (8) and IHDR (25).
        std::vector<uint8_t> chunks;
        for (size_t i = 0; i < c.before.size(); ++i)
            chunk(&chunks, i == 0 && c.colour == 3 ? "PLTE" : "tRNS", c.before[i]);
        file.insert(file.begin() + 33, chunks.begin(), chunks.end());
        EXPECT_EQ(Image::pngIsOpaque(file.data(), file.size()), c.opaque) << c.what;
    }
    // Before the picture data, a chunk whose length runs past the end, or the file's end:
    // unsure, so not opaque.
    std::vector<uint8_t> damaged = png(2, 1, 8, 2, 0, deflated({0, 0, 0, 0, 0, 0, 0}));
    std::vector<uint8_t> text;
    chunk(&text, "tEXt", {'a', 0, 'b'});
    text[0] = 0x7f;
    damaged.insert(damaged.begin() + 33, text.begin(), text.end());
    EXPECT_FALSE(Image::pngIsOpaque(damaged.data(), damaged.size()));
    EXPECT_FALSE(Image::pngIsOpaque(damaged.data(), 33));
}

TEST(PngRead, InterlacedPictureGivesThePixelsOfItsPlainForm) {
    // 3x3 grey, interlaced: pass 1 holds (0,0), pass 4 (2,0), pass 5 (0,2) and (2,2),
    // pass 6 row 0's (1) and row 2's (1), pass 7 row 1 whole.
    std::vector<uint8_t> raw = {0, 10, 0, 30, 0, 70, 90, 0, 20, 0, 80, 0, 40, 50, 60};
    Image img;
    std::string error;
    ASSERT_TRUE(read(png(3, 3, 8, 0, 1, deflated(raw)), &img, &error)) << error;
    std::vector<uint8_t> grey;
    for (size_t i = 0; i < img.rgba.size(); i += 4) grey.push_back(img.rgba[i]);
    EXPECT_EQ(grey, (std::vector<uint8_t>{10, 20, 30, 40, 50, 60, 70, 80, 90}));
}

TEST(PngRead, SizeComesFromTheHeaderAlone) {
    // Picture data that is not even there: the header is all the size needs.
    std::vector<uint8_t> file = png(640, 96, 8, 6, 0, {1, 2, 3});
    int w = 0, h = 0;
    std::string error;
    ASSERT_TRUE(Image::readPngSize(file.data(), file.size(), &w, &h, &error)) << error;
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 96);
    Image img;
    EXPECT_FALSE(read(file, &img, &error));
}

TEST(PngRead, RefusesDamagedFilesNamingTheFault) {
    const std::vector<uint8_t> oneRow = {0, 1, 2, 3, 4};
    // 32x32 of noise, cut in the middle of its picture data.
    std::vector<uint8_t> noise;
    for (uint32_t i = 0, x = 1; i < 32 * (1 + 32 * 4); ++i, x = x * 1103515245u + 12345u)
        noise.push_back(i % (1 + 32 * 4) == 0 ? 0 : uint8_t(x >> 16));
    std::vector<uint8_t> cut = png(32, 32, 8, 6, 0, deflated(noise));
    cut.resize(cut.size() / 2);
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        const char* fault;
    } cases[] = {
        // 1x1 picture data followed by 256 MiB more in the same stream (a file of 256 KB):
        // refused once the one row is full, without inflating the rest.
        {"inflates far beyond its size", png(1, 1, 8, 6, 0, deflated(oneRow, 256u << 20)),
         "inflates beyond"},
        {"rows missing", png(2, 2, 8, 6, 0, deflated(oneRow)), "ends before"},
        {"cut short", cut, "ends before"},
        {"too wide", png(9000, 1, 8, 6, 0, deflated(oneRow)), "size out of range"},
        {"not a PNG", {'G', 'I', 'F', '8', '9', 'a', 0, 0}, ""},
    };
    for (const Case& c : cases) {
        Image img;
        std::string error;
        EXPECT_FALSE(read(c.file, &img, &error)) << c.what;
        EXPECT_NE(error.find(c.fault), std::string::npos) << c.what << ": " << error;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_TRUE(img.empty()) << c.what;
    }
}

}  // namespace

namespace {

TEST(SixteenBitPreview, ChannelsKeepTheTopBitsTheGpuWouldWidenBack) {
    // Each row: a channel value, then as 4 bits, 5 bits and 6 bits come back from the GPU.
    struct Case {
        uint8_t in, as4, as5, as6;
    };
    const Case cases[] = {{0, 0, 0, 0}, {255, 255, 255, 255}, {128, 136, 132, 130},
                          {7, 0, 8, 8}, {9, 17, 8, 8},        {250, 255, 247, 251}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.in));
        nv::Image opaque{1, 1, {c.in, c.in, c.in, 255}};
        opaque.reduceTo16Bit(true);
        EXPECT_EQ(opaque.rgba, (std::vector<uint8_t>{c.as5, c.as6, c.as5, 255}));
        nv::Image clear{1, 1, {c.in, c.in, c.in, c.in}};
        clear.reduceTo16Bit(false);
        EXPECT_EQ(clear.rgba, (std::vector<uint8_t>{c.as4, c.as4, c.as4, c.as4}));
    }
    // A frame of an atlas: only the pixels inside its rectangle, clipped to the picture.
    nv::Image atlas{3, 2, std::vector<uint8_t>(24, 128)};
    atlas.reduceTo16Bit(true, 2, 1, 5, 5);
    for (size_t px = 0; px < 6; ++px) EXPECT_EQ(atlas.rgba[px * 4 + 1], px == 5 ? 130 : 128) << px;
}

}  // namespace
