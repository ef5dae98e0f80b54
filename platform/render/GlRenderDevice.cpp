#include "platform/render/GlRenderDevice.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "platform/Letterbox.h"
#include "platform/window/Window.h"
#include "platform/window/WindowQuery.h"

namespace platform {

namespace {

// Framebuffer- and buffer-object entry points, fetched from the context at creation.
struct FboApi {
    PFNGLGENFRAMEBUFFERSPROC GenFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC BindFramebuffer = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DPROC FramebufferTexture2D = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus = nullptr;
    PFNGLBLITFRAMEBUFFERPROC BlitFramebuffer = nullptr;
    // Vertex buffer objects; optional: without them the frame's vertices are drawn
    // from client memory.
    PFNGLGENBUFFERSPROC GenBuffers = nullptr;
    PFNGLDELETEBUFFERSPROC DeleteBuffers = nullptr;
    PFNGLBINDBUFFERPROC BindBuffer = nullptr;
    PFNGLBUFFERDATAPROC BufferData = nullptr;

    bool Load()
    {
        GenFramebuffers = reinterpret_cast<PFNGLGENFRAMEBUFFERSPROC>(SDL_GL_GetProcAddress("glGenFramebuffers"));
        DeleteFramebuffers =
            reinterpret_cast<PFNGLDELETEFRAMEBUFFERSPROC>(SDL_GL_GetProcAddress("glDeleteFramebuffers"));
        BindFramebuffer = reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(SDL_GL_GetProcAddress("glBindFramebuffer"));
        FramebufferTexture2D =
            reinterpret_cast<PFNGLFRAMEBUFFERTEXTURE2DPROC>(SDL_GL_GetProcAddress("glFramebufferTexture2D"));
        CheckFramebufferStatus =
            reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSPROC>(SDL_GL_GetProcAddress("glCheckFramebufferStatus"));
        BlitFramebuffer = reinterpret_cast<PFNGLBLITFRAMEBUFFERPROC>(SDL_GL_GetProcAddress("glBlitFramebuffer"));
        GenBuffers = reinterpret_cast<PFNGLGENBUFFERSPROC>(SDL_GL_GetProcAddress("glGenBuffers"));
        DeleteBuffers = reinterpret_cast<PFNGLDELETEBUFFERSPROC>(SDL_GL_GetProcAddress("glDeleteBuffers"));
        BindBuffer = reinterpret_cast<PFNGLBINDBUFFERPROC>(SDL_GL_GetProcAddress("glBindBuffer"));
        BufferData = reinterpret_cast<PFNGLBUFFERDATAPROC>(SDL_GL_GetProcAddress("glBufferData"));
        return GenFramebuffers && DeleteFramebuffers && BindFramebuffer && FramebufferTexture2D &&
               CheckFramebufferStatus && BlitFramebuffer;
    }
};

GLenum BlendFactor(int factor)
{
    switch (factor) {
    case kBlendZero: return GL_ZERO;
    case kBlendSrcAlpha: return GL_SRC_ALPHA;
    case kBlendInvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    default: return GL_ONE;
    }
}

GLint Filter(int filter)
{
    return filter == kFilterLinear ? GL_LINEAR : GL_NEAREST;
}

GLint Address(int address)
{
    return address == kAddressClamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
}

GLenum ArgSource(int arg)
{
    return arg == kArgTexture ? GL_TEXTURE : GL_PRIMARY_COLOR;
}

struct TextureParams {
    int minFilter = -1;
    int magFilter = -1;
    int addressU = -1;
    int addressV = -1;
};

bool operator==(const TextureParams& a, const TextureParams& b)
{
    return a.minFilter == b.minFilter && a.magFilter == b.magFilter && a.addressU == b.addressU &&
           a.addressV == b.addressV;
}

// Everything besides its vertices that decides how a draw turns into pixels. Only
// 32-bit fields, so that states and whole frames compare byte for byte.
struct DrawState {
    int32_t blend = 0;
    int32_t srcBlend = kBlendOne;
    int32_t destBlend = kBlendZero;
    int32_t depthTest = 0;
    int32_t cullFace = 0;
    int32_t alphaOp = kOpSelectArg1;
    int32_t alphaArg1 = kArgTexture;
    int32_t alphaArg2 = 1;
    TextureParams params{kFilterPoint, kFilterPoint, kAddressWrap, kAddressWrap};
    uint32_t texture = 0;
    Matrix4 projection{};  // as GL takes it: half a pixel shifted
};
static_assert(sizeof(DrawState) == 13 * 4 + sizeof(Matrix4), "draw states compare as bytes");

bool SameBytes(const void* a, const void* b, size_t bytes)
{
    return bytes == 0 || std::memcmp(a, b, bytes) == 0;
}

template <class T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b)
{
    return a.size() == b.size() && SameBytes(a.data(), b.data(), a.size() * sizeof(T));
}

// One step of a frame: a clear of the target or a run of triangles drawn in one state.
struct FrameCommand {
    int32_t isDraw = 0;
    uint32_t clearColour = 0;
    uint32_t clearFlags = 0;
    float clearZ = 0.0f;
    int32_t state = 0;  // into FrameRecord::states
    int32_t first = 0;  // into FrameRecord::vertices
    int32_t count = 0;
};

// A frame's drawing as collected between two presents: its steps, the states they
// use and every vertex, already transformed into pixel space and as triangle lists.
struct FrameRecord {
    std::vector<FrameCommand> commands;
    std::vector<DrawState> states;
    std::vector<RenderVertex> vertices;

    void Clear()
    {
        commands.clear();
        states.clear();
        vertices.clear();
    }
    bool Empty() const { return commands.empty(); }
    bool SameAs(const FrameRecord& other) const
    {
        return SameBytes(commands, other.commands) && SameBytes(states, other.states) &&
               SameBytes(vertices, other.vertices);
    }
    // Its result does not depend on what the target held before.
    bool StartsWithClear() const
    {
        return !commands.empty() && !commands.front().isDraw && (commands.front().clearFlags & kClearTarget);
    }
};

// Swaps may cycle through up to this many buffers; bars cleared in each of them stay
// black, as nothing else draws there.
constexpr int kSwapBuffers = 3;

bool IsIdentity(const Matrix4& m)
{
    const Matrix4 identity = MatrixIdentity();
    return SameBytes(&m, &identity, sizeof m);
}

class GlRenderDevice : public IRenderDevice {
public:
    GlRenderDevice(Window* window, int frameWidth, int frameHeight)
        : pWindow(window), iFrameWidth(frameWidth), iFrameHeight(frameHeight)
    {
        for (Matrix4& m : amTransform)
            m = MatrixIdentity();
        mModelView = MatrixIdentity();
        current.projection = GlProjection();
        applied = current;
    }

    // Context, target and the device's starting state; false leaves nothing behind.
    bool Init()
    {
        SDL_GLContext context = SDL_GL_CreateContext(pWindow->pSdlWindow);
        if (!context)
            return false;
        pWindow->pGlContext = context;
        if (SDL_GL_MakeCurrent(pWindow->pSdlWindow, context) != 0 || !fbo.Load() || !CreateTarget()) {
            Shutdown();
            return false;
        }
        // Present waits for the vertical retrace, tearing rather than waiting a whole
        // retrace more when a frame is late, where the driver offers that.
        if (SDL_GL_SetSwapInterval(-1) != 0)
            SDL_GL_SetSwapInterval(1);
        if (fbo.GenBuffers && fbo.DeleteBuffers && fbo.BindBuffer && fbo.BufferData)
            fbo.GenBuffers(1, &uVertexBuffer);
        glViewport(0, 0, iFrameWidth, iFrameHeight);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_LIGHTING);
        glDisable(GL_BLEND);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_SCISSOR_TEST);
        glBlendFunc(GL_ONE, GL_ZERO);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB, GL_TEXTURE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_RGB, GL_PRIMARY_COLOR);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
        ApplyAlphaCombine(applied);
        // Vertices arrive in pixel space: the model-view matrix stays the identity.
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(&applied.projection.m[0][0]);
        iStaleBarPresents = kSwapBuffers;
        uSeenExposures = pWindow->uExposures;
        return true;
    }

    ~GlRenderDevice() override = default;  // GL objects go in Shutdown, never here

    void Shutdown() override
    {
        pending.Clear();
        last.Clear();
        bLastValid = false;
        if (!pWindow || !pWindow->pGlContext)
            return;
        SDL_GL_MakeCurrent(pWindow->pSdlWindow, static_cast<SDL_GLContext>(pWindow->pGlContext));
        for (auto& entry : mTextures) {
            GLuint name = entry.first;
            glDeleteTextures(1, &name);
        }
        mTextures.clear();
        if (uVertexBuffer) {
            fbo.BindBuffer(GL_ARRAY_BUFFER, 0);
            fbo.DeleteBuffers(1, &uVertexBuffer);
            uVertexBuffer = 0;
        }
        if (uFramebuffer) {
            fbo.BindFramebuffer(GL_FRAMEBUFFER, 0);
            fbo.DeleteFramebuffers(1, &uFramebuffer);
            uFramebuffer = 0;
        }
        if (uTargetTexture) {
            glDeleteTextures(1, &uTargetTexture);
            uTargetTexture = 0;
        }
        SDL_GL_MakeCurrent(pWindow->pSdlWindow, nullptr);
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(pWindow->pGlContext));
        pWindow->pGlContext = nullptr;
        vBuffer.clear();
        bHasBuffer = false;
    }

    // States and transforms only change what the next draws are recorded with; GL
    // hears of them when the frame is executed, and only where they differ.
    void SetRenderState(RenderState state, int value) override
    {
        switch (state) {
        case RenderState::ZEnable: current.depthTest = value ? 1 : 0; break;
        case RenderState::CullMode: current.cullFace = value == kCullNone ? 0 : 1; break;
        case RenderState::Lighting: break;  // no lights are ever set up; vertex colours are used as given
        case RenderState::AlphaBlendEnable: current.blend = value ? 1 : 0; break;
        case RenderState::SrcBlend: current.srcBlend = value; break;
        case RenderState::DestBlend: current.destBlend = value; break;
        }
    }

    void SetTextureStageState(int stage, StageState state, int value) override
    {
        if (stage != 0)
            return;
        switch (state) {
        case StageState::AlphaOp: current.alphaOp = value; break;
        case StageState::AlphaArg1: current.alphaArg1 = value; break;
        case StageState::AlphaArg2: current.alphaArg2 = value; break;
        case StageState::MinFilter: current.params.minFilter = value; break;
        case StageState::MagFilter: current.params.magFilter = value; break;
        case StageState::AddressU: current.params.addressU = value; break;
        case StageState::AddressV: current.params.addressV = value; break;
        }
    }

    void SetTransform(TransformKind kind, const Matrix4& matrix) override
    {
        amTransform[static_cast<int>(kind)] = matrix;
        if (kind == TransformKind::Projection) {
            current.projection = GlProjection();
        } else {
            mModelView = MatrixMultiply(amTransform[static_cast<int>(TransformKind::World)],
                                        amTransform[static_cast<int>(TransformKind::View)]);
            bModelViewIdentity = IsIdentity(mModelView);
        }
    }

    bool CreateVertexBuffer(int bytes) override
    {
        if (bytes <= 0)
            return false;
        vBuffer.assign(static_cast<size_t>(bytes), 0);
        bHasBuffer = true;
        return true;
    }

    void ReleaseVertexBuffer() override
    {
        vBuffer.clear();
        bHasBuffer = false;
    }

    void* LockVertexBuffer() override { return bHasBuffer ? vBuffer.data() : nullptr; }
    void UnlockVertexBuffer() override {}
    void SetStreamSource(int stride) override { iStride = stride; }
    void SetVertexShader(uint32_t) override {}

    // The draw's vertices are copied into the frame, moved by the model-view transform
    // and spread into triangles, so that it joins the previous draw when both are made
    // in the same state.
    void DrawPrimitive(int type, int startVertex, int primitiveCount) override
    {
        if (!bHasBuffer || primitiveCount <= 0 || iStride < static_cast<int>(sizeof(RenderVertex)))
            return;
        bool strip = type == kPrimitiveTriangleStrip;
        int count = strip ? primitiveCount + 2 : primitiveCount * 3;
        int capacity = static_cast<int>(vBuffer.size()) / iStride;
        if (startVertex < 0 || startVertex + count > capacity)
            return;
        if (pending.states.empty() || !SameBytes(&pending.states.back(), &current, sizeof current))
            pending.states.push_back(current);
        int32_t state = static_cast<int32_t>(pending.states.size() - 1);
        int32_t first = static_cast<int32_t>(pending.vertices.size());
        if (strip) {
            // Every other triangle of a strip is wound the other way round, as GL does.
            for (int t = 0; t < primitiveCount; ++t) {
                int a = startVertex + t, b = a + 1;
                if (t % 2)
                    std::swap(a, b);
                AddVertex(a);
                AddVertex(b);
                AddVertex(startVertex + t + 2);
            }
        } else {
            for (int i = 0; i < count; ++i)
                AddVertex(startVertex + i);
        }
        int32_t added = static_cast<int32_t>(pending.vertices.size()) - first;
        if (!pending.commands.empty() && pending.commands.back().isDraw && pending.commands.back().state == state) {
            pending.commands.back().count += added;
            return;
        }
        FrameCommand command;
        command.isDraw = 1;
        command.state = state;
        command.first = first;
        command.count = added;
        pending.commands.push_back(command);
    }

    TextureId CreateTexture(int width, int height) override
    {
        GLint maxSize = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
        if (width <= 0 || height <= 0 || width > maxSize || height > maxSize)
            return 0;
        while (glGetError() != GL_NO_ERROR) {
        }
        GLuint name = 0;
        glGenTextures(1, &name);
        if (!name)
            return 0;
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);  // only the top level is filled
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        bool ok = glGetError() == GL_NO_ERROR;
        glBindTexture(GL_TEXTURE_2D, applied.texture);
        if (!ok) {
            glDeleteTextures(1, &name);
            return 0;
        }
        mTextures[name] = TextureInfo{width, height, TextureParams{}};
        return name;
    }

    bool LoadTextureFromMemory(TextureId texture, const uint8_t* pixels, int bytesPerPixel, int pitch, int width,
                               int height) override
    {
        auto it = mTextures.find(texture);
        if (it == mTextures.end() || !pixels || (bytesPerPixel != 3 && bytesPerPixel != 4) || width <= 0 ||
            height <= 0 || pitch < width * bytesPerPixel || pitch % bytesPerPixel != 0)
            return false;
        ExecuteEarly();  // draws recorded before see the old pixels
        int w = std::min(width, it->second.width), h = std::min(height, it->second.height);
        glBindTexture(GL_TEXTURE_2D, texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, pitch / bytesPerPixel);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, bytesPerPixel == 4 ? GL_BGRA : GL_BGR, GL_UNSIGNED_BYTE,
                        pixels);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glBindTexture(GL_TEXTURE_2D, applied.texture);
        bLastValid = false;  // the last frame may have shown the old pixels
        return true;
    }

    void ReleaseTexture(TextureId texture) override
    {
        auto it = mTextures.find(texture);
        if (it == mTextures.end())
            return;
        ExecuteEarly();  // draws recorded before still have it
        GLuint name = texture;
        if (pWindow->pGlContext && SDL_GL_GetCurrentContext() == pWindow->pGlContext)  // never into a dead or foreign context
            glDeleteTextures(1, &name);
        mTextures.erase(it);
        if (applied.texture == texture) {
            glBindTexture(GL_TEXTURE_2D, 0);
            glDisable(GL_TEXTURE_2D);
            applied.texture = 0;
        }
        if (current.texture == texture)
            SetTexture(0, 0);
        bLastValid = false;  // its name may come back for another texture
    }

    void SetTexture(int stage, TextureId texture) override
    {
        if (stage != 0)
            return;
        if (texture && mTextures.find(texture) == mTextures.end())
            texture = 0;
        current.texture = texture;
    }

    void Clear(uint32_t flags, uint32_t colour, float z, int) override
    {
        if (!(flags & (kClearTarget | kClearZBuffer)))
            return;
        FrameCommand command;
        command.clearColour = colour;
        command.clearFlags = flags;
        command.clearZ = z;
        pending.commands.push_back(command);
    }

    void BeginScene() override {}

    // The frame is drawn now, unless it is the one drawn last: then the target already
    // holds it.
    void EndScene() override
    {
        if (!bLastValid || bExecutedEarly || !pending.StartsWithClear() || !pending.SameAs(last)) {
            Execute(pending);
            std::swap(pending, last);
            // Part of the frame went to GL before; the rest alone does not describe it.
            bLastValid = !bExecutedEarly;
            bFrameChanged = true;
        }
        pending.Clear();
        bExecutedEarly = false;
    }

    // Scales the frame into the window and swaps, unless the window already shows it.
    PresentResult Present() override
    {
        if (!pending.Empty() || bExecutedEarly)
            EndScene();  // a frame presented without an end of its scene
        int winW = 0, winH = 0;
        GetDrawableSize(pWindow, winW, winH);
        if (winW != iWindowWidth || winH != iWindowHeight || pWindow->uExposures != uSeenExposures) {
            // New buffers, or parts of the window lost: all of it is drawn again.
            iWindowWidth = winW;
            iWindowHeight = winH;
            uSeenExposures = pWindow->uExposures;
            iStaleBarPresents = kSwapBuffers;
        }
        bool needed = bFrameChanged || iStaleBarPresents > 0;
        bFrameChanged = false;
        if (!needed || winW <= 0 || winH <= 0)
            return PresentResult::Ok;  // an OpenGL context is never lost
        LetterboxRect box = ComputeLetterbox(winW, winH, iFrameWidth, iFrameHeight);
        // The letterbox is measured from the top; GL counts rows from the bottom.
        int y0 = winH - (box.y + box.h);
        fbo.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        fbo.BindFramebuffer(GL_READ_FRAMEBUFFER, uFramebuffer);
        if (iStaleBarPresents > 0) {
            ClearBars(winW, winH, box.x, y0, box.w, box.h);
            --iStaleBarPresents;
        }
        fbo.BlitFramebuffer(0, 0, iFrameWidth, iFrameHeight, box.x, y0, box.x + box.w, y0 + box.h,
                            GL_COLOR_BUFFER_BIT,
                            (box.w == iFrameWidth && box.h == iFrameHeight) ? GL_NEAREST : GL_LINEAR);
        SDL_GL_SwapWindow(pWindow->pSdlWindow);
        fbo.BindFramebuffer(GL_FRAMEBUFFER, uFramebuffer);
        ++stats.iPresents;
        return PresentResult::Ok;
    }

    CooperativeLevel TestCooperativeLevel() override { return CooperativeLevel::Ok; }
    bool Reset() override { return true; }

    void ReadPixels(uint8_t* rgb, int width, int height) override
    {
        if (!rgb || width <= 0 || height <= 0)
            return;
        fbo.BindFramebuffer(GL_READ_FRAMEBUFFER, uFramebuffer);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        if (width == iFrameWidth && height == iFrameHeight) {
            glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb);
            return;
        }
        std::vector<uint8_t> frame(static_cast<size_t>(iFrameWidth) * iFrameHeight * 3);
        glReadPixels(0, 0, iFrameWidth, iFrameHeight, GL_RGB, GL_UNSIGNED_BYTE, frame.data());
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const uint8_t* s = &frame[(static_cast<size_t>(y * iFrameHeight / height) * iFrameWidth +
                                           static_cast<size_t>(x * iFrameWidth / width)) * 3];
                uint8_t* d = rgb + (static_cast<size_t>(y) * width + x) * 3;
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
            }
    }

    const GlDeviceStats& Stats() const { return stats; }

private:
    struct TextureInfo {
        int width;
        int height;
        TextureParams applied;
    };

    bool CreateTarget()
    {
        glGenTextures(1, &uTargetTexture);
        glBindTexture(GL_TEXTURE_2D, uTargetTexture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, iFrameWidth, iFrameHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);
        fbo.GenFramebuffers(1, &uFramebuffer);
        fbo.BindFramebuffer(GL_FRAMEBUFFER, uFramebuffer);
        fbo.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, uTargetTexture, 0);
        return fbo.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }

    // Pixel centres sit on whole coordinates in the drawing layer's model and half-way
    // between them in GL's, so pixel space moves by half a pixel first. A row-vector
    // matrix stored by rows is the column-vector matrix GL expects.
    Matrix4 GlProjection() const
    {
        return MatrixMultiply(MatrixTranslation(0.5f, 0.5f, 0.0f),
                              amTransform[static_cast<int>(TransformKind::Projection)]);
    }

    void AddVertex(int index)
    {
        RenderVertex v;
        std::memcpy(&v, vBuffer.data() + static_cast<size_t>(index) * static_cast<size_t>(iStride), sizeof v);
        if (!bModelViewIdentity) {
            // The drawing layer's transforms are affine: no division by w.
            const Matrix4& m = mModelView;
            float x = v.x, y = v.y, z = v.z;
            v.x = x * m.m[0][0] + y * m.m[1][0] + z * m.m[2][0] + m.m[3][0];
            v.y = x * m.m[0][1] + y * m.m[1][1] + z * m.m[2][1] + m.m[3][1];
            v.z = x * m.m[0][2] + y * m.m[1][2] + z * m.m[2][2] + m.m[3][2];
        }
        pending.vertices.push_back(v);
    }

    // What was recorded so far goes to GL before a texture it uses changes.
    void ExecuteEarly()
    {
        if (pending.Empty())
            return;
        Execute(pending);
        pending.Clear();
        bExecutedEarly = true;
        bFrameChanged = true;
    }

    void Execute(const FrameRecord& frame)
    {
        if (frame.Empty())
            return;
        if (!frame.vertices.empty()) {
            const uint8_t* base = reinterpret_cast<const uint8_t*>(frame.vertices.data());
            if (uVertexBuffer) {
                // One upload for the whole frame.
                fbo.BindBuffer(GL_ARRAY_BUFFER, uVertexBuffer);
                fbo.BufferData(GL_ARRAY_BUFFER,
                               static_cast<GLsizeiptr>(frame.vertices.size() * sizeof(RenderVertex)), base,
                               GL_STREAM_DRAW);
                base = nullptr;
            }
            constexpr int stride = sizeof(RenderVertex);
            glVertexPointer(3, GL_FLOAT, stride, base);
            glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, base + 12);
            glTexCoordPointer(2, GL_FLOAT, stride, base + 16);
        }
        for (const FrameCommand& command : frame.commands) {
            if (command.isDraw) {
                Apply(frame.states[static_cast<size_t>(command.state)]);
                glDrawArrays(GL_TRIANGLES, command.first, command.count);
                ++stats.iDrawCalls;
                continue;
            }
            GLbitfield mask = 0;
            if (command.clearFlags & kClearTarget) {
                uint32_t c = command.clearColour;
                glClearColor(((c >> 16) & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, (c & 0xFF) / 255.0f,
                             ((c >> 24) & 0xFF) / 255.0f);
                mask |= GL_COLOR_BUFFER_BIT;
            }
            if (command.clearFlags & kClearZBuffer) {
                glClearDepth(command.clearZ);
                mask |= GL_DEPTH_BUFFER_BIT;
            }
            glClear(mask);
        }
        if (uVertexBuffer)
            fbo.BindBuffer(GL_ARRAY_BUFFER, 0);
        glFlush();
        ++stats.iFramesDrawn;
    }

    // Brings GL to the state s, touching only what differs.
    void Apply(const DrawState& s)
    {
        DrawState& a = applied;
        if (a.depthTest != s.depthTest)
            s.depthTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
        if (a.cullFace != s.cullFace)
            s.cullFace ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
        if (a.blend != s.blend)
            s.blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        if (a.srcBlend != s.srcBlend || a.destBlend != s.destBlend)
            glBlendFunc(BlendFactor(s.srcBlend), BlendFactor(s.destBlend));
        if (a.alphaOp != s.alphaOp || a.alphaArg1 != s.alphaArg1 || a.alphaArg2 != s.alphaArg2)
            ApplyAlphaCombine(s);
        if (a.texture != s.texture) {
            if (s.texture) {
                if (!a.texture)
                    glEnable(GL_TEXTURE_2D);
                glBindTexture(GL_TEXTURE_2D, s.texture);
            } else {
                // No texture: the vertex colour alone.
                glBindTexture(GL_TEXTURE_2D, 0);
                glDisable(GL_TEXTURE_2D);
            }
        }
        if (s.texture)
            ApplyTextureParams(s.texture, s.params);
        if (!SameBytes(&a.projection, &s.projection, sizeof s.projection))
            glLoadMatrixf(&s.projection.m[0][0]);  // the matrix mode stays on the projection
        a = s;
    }

    void ApplyAlphaCombine(const DrawState& s)
    {
        if (s.alphaOp == kOpModulate) {
            glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_MODULATE);
            glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_ALPHA, ArgSource(s.alphaArg1));
            glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_ALPHA, ArgSource(s.alphaArg2));
        } else {
            glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
            glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_ALPHA, ArgSource(s.alphaArg1));
        }
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, GL_SRC_ALPHA);
    }

    // Sampler settings live in each GL texture; bring the bound one up to date.
    void ApplyTextureParams(TextureId texture, const TextureParams& params)
    {
        auto it = mTextures.find(texture);
        if (it == mTextures.end())
            return;
        TextureParams& a = it->second.applied;
        if (a == params)
            return;
        if (a.minFilter != params.minFilter)
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, Filter(params.minFilter));
        if (a.magFilter != params.magFilter)
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, Filter(params.magFilter));
        if (a.addressU != params.addressU)
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, Address(params.addressU));
        if (a.addressV != params.addressV)
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, Address(params.addressV));
        a = params;
    }

    // Black over the window outside the frame's rectangle (GL rows, from the bottom).
    static void ClearBars(int winW, int winH, int x, int y, int w, int h)
    {
        glEnable(GL_SCISSOR_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        const int bars[4][4] = {
            {0, 0, x, winH}, {x + w, 0, winW - (x + w), winH}, {x, 0, w, y}, {x, y + h, w, winH - (y + h)},
        };
        for (const auto& bar : bars)
            if (bar[2] > 0 && bar[3] > 0) {
                glScissor(bar[0], bar[1], bar[2], bar[3]);
                glClear(GL_COLOR_BUFFER_BIT);
            }
        glDisable(GL_SCISSOR_TEST);
    }

    Window* pWindow;
    int iFrameWidth;
    int iFrameHeight;
    FboApi fbo;
    GLuint uFramebuffer = 0;
    GLuint uTargetTexture = 0;
    GLuint uVertexBuffer = 0;
    std::vector<uint8_t> vBuffer;
    bool bHasBuffer = false;
    int iStride = 0;
    Matrix4 amTransform[3];
    Matrix4 mModelView;
    bool bModelViewIdentity = true;
    DrawState current;  // what the next draw is recorded with
    DrawState applied;  // what GL holds
    std::map<TextureId, TextureInfo> mTextures;

    FrameRecord pending;  // collected since the last end of a scene
    FrameRecord last;     // the frame the target holds
    bool bLastValid = false;
    bool bExecutedEarly = false;
    bool bFrameChanged = true;
    int iWindowWidth = -1;
    int iWindowHeight = -1;
    unsigned uSeenExposures = 0;
    int iStaleBarPresents = 0;
    GlDeviceStats stats;
};

}  // namespace

std::unique_ptr<IRenderDevice> CreateGlRenderDevice(WindowHandle window, int frameWidth, int frameHeight)
{
    if (!window || !window->pSdlWindow || frameWidth <= 0 || frameHeight <= 0)
        return nullptr;
    auto device = std::make_unique<GlRenderDevice>(window, frameWidth, frameHeight);
    if (!device->Init())
        return nullptr;
    return device;
}

GlDeviceStats GetGlDeviceStats(const IRenderDevice* device)
{
    auto* gl = dynamic_cast<const GlRenderDevice*>(device);
    return gl ? gl->Stats() : GlDeviceStats{};
}

void FinishGlDevice(IRenderDevice* device)
{
    if (dynamic_cast<GlRenderDevice*>(device))
        glFinish();
}

}  // namespace platform
