// GLES2 drawing. Quads arrive as four vertices each (bl, br, tl, tr) and are sent as they
// lie in memory; one index buffer built once turns every quad into two triangles.
//
// Stencil clipping: nesting level i owns stencil bit i. The mask phase writes that bit
// wherever the mask's texture alpha is above the threshold (the fragment shader discards
// the rest; colour writes are off), limited to where the enclosing levels already let
// drawing through. The content phase draws where every level's bit is set (or, for an
// inverted level, clear). Ending a level clears its bit, so siblings start clean.
#include "engine/render/GLRenderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/FrameTimes.h"
#include "engine/core/Log.h"
#include "engine/render/PictureLoader.h"
#include "engine/render/Texture.h"

namespace nv {

namespace {

static_assert(sizeof(Vertex) == 20, "vertex layout is sent to GL as it is");
static_assert(sizeof(Quad) == 4 * sizeof(Vertex), "quads are four packed vertices");

// 16-bit indices reach 65536 vertices: 16384 quads per draw call.
constexpr size_t kMaxQuadsPerDraw = 16384;

unsigned gGeneration = 0;             // game thread only
unsigned gFramesWithGLError = 0;      // game thread only
GLRenderer* gLiveRenderer = nullptr;  // game thread only
bool gHadContext = false;             // game thread only

const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform vec4 u_projection;  // scale xy, offset zw: design units to clip space
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_Position = vec4(a_position * u_projection.xy + u_projection.zw, 0.0, 1.0);
    v_texCoord = a_texCoord;
    v_color = a_color;
}
)";

// Two fragment programs: the plain one draws every batch; the alpha-tested one, whose
// discard costs tile-based phone GPUs their early depth and hidden-surface removal, only
// the stencil masks that cut by a picture's alpha (the level's wall mask).
const char* kPlainFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;  // premultiplied; alpha 0 adds
}
)";

const char* kMaskFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
uniform float u_alphaThreshold;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    vec4 texel = texture2D(u_texture, v_texCoord);  // premultiplied
    if (texel.a <= u_alphaThreshold) discard;
    gl_FragColor = texel * v_color;
}
)";

// Both programs take the vertex attributes at the same places, so one set of pointers
// serves either.
constexpr GLuint kPositionAttrib = 0, kTexCoordAttrib = 1, kColorAttrib = 2;

unsigned compileShader(GLenum kind, const char* source, std::string* error) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        *error = std::string("shader compile failed: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// The vertex shader with `fragment`; 0 with the reason in *error when either does not
// compile or they do not link.
unsigned linkProgram(const char* fragment, std::string* error) {
    GLuint vs = compileShader(GL_VERTEX_SHADER, kVertexShader, error);
    if (!vs) return 0;
    GLuint fs = compileShader(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint prog = glCreateProgram();
    glAttachShader(prog, vs);
    glAttachShader(prog, fs);
    glBindAttribLocation(prog, kPositionAttrib, "a_position");
    glBindAttribLocation(prog, kTexCoordAttrib, "a_texCoord");
    glBindAttribLocation(prog, kColorAttrib, "a_color");
    glLinkProgram(prog);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(prog, sizeof log, nullptr, log);
        *error = std::string("shader link failed: ") + log;
        glDeleteProgram(prog);
        return 0;
    }
    return prog;
}

// The index buffer's contents: two triangles per quad of four vertices, for the most
// quads one draw takes.
std::vector<GLushort> quadIndices() {
    std::vector<GLushort> indices(kMaxQuadsPerDraw * 6);
    for (size_t q = 0; q < kMaxQuadsPerDraw; ++q) {
        GLushort b = GLushort(q * 4);
        // bl, br, tl then tl, br, tr
        GLushort tri[6] = {
            b, GLushort(b + 1), GLushort(b + 2), GLushort(b + 2), GLushort(b + 1), GLushort(b + 3)};
        std::copy(tri, tri + 6, indices.begin() + ptrdiff_t(q * 6));
    }
    return indices;
}

void releaseTextureHandle(Texture* texture) {
    if (gLiveRenderer && texture->generation == gGeneration && texture->glHandle) {
        GLuint h = texture->glHandle;
        glDeleteTextures(1, &h);
    }
    texture->glHandle = 0;
}

}  // namespace

GLRenderer::GLRenderer() = default;

GLRenderer::~GLRenderer() {
    releaseGL();
}

unsigned GLRenderer::contextGeneration() {
    return gGeneration;
}

unsigned GLRenderer::framesWithGLError() {
    return gFramesWithGLError;
}

void GLRenderer::forgetGL() {
    // The names belonged to a context that is gone: in the new one they mean nothing, or
    // another object, so they are dropped without a GL call.
    program_ = maskProgram_ = vertexBuffer_ = indexBuffer_ = whiteTexture_ = 0;
    backdropPicture_.abandon();
    if (gLiveRenderer == this) {
        gLiveRenderer = nullptr;
        ++gGeneration;
    }
}

void GLRenderer::releaseGL() {
    if (!program_) return;
    glDeleteProgram(program_);
    glDeleteProgram(maskProgram_);
    GLuint buffers[] = {vertexBuffer_, indexBuffer_};
    glDeleteBuffers(2, buffers);
    GLuint white = whiteTexture_;
    glDeleteTextures(1, &white);
    backdropPicture_.release();
    program_ = maskProgram_ = vertexBuffer_ = indexBuffer_ = whiteTexture_ = 0;
    if (gLiveRenderer == this) {
        gLiveRenderer = nullptr;
        // Handles of this context die with it; nothing may be deleted through them later.
        ++gGeneration;
    }
}

bool GLRenderer::init(std::string* error) {
    // init() runs once per context; whatever the renderer held came from an earlier one.
    forgetGL();
    // A fault in the new context is news: it is reported again, once.
    warnedGLError_ = false;
    GLuint prog = linkProgram(kPlainFragmentShader, error);
    if (!prog) return false;
    GLuint mask = linkProgram(kMaskFragmentShader, error);
    if (!mask) {
        glDeleteProgram(prog);
        return false;
    }
    program_ = prog;
    maskProgram_ = mask;
    uProjection_ = glGetUniformLocation(prog, "u_projection");
    uTexture_ = glGetUniformLocation(prog, "u_texture");
    uMaskProjection_ = glGetUniformLocation(mask, "u_projection");
    uMaskTexture_ = glGetUniformLocation(mask, "u_texture");
    uAlphaThreshold_ = glGetUniformLocation(mask, "u_alphaThreshold");

    const std::vector<GLushort> indices = quadIndices();
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    vertexBuffer_ = buffers[0];
    indexBuffer_ = buffers[1];
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLushort)),
                 indices.data(), GL_STATIC_DRAW);

    const unsigned char white[4] = {255, 255, 255, 255};
    GLuint tex;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    whiteTexture_ = tex;

    const char* glRenderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* glVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    NVLOGD("GL: %s, %s", glRenderer ? glRenderer : "?", glVersion ? glVersion : "?");
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (maxSize > 0) maxTextureSize_ = maxSize;
    readCompressedFormats();

    // A context after the first replaces a lost one: its first frame waits for every
    // picture and uploads them all at once, as there is no earlier frame to show meanwhile.
    recovering_ = gHadContext;
    gHadContext = true;
    ++gGeneration;
    gLiveRenderer = this;
    setTextureReleaseHook(&releaseTextureHandle);
    return true;
}

void GLRenderer::readCompressedFormats() {
    // Enum values of the formats (GLES2's header has neither ETC2 name).
    constexpr GLint kEtc1 = 0x8D64, kEtc2Rgb = 0x9274, kEtc2Rgba = 0x9278;
    compressed_ = {};
    GLint count = 0;
    glGetIntegerv(GL_NUM_COMPRESSED_TEXTURE_FORMATS, &count);
    std::vector<GLint> formats(size_t(std::clamp(count, 0, 1024)));
    if (!formats.empty()) glGetIntegerv(GL_COMPRESSED_TEXTURE_FORMATS, formats.data());
    for (GLint f : formats) {
        compressed_.etc1 |= f == kEtc1;
        compressed_.etc2Rgb |= f == kEtc2Rgb;
        compressed_.etc2Rgba |= f == kEtc2Rgba;
    }
    const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (ext && std::string(ext).find("GL_OES_compressed_ETC1_RGB8_texture") != std::string::npos)
        compressed_.etc1 = true;
    NVLOGD("GL: compressed formats: ETC1 %s, ETC2 RGB8 %s, ETC2 RGBA8 %s",
           compressed_.etc1 ? "yes" : "no", compressed_.etc2Rgb ? "yes" : "no",
           compressed_.etc2Rgba ? "yes" : "no");
}

void GLRenderer::setTarget(unsigned framebuffer, int width, int height) {
    targetFramebuffer_ = framebuffer;
    targetWidth_ = width;
    targetHeight_ = height;
}

void GLRenderer::beginFrame(const Rect& visible, Color4B clear) {
    Renderer::beginFrame(visible, clear);
    frameUpload_ = 0;
}

void GLRenderer::beginSubmit(const Rect& visible, Color4B clear) {
    showedBackdrop_ = false;
    if (!program_ || !submit_) return;
    beginPass(targetFramebuffer_, targetWidth_, targetHeight_, visible, clear, true);
}

void GLRenderer::beginPass(unsigned framebuffer, int width, int height, const Rect& visible,
                           Color4B clear, bool clearAll) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    passVisible_ = visible;
    passWidth_ = width;
    passHeight_ = height;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xFF);
    if (clearAll) {
        glClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, clear.a / 255.0f);
        glClearStencil(0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    stencilLevels_ = 0;

    float w = visible.size.width > 0 ? visible.size.width : 1.0f;
    float h = visible.size.height > 0 ? visible.size.height : 1.0f;
    glUseProgram(maskProgram_);
    glUniform4f(uMaskProjection_, 2.0f / w, 2.0f / h, -1.0f - 2.0f * visible.origin.x / w,
                -1.0f - 2.0f * visible.origin.y / h);
    glUniform1i(uMaskTexture_, 0);
    glUseProgram(program_);
    glUniform4f(uProjection_, 2.0f / w, 2.0f / h, -1.0f - 2.0f * visible.origin.x / w,
                -1.0f - 2.0f * visible.origin.y / h);
    glUniform1i(uTexture_, 0);
    usingMask_ = false;
    glActiveTexture(GL_TEXTURE0);
    boundTexture_ = 0;
    blendState_ = -1;
    alphaThreshold_ = -2.0f;
    setAlphaThreshold(-1.0f);

    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glEnableVertexAttribArray(kPositionAttrib);
    glEnableVertexAttribArray(kTexCoordAttrib);
    glEnableVertexAttribArray(kColorAttrib);
    glVertexAttribPointer(kPositionAttrib, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(kTexCoordAttrib, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, u)));
    glVertexAttribPointer(kColorAttrib, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
}

void GLRenderer::endSubmit() {
    if (!program_ || !submit_) return;
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glFlush();
    // One line for the first fault; a broken driver state would otherwise flood the log.
    GLenum err = glGetError();
    if (err != GL_NO_ERROR) ++gFramesWithGLError;
    if (err != GL_NO_ERROR && !warnedGLError_) {
        NVLOGE("GL error 0x%04x during the frame; later ones are not reported", err);
        warnedGLError_ = true;
    }
}

void GLRenderer::preload(Texture* texture) {
    if (texture && texture->atlas()) texture = const_cast<Texture*>(texture->atlas());
    if (!texture) return;
    for (const RefPtr<Texture>& t : preloads_)
        if (t.get() == texture) return;
    preloads_.emplace_back(texture);
}

bool GLRenderer::spreading() const {
    if (recovering_) return false;
    return spreadSet_ ? spread_ : !PictureLoader::getInstance().waitsForDecodes();
}

bool GLRenderer::preparePictures(const std::vector<const Texture*>& textures) {
    if (!program_) return true;  // nothing is drawn without a context
    // First every missing picture is asked for, so the worker has them all at once; then
    // the finished ones are collected (in a run that must repeat, after waiting for them)
    // and uploaded in drawing order as far as the budget goes. What the budget leaves goes
    // to the next screen's pictures.
    {
        FramePhaseScope phase(FramePhase::Decode);
        for (const Texture* t : textures) {
            const bool drawable = t && t->width() > 0 && t->height() > 0 &&
                                  t->width() <= maxTextureSize_ && t->height() <= maxTextureSize_;
            if (drawable && !(t->glHandle && t->generation == gGeneration))
                const_cast<Texture*>(t)->requestPixels();
        }
        // A picture decoded for a frame that no longer draws it still goes up (with what
        // the budget leaves), so its decoded pixels do not stay in memory.
        for (RefPtr<Texture>& t : PictureLoader::getInstance().collect(!spreading()))
            preload(t.get());
    }
    FramePhaseScope phase(FramePhase::Submit);
    bool ready = true;
    for (const Texture* t : textures) ready = makeResident(const_cast<Texture*>(t)) && ready;
    const bool spread = spreading();
    for (size_t i = 0; i < preloads_.size() && (!spread || frameUpload_ < kUploadBudget);) {
        if (makeResident(preloads_[i].get()))
            preloads_.erase(preloads_.begin() + ptrdiff_t(i));
        else
            ++i;
    }
    if (!ready) ++heldFrames_;
    if (ready) recovering_ = false;
    // The frames that bring a lost context's pictures back are left out: the screen has
    // nothing to show until they are up.
    if (!recovering_) largestUpload_ = std::max(largestUpload_, frameUpload_);
    return ready;
}

bool GLRenderer::makeResident(Texture* t) {
    if (!t || t->width() <= 0 || t->height() <= 0) return true;
    if (t->generation != gGeneration) t->glHandle = 0;  // a lost context's name
    if (t->glHandle && t->uploadedRows >= t->height()) {
        if (!t->overwrites.empty()) writeOverwrites(t);
        return true;
    }
    if (t->width() > maxTextureSize_ || t->height() > maxTextureSize_) {
        // Drawn as its plain vertex colour; logged once, as the handle stays unset.
        if (t->generation != gGeneration)
            NVLOGE("picture %s: %dx%d is larger than the GPU allows (%d); drawn blank",
                   t->name().c_str(), t->width(), t->height(), maxTextureSize_);
        t->generation = gGeneration;
        return true;
    }
    Texture::Pixels pixels = t->requestPixels();
    if (pixels == Texture::Pixels::Failed) {
        t->glHandle = 0;
        return true;  // drawn blank
    }
    if (pixels == Texture::Pixels::Pending) return false;
    if (!uploadRows(t)) return false;
    if (!t->overwrites.empty()) writeOverwrites(t);
    return true;
}

void GLRenderer::writeOverwrites(Texture* t) {
    for (Texture::Overwrite& o : t->overwrites) {
        if (o.writtenIn == gGeneration) continue;
        bindTexture(t->glHandle);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, int(o.rect.minX()), int(o.rect.minY()), o.pixels.width,
                        o.pixels.height, GL_RGBA, GL_UNSIGNED_BYTE, o.pixels.rgba.data());
        frameUpload_ += o.pixels.rgba.size();
        o.writtenIn = gGeneration;
    }
}

bool GLRenderer::uploadRows(Texture* t) {
    const size_t rowBytes = size_t(t->width()) * 4;
    const size_t budget = spreading() ? kUploadBudget : SIZE_MAX;
    const size_t left = frameUpload_ < budget ? budget - frameUpload_ : 0;
    const int rows =
        int(std::min(size_t(t->height() - (t->glHandle ? t->uploadedRows : 0)), left / rowBytes));
    if (rows <= 0) return false;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool whole = !t->glHandle && rows == t->height();
    if (!t->glHandle) {
        GLuint h;
        glGenTextures(1, &h);
        glBindTexture(GL_TEXTURE_2D, h);
        // No mipmaps: sprites are drawn near their own size, and GLES2 only mipmaps
        // power-of-two pictures.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        t->glHandle = h;
        t->generation = gGeneration;
        t->uploadedRows = 0;
        // A picture that goes up in strips gets its storage first.
        if (!whole)
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, t->width(), t->height(), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, nullptr);
    } else {
        glBindTexture(GL_TEXTURE_2D, t->glHandle);
    }
    boundTexture_ = t->glHandle;
    // Pictures are kept with straight alpha and uploaded premultiplied (the worker has
    // done that for decoded ones).
    const uint8_t* first = t->image().rgba.data() + size_t(t->uploadedRows) * rowBytes;
    std::vector<uint8_t> strip;
    if (!t->pixelsPremultiplied()) {
        Image copy{t->width(), rows, std::vector<uint8_t>(first, first + size_t(rows) * rowBytes)};
        copy.premultiply();
        strip = std::move(copy.rgba);
        first = strip.data();
    }
    if (whole)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, t->width(), t->height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, first);
    else
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, t->uploadedRows, t->width(), rows, GL_RGBA,
                        GL_UNSIGNED_BYTE, first);
    t->uploadedRows += rows;
    frameUpload_ += size_t(rows) * rowBytes;
    if (t->uploadedRows < t->height()) return false;
    t->uploaded();
    return true;
}

unsigned GLRenderer::textureHandle(const Texture* texture) {
    // preparePictures has brought every picture of a drawn frame up, or found it blank.
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return whiteTexture_;
    if (texture->glHandle && texture->generation == gGeneration &&
        texture->uploadedRows >= texture->height())
        return texture->glHandle;
    return whiteTexture_;
}

void GLRenderer::bindTexture(unsigned handle) {
    if (handle == boundTexture_) return;
    glBindTexture(GL_TEXTURE_2D, handle);
    boundTexture_ = handle;
}

void GLRenderer::setBlend(bool on) {
    if (blendState_ == int(on)) return;
    blendState_ = int(on);
    // Fragments are premultiplied: "over" for the usual ones, and pure addition for the
    // additive ones, whose alpha is zero. Alpha accumulates the same way, so an opaque
    // clear stays opaque and screenshots come out with full alpha. A batch that covers
    // what lies under it draws with blending off: with its alpha at one, "over" would
    // give its own colour anyway.
    if (on) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
}

void GLRenderer::setAlphaThreshold(float threshold) {
    if (threshold == alphaThreshold_) return;
    alphaThreshold_ = threshold;
    // Below zero nothing is tested: the plain program draws.
    const bool mask = threshold >= 0;
    if (mask != usingMask_) {
        glUseProgram(mask ? maskProgram_ : program_);
        usingMask_ = mask;
    }
    if (mask) glUniform1f(uAlphaThreshold_, threshold);
}

void GLRenderer::submitBatch(const Texture* texture, BlendMode, const Quad* quads, size_t count) {
    if (!program_ || !submit_) return;
    bindTexture(textureHandle(texture));
    setBlend(!submittingOpaque());
    while (count > 0) {
        size_t n = std::min(count, kMaxQuadsPerDraw);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(n * sizeof(Quad)), quads, GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, GLsizei(n * 6), GL_UNSIGNED_SHORT, nullptr);
        quads += n;
        count -= n;
    }
}

void GLRenderer::setScissor(bool on, const Rect& area) {
    if (!on) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    // The pixels whose centres lie inside the rectangle, as a mask quad of it would mark.
    const float sx = passVisible_.size.width > 0 ? float(passWidth_) / passVisible_.size.width : 0;
    const float sy =
        passVisible_.size.height > 0 ? float(passHeight_) / passVisible_.size.height : 0;
    auto edge = [](float pixels, int most) {
        return std::clamp(int(std::ceil(pixels - 0.5f)), 0, most);
    };
    const int x0 = edge((area.minX() - passVisible_.minX()) * sx, passWidth_);
    const int x1 = edge((area.maxX() - passVisible_.minX()) * sx, passWidth_);
    const int y0 = edge((area.minY() - passVisible_.minY()) * sy, passHeight_);
    const int y1 = edge((area.maxY() - passVisible_.minY()) * sy, passHeight_);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

void GLRenderer::applyStencil(const std::vector<StencilState>& all) {
    if (!program_ || !submit_) return;
    // Rectangle levels cut with the scissor (their intersection); the others take the
    // stencil bits, in order.
    std::vector<StencilState> stack;
    bool scissor = false;
    Rect cut;
    for (const StencilState& level : all) {
        if (!level.rect) {
            stack.push_back(level);
            continue;
        }
        if (!scissor) {
            cut = level.area;
        } else {
            const float x0 = std::max(cut.minX(), level.area.minX());
            const float y0 = std::max(cut.minY(), level.area.minY());
            const float x1 = std::min(cut.maxX(), level.area.maxX());
            const float y1 = std::min(cut.maxY(), level.area.maxY());
            cut = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
        }
        scissor = true;
    }
    size_t levels = std::min(stack.size(), size_t(kMaxStencilDepth));
    if (stack.size() > size_t(kMaxStencilDepth) && !warnedDepth_) {
        NVLOGW("clipping nested deeper than %d levels: the inner ones do not clip",
               kMaxStencilDepth);
        warnedDepth_ = true;
    }
    // Levels that ended (or start afresh) give their bits back cleared.
    size_t firstStale = levels;
    if (levels > 0 && stack[levels - 1].phase == StencilPhase::Mask) firstStale = levels - 1;
    GLuint staleBits = 0;
    for (size_t i = firstStale; i < std::max(stencilLevels_, levels); ++i) staleBits |= 1u << i;
    if (staleBits) {
        // Cleared everywhere: the scissor must not keep stale bits outside it.
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_STENCIL_TEST);
        glStencilMask(staleBits);
        glClear(GL_STENCIL_BUFFER_BIT);
    }
    stencilLevels_ = levels;
    setScissor(scissor, cut);

    if (levels == 0) {
        if (dirtyBit_) {
            glEnable(GL_STENCIL_TEST);
            glStencilFunc(GL_EQUAL, GLint(dirtyBit_), dirtyBit_);
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        } else {
            glDisable(GL_STENCIL_TEST);
        }
        glStencilMask(0);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        setAlphaThreshold(-1.0f);
        return;
    }

    // The enclosing levels' test: each bit set, or clear where the level is inverted.
    size_t top = levels - 1;
    bool maskPhase = stack[top].phase == StencilPhase::Mask;
    size_t tested = maskPhase ? top : levels;
    // A backdrop drawn again in parts draws only where its dirty bit is set.
    GLuint testMask = dirtyBit_, testRef = dirtyBit_;
    for (size_t i = 0; i < tested; ++i) {
        testMask |= 1u << i;
        if (!stack[i].inverted) testRef |= 1u << i;
    }
    glEnable(GL_STENCIL_TEST);
    if (maskPhase) {
        GLuint bit = 1u << top;
        glStencilFunc(GL_EQUAL, GLint(testRef | bit), testMask);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        glStencilMask(bit);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        // A threshold of 1 or more can never be exceeded: the mask is then its quads'
        // whole area, as with an untextured stencil shape.
        float threshold = stack[top].alphaThreshold;
        setAlphaThreshold(threshold < 1.0f ? threshold : -1.0f);
    } else {
        glStencilFunc(GL_EQUAL, GLint(testRef), testMask);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        glStencilMask(0);
        // A mask nested past the last bit has nowhere to go: it must not show either.
        bool overflowMask = stack.size() > levels && stack.back().phase == StencilPhase::Mask;
        GLboolean colour = overflowMask ? GL_FALSE : GL_TRUE;
        glColorMask(colour, colour, colour, colour);
        setAlphaThreshold(-1.0f);
    }
}

size_t GLRenderer::drawBackdrop(const BackdropFrame& recorded) {
    if (!program_ || !submit_) return 0;
    if (recorded.empty()) {
        backdropPicture_.release();
        return 0;
    }
    if (!backdropPicture_.prepare(targetWidth_, targetHeight_)) return 0;
    // The picture's pixels are the target's.
    BackdropFrame frame = recorded;
    frame.width = targetWidth_;
    frame.height = targetHeight_;
    const BackdropPlan plan = backdropPicture_.plan(frame);
    if (plan.kind == BackdropPlan::Kind::Direct) return 0;
    // Drawing in parts needs a stencil bit of its own: a backdrop clipped deeper than the
    // bits left is drawn whole.
    size_t deepest = 0;
    for (const BackdropStep& step : frame.steps) deepest = std::max(deepest, step.clip.size());
    const bool whole =
        plan.kind == BackdropPlan::Kind::Full || deepest > size_t(GLBackdrop::kClipLevels);
    backdropVisible_ = frame.visible;
    const bool appending = !whole && plan.appendFrom < frame.steps.size();
    if (!whole && plan.dirty.empty() && !appending) return frame.steps.size();  // as it is
    beginPass(backdropPicture_.framebuffer(), backdropPicture_.width(), backdropPicture_.height(),
              frame.visible, frame.clear, whole);
    if (whole) {
        submitSteps(frame.steps, frame.quads);
    } else if (!plan.dirty.empty()) {
        backdropPicture_.clearDirty(plan.dirty, frame.clear);
        std::vector<Quad> quads;
        const std::vector<BackdropStep> steps = stepsTouching(frame, plan.dirty, &quads);
        dirtyBit_ = GLBackdrop::kDirtyBit;
        applyStencil({});
        submitSteps(steps, quads.data());
        dirtyBit_ = 0;
        applyStencil({});
    }
    // Opaque steps new at the end go over the whole picture; inside the rectangles just
    // drawn they give the same pixels again.
    if (appending)
        submitSteps({frame.steps.begin() + ptrdiff_t(plan.appendFrom), frame.steps.end()},
                    frame.quads);
    return frame.steps.size();
}

void GLRenderer::showBackdrop() {
    if (!program_ || !submit_) return;
    // Opaque: the picture replaces what the target held, alpha included, as the steps it
    // stands for would have left it.
    const Quad quad = GLBackdrop::pictureQuad(backdropVisible_);
    bindTexture(backdropPicture_.texture());
    setBlend(false);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(sizeof(Quad)), &quad, GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
    showedBackdrop_ = true;
}

std::vector<unsigned char> GLRenderer::readPixels(int* width, int* height) {
    *width = targetWidth_;
    *height = targetHeight_;
    if (!program_ || targetWidth_ <= 0 || targetHeight_ <= 0) {
        *width = *height = 0;
        return {};
    }
    size_t row = size_t(targetWidth_) * 4;
    std::vector<unsigned char> bottomUp(row * size_t(targetHeight_));
    glBindFramebuffer(GL_FRAMEBUFFER, targetFramebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, targetWidth_, targetHeight_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<unsigned char> topDown(bottomUp.size());
    for (int y = 0; y < targetHeight_; ++y)
        std::copy_n(bottomUp.begin() + ptrdiff_t(row * size_t(y)), row,
                    topDown.begin() + ptrdiff_t(row * size_t(targetHeight_ - 1 - y)));
    return topDown;
}

}  // namespace nv
