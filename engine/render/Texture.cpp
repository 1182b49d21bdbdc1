// Textures and the texture cache.
#include "engine/render/Texture.h"

#include <algorithm>
#include <map>
#include <optional>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/render/FrameTable.h"
#include "engine/render/PictureLoader.h"

namespace nv {

namespace {
TextureReleaseHook gReleaseHook = nullptr;
uint32_t gNextId = 1;
std::map<std::string, RefPtr<Texture>>& cache() {
    static std::map<std::string, RefPtr<Texture>> m;
    return m;
}

// A magenta square (or a picture of that colour with the size a file's header gave; none
// past a million pixels, which would only hold memory for a mistake).
Image placeholderImage(int width = 16, int height = 16) {
    Image img;
    if (width <= 0 || height <= 0 || size_t(width) * size_t(height) > (size_t(1) << 20)) return img;
    img.width = width;
    img.height = height;
    img.rgba.resize(size_t(width) * size_t(height) * 4);
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        img.rgba[i] = 255;
        img.rgba[i + 1] = 0;
        img.rgba[i + 2] = 255;
        img.rgba[i + 3] = 255;
    }
    return img;
}

// The size of a picture by name through the search paths, from its file's header alone:
// the pixels are decoded when the picture is first drawn. The placeholder's size, after
// one log line, when the file cannot be found or its header read. *opaque tells whether
// the file's format leaves no pixel see-through.
Size pictureSize(const std::string& name, bool* placeholder, std::string* path, bool* opaque) {
    std::string error;
    std::string full = FileUtils::getInstance().fullPathForFilename(name, &error);
    *path = full;
    *placeholder = false;
    *opaque = false;
    int w = 0, h = 0;
    std::optional<std::string> bytes;
    if (full.empty()) {
        NVLOGE("picture %s: %s, drawing a placeholder", name.c_str(), error.c_str());
        *placeholder = true;
    } else if (bytes = FileUtils::readFile(full, FileKind::Picture, &error); !bytes) {
        NVLOGE("picture %s: cannot read the file (%s), drawing a placeholder", full.c_str(),
               error.c_str());
        *placeholder = true;
    } else if (!Image::readPngSize(reinterpret_cast<const unsigned char*>(bytes->data()),
                                   bytes->size(), &w, &h, &error)) {
        NVLOGE("picture %s: %s, drawing a placeholder", full.c_str(), error.c_str());
        *placeholder = true;
    }
    if (*placeholder) return Size(16, 16);
    *opaque =
        Image::pngIsOpaque(reinterpret_cast<const unsigned char*>(bytes->data()), bytes->size());
    return Size(float(w), float(h));
}

const char* const kFrameTableName = "atlases.json";
bool gFramesRead = false;
std::string gFramesFolder;  // where the table was found, with a trailing separator
FrameTable& frames() {
    static FrameTable table;
    return table;
}

// The frame table from the search paths, read once. No table is no atlas; a damaged one
// logs a line and the pictures are read from their own files.
const FrameTable& frameTable() {
    if (gFramesRead) return frames();
    gFramesRead = true;
    frames().clear();
    FileUtils& files = FileUtils::getInstance();
    std::string path = files.fullPathForFilename(kFrameTableName);
    if (path.empty()) return frames();
    gFramesFolder = FileUtils::directoryOf(path);
    std::string error;
    std::optional<std::string> text =
        files.getStringFromFile(kFrameTableName, FileKind::Other, &error);
    if (!text || !parseFrameTable(*text, &frames(), &error))
        NVLOGE("frame table %s: %s; pictures are read from their own files", kFrameTableName,
               error.c_str());
    return frames();
}
}  // namespace

void setTextureReleaseHook(TextureReleaseHook hook) {
    gReleaseHook = hook;
}

Texture::Texture() : id_(gNextId++) {}

Texture::~Texture() {
    if (glHandle && gReleaseHook) gReleaseHook(this);
}

Texture* Texture::createWithImage(Image image, std::string name) {
    auto* t = new Texture();
    t->width_ = std::max(image.width, 0);
    t->height_ = std::max(image.height, 0);
    t->image_ = std::move(image);
    t->name_ = std::move(name);
    t->opaque_ = !t->image_.rgba.empty();
    for (size_t i = 3; t->opaque_ && i < t->image_.rgba.size(); i += 4)
        t->opaque_ = t->image_.rgba[i] == 255;
    t->autorelease();
    return t;
}

uint8_t Texture::alphaAt(int x, int y) const {
    if (atlas_) {
        if (x < 0 || y < 0 || x >= width() || y >= height()) return 0;
        return atlas_->alphaAt(x + int(atlasRect_.minX()), y + int(atlasRect_.minY()));
    }
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return 0;
    if (image_.rgba.size() < size_t(image_.width) * size_t(image_.height) * 4) return 0;
    return image_.rgba[(size_t(y) * size_t(image_.width) + size_t(x)) * 4 + 3];
}

const Rect* Texture::copyIn(const Texture* atlas) const {
    if (!atlas) return nullptr;
    for (const auto& [name, rect] : copies_)
        if (name == atlas->name() && rect.maxX() <= float(atlas->width()) &&
            rect.maxY() <= float(atlas->height()))
            return &rect;
    return nullptr;
}

Texture::Pixels Texture::requestPixels() {
    if (!image_.rgba.empty()) return Pixels::Ready;
    if (!fromFile_ || reloadFailed_) return Pixels::Failed;
    if (placeholder_) {
        image_ = placeholderImage(width_, height_);
        premultiplied_ = false;
        return image_.empty() ? Pixels::Failed : Pixels::Ready;
    }
    PictureLoader& loader = PictureLoader::getInstance();
    if (loader.isQueued(this)) return Pixels::Pending;
    // The file found at load time, as the search paths may have changed since.
    std::string error;
    std::optional<std::string> bytes = FileUtils::readFile(path_, FileKind::Picture, &error);
    if (!bytes) {
        acceptDecoded(Image{}, "cannot read the file (" + error + ")");
        return image_.empty() ? Pixels::Failed : Pixels::Ready;
    }
    loader.request(this, std::move(*bytes));
    return Pixels::Pending;
}

void Texture::acceptDecoded(Image img, const std::string& why) {
    std::string error = why;
    bool read = !img.empty();
    if (read && (img.width != width_ || img.height != height_)) {
        read = false;
        error = "the picture changed size";
    }
    premultiplied_ = read;
    if (!read && !decodedOnce_) {
        // Only the header was read when the picture was loaded: a fault in its pixels
        // shows now, and the picture is the placeholder's colour from then on.
        NVLOGE("picture %s: %s, drawing a placeholder", path_.c_str(), error.c_str());
        placeholder_ = true;
        img = placeholderImage(width_, height_);
        read = !img.empty();
    }
    if (!read) {
        NVLOGE("picture %s: cannot be read again for drawing (%s); drawn blank", name_.c_str(),
               error.c_str());
        reloadFailed_ = true;
        return;
    }
    decodedOnce_ = true;
    image_ = std::move(img);
}

void Texture::uploaded() {
    if (!fromFile_) return;
    image_ = Image{image_.width, image_.height, {}};
    premultiplied_ = false;
}

TextureCache& TextureCache::getInstance() {
    static TextureCache c;
    return c;
}

Texture* TextureCache::addImage(const std::string& name) {
    auto it = cache().find(name);
    if (it != cache().end()) return it->second.get();
    if (Texture* t = addFrame(name)) return t;

    bool placeholder = false;
    std::string path;
    // Only the header now, so that a missing file is named at once and the size is known;
    // the pixels are decoded once, when the picture is first drawn. Pictures that are
    // loaded but not drawn (other button states, the next screen's) then cost no decoding
    // and hold no memory at all.
    bool opaque = false;
    const Size size = pictureSize(name, &placeholder, &path, &opaque);
    Texture* t = Texture::createWithImage(Image{int(size.width), int(size.height), {}}, name);
    t->placeholder_ = placeholder;
    t->opaque_ = opaque;
    t->fromFile_ = true;
    t->path_ = path;
    cache()[name] = t;
    return t;
}

Texture* TextureCache::addFrame(const std::string& name) {
    const FrameTable& table = frameTable();
    auto f = table.find(name);
    if (f == table.end() || f->second.atlas == name) return nullptr;
    // A picture of that name in a folder searched before the table's (an override given
    // with --res) is drawn instead of the packed one.
    std::string own = FileUtils::getInstance().fullPathForFilename(name);
    if (!own.empty() && !FileUtils::isInsideFolder(gFramesFolder, own)) return nullptr;
    Texture* atlas = getTextureForKey(f->second.atlas);
    if (!atlas) {
        if (table.count(f->second.atlas)) return nullptr;  // an atlas inside an atlas
        atlas = addImage(f->second.atlas);
    }
    const Rect& r = f->second.rect;
    if (atlas->isPlaceholder()) return nullptr;  // logged for the atlas; use the own file
    if (r.maxX() > float(atlas->width()) || r.maxY() > float(atlas->height())) {
        NVLOGE("picture %s: its frame lies outside atlas %s (%dx%d); reading its own file",
               name.c_str(), f->second.atlas.c_str(), atlas->width(), atlas->height());
        return nullptr;
    }
    auto* t = new Texture();
    t->width_ = int(r.size.width);
    t->height_ = int(r.size.height);
    t->image_ = Image{t->width_, t->height_, {}};
    t->name_ = name;
    t->atlas_ = atlas;
    t->atlasRect_ = r;
    t->opaque_ = f->second.opaque;
    t->opaqueInner_ = f->second.inner;
    for (const AtlasCopy& c : f->second.copies) t->copies_.emplace_back(c.atlas, c.rect);
    t->autorelease();
    cache()[name] = t;
    return t;
}

void TextureCache::addTexture(const std::string& name, Texture* tex) {
    cache()[name] = tex;
}

Texture* TextureCache::getTextureForKey(const std::string& name) const {
    auto it = cache().find(name);
    return it == cache().end() ? nullptr : it->second.get();
}

void TextureCache::removeTextureForKey(const std::string& name) {
    cache().erase(name);
}

void TextureCache::removeAllTextures() {
    cache().clear();
    frames().clear();
    gFramesFolder.clear();
    gFramesRead = false;
}

void TextureCache::removeUnusedTextures() {
    // Again while something went: an atlas is in use until its last frame goes.
    for (bool removed = true; removed;) {
        removed = false;
        for (auto it = cache().begin(); it != cache().end();) {
            if (it->second->referenceCount() == 1 &&
                !AutoreleasePool::instance().contains(it->second)) {
                it = cache().erase(it);
                removed = true;
            } else {
                ++it;
            }
        }
    }
}

size_t TextureCache::textureCount() const {
    return cache().size();
}

size_t TextureCache::pixelBytes() const {
    size_t bytes = 0;
    for (const auto& [name, t] : cache()) bytes += t->pixelBytes();
    return bytes;
}

size_t TextureCache::uploadedBytes() const {
    size_t bytes = 0;
    for (const auto& [name, t] : cache())
        if (t->glHandle) bytes += size_t(t->width()) * size_t(t->height()) * 4;
    return bytes;
}

TextureCache::GpuMemory TextureCache::gpuMemory() const {
    GpuMemory m;
    for (const auto& [name, t] : cache()) {
        if (!t->glHandle) continue;
        const size_t pixels = size_t(t->width()) * size_t(t->height());
        const size_t blocks = size_t((t->width() + 3) / 4) * size_t((t->height() + 3) / 4);
        ++m.textures;
        m.rgba8888 += pixels * 4;
        m.sixteenBit += pixels * 2;
        m.etc2 += blocks * (t->opaque() ? 8 : 16);
        size_t opaquePixels = t->opaque() ? pixels : 0;
        if (t->opaque()) m.opaque += pixels * 4;
        for (const Rect& r : t->opaque() ? std::vector<Rect>{} : opaqueFramesOf(t.get())) {
            const size_t area = size_t(r.size.width) * size_t(r.size.height);
            m.opaqueFrames += area * 4;
            opaquePixels += area;
        }
        m.opaqueAs565 += pixels * 4 - opaquePixels * 2;
    }
    return m;
}

std::vector<Rect> TextureCache::opaqueFramesOf(const Texture* atlas) const {
    std::vector<Rect> rects;
    if (!atlas) return rects;
    for (const auto& [name, frame] : frameTable())
        if (frame.opaque && frame.atlas == atlas->name()) rects.push_back(frame.rect);
    return rects;
}

}  // namespace nv
