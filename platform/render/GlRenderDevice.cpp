#include "platform/render/GlRenderDevice.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <map>
#include <vector>

#include "platform/Letterbox.h"
#include "platform/window/Window.h"
#include "platform/window/WindowQuery.h"

namespace platform {

namespace {

// Framebuffer-object entry points, fetched from the context at creation.
struct FboApi {
    PFNGLGENFRAMEBUFFERSPROC GenFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC BindFramebuffer = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DPROC FramebufferTexture2D = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus = nullptr;
    PFNGLBLITFRAMEBUFFERPROC BlitFramebuffer = nullptr;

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
        return GenFramebuffers && DeleteFramebuffers && BindFramebuffer && FramebufferTexture2D &&
               CheckFramebufferStatus && BlitFramebuffer;
    }
};

// Keeps every library loaded now - the GL driver among them - mapped until the
// process ends. The driver is otherwise unloaded when the display closes, and what it
// still held at exit could no longer be traced to it by leak checkers.
void PinLoadedLibraries()
{
    static bool pinned = false;
    if (pinned)
        return;
    pinned = true;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) -> int {
            if (info->dlpi_name && info->dlpi_name[0] != '\0')
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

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

class GlRenderDevice : public IRenderDevice {
public:
    GlRenderDevice(Window* window, int frameWidth, int frameHeight)
        : pWindow(window), iFrameWidth(frameWidth), iFrameHeight(frameHeight)
    {
        for (Matrix4& m : amTransform)
            m = MatrixIdentity();
    }

    // Context, target and the device's starting state; false leaves nothing behind.
    bool Init()
    {
        SDL_GLContext context = SDL_GL_CreateContext(pWindow->pSdlWindow);
        if (!context)
            return false;
        pWindow->pGlContext = context;
        PinLoadedLibraries();
        if (SDL_GL_MakeCurrent(pWindow->pSdlWindow, context) != 0 || !fbo.Load() || !CreateTarget()) {
            Shutdown();
            return false;
        }
        glViewport(0, 0, iFrameWidth, iFrameHeight);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_LIGHTING);
        glDisable(GL_BLEND);
        glDisable(GL_TEXTURE_2D);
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
        ApplyAlphaCombine();
        ApplyTransforms();
        return true;
    }

    ~GlRenderDevice() override = default;  // GL objects go in Shutdown, never here

    void Shutdown() override
    {
        if (!pWindow || !pWindow->pGlContext)
            return;
        SDL_GL_MakeCurrent(pWindow->pSdlWindow, static_cast<SDL_GLContext>(pWindow->pGlContext));
        for (auto& entry : mTextures) {
            GLuint name = entry.first;
            glDeleteTextures(1, &name);
        }
        mTextures.clear();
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

    void SetRenderState(RenderState state, int value) override
    {
        switch (state) {
        case RenderState::ZEnable:
            value ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
            break;
        case RenderState::CullMode:
            value == kCullNone ? glDisable(GL_CULL_FACE) : glEnable(GL_CULL_FACE);
            break;
        case RenderState::Lighting:
            break;  // no lights are ever set up; vertex colours are used as given
        case RenderState::AlphaBlendEnable:
            value ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
            break;
        case RenderState::SrcBlend:
            iSrcBlend = value;
            glBlendFunc(BlendFactor(iSrcBlend), BlendFactor(iDestBlend));
            break;
        case RenderState::DestBlend:
            iDestBlend = value;
            glBlendFunc(BlendFactor(iSrcBlend), BlendFactor(iDestBlend));
            break;
        }
    }

    void SetTextureStageState(int stage, StageState state, int value) override
    {
        if (stage != 0)
            return;
        switch (state) {
        case StageState::AlphaOp: iAlphaOp = value; ApplyAlphaCombine(); break;
        case StageState::AlphaArg1: iAlphaArg1 = value; ApplyAlphaCombine(); break;
        case StageState::AlphaArg2: iAlphaArg2 = value; ApplyAlphaCombine(); break;
        case StageState::MinFilter: params.minFilter = value; ApplyTextureParams(); break;
        case StageState::MagFilter: params.magFilter = value; ApplyTextureParams(); break;
        case StageState::AddressU: params.addressU = value; ApplyTextureParams(); break;
        case StageState::AddressV: params.addressV = value; ApplyTextureParams(); break;
        }
    }

    void SetTransform(TransformKind kind, const Matrix4& matrix) override
    {
        amTransform[static_cast<int>(kind)] = matrix;
        ApplyTransforms();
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

    void DrawPrimitive(int type, int startVertex, int primitiveCount) override
    {
        if (!bHasBuffer || primitiveCount <= 0 || iStride <= 0)
            return;
        GLenum mode = type == kPrimitiveTriangleStrip ? GL_TRIANGLE_STRIP : GL_TRIANGLES;
        int count = type == kPrimitiveTriangleStrip ? primitiveCount + 2 : primitiveCount * 3;
        int capacity = static_cast<int>(vBuffer.size()) / iStride;
        if (startVertex < 0 || startVertex + count > capacity)
            return;
        const uint8_t* base = vBuffer.data();
        glVertexPointer(3, GL_FLOAT, iStride, base);
        glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, iStride, base + 12);
        glTexCoordPointer(2, GL_FLOAT, iStride, base + 16);
        glDrawArrays(mode, startVertex, count);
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
        glBindTexture(GL_TEXTURE_2D, boundTexture);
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
        int w = std::min(width, it->second.width), h = std::min(height, it->second.height);
        glBindTexture(GL_TEXTURE_2D, texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, pitch / bytesPerPixel);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, bytesPerPixel == 4 ? GL_BGRA : GL_BGR, GL_UNSIGNED_BYTE,
                        pixels);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glBindTexture(GL_TEXTURE_2D, boundTexture);
        return true;
    }

    void ReleaseTexture(TextureId texture) override
    {
        auto it = mTextures.find(texture);
        if (it == mTextures.end())
            return;
        GLuint name = texture;
        if (pWindow->pGlContext && SDL_GL_GetCurrentContext() == pWindow->pGlContext)  // never into a dead or foreign context
            glDeleteTextures(1, &name);
        mTextures.erase(it);
        if (boundTexture == texture)
            SetTexture(0, 0);
    }

    void SetTexture(int stage, TextureId texture) override
    {
        if (stage != 0)
            return;
        if (texture && mTextures.find(texture) == mTextures.end())
            texture = 0;
        boundTexture = texture;
        if (texture) {
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, texture);
            ApplyTextureParams();
        } else {
            // No texture: the vertex colour alone.
            glBindTexture(GL_TEXTURE_2D, 0);
            glDisable(GL_TEXTURE_2D);
        }
    }

    void Clear(uint32_t flags, uint32_t colour, float z, int stencil) override
    {
        GLbitfield mask = 0;
        if (flags & kClearTarget) {
            glClearColor(((colour >> 16) & 0xFF) / 255.0f, ((colour >> 8) & 0xFF) / 255.0f, (colour & 0xFF) / 255.0f,
                         ((colour >> 24) & 0xFF) / 255.0f);
            mask |= GL_COLOR_BUFFER_BIT;
        }
        if (flags & kClearZBuffer) {
            glClearDepth(z);
            mask |= GL_DEPTH_BUFFER_BIT;
        }
        if (mask)
            glClear(mask);
    }

    void BeginScene() override {}
    void EndScene() override { glFlush(); }

    PresentResult Present() override
    {
        int winW = 0, winH = 0;
        GetDrawableSize(pWindow, winW, winH);
        if (winW > 0 && winH > 0) {
            LetterboxRect box = ComputeLetterbox(winW, winH, iFrameWidth, iFrameHeight);
            GLboolean blend = glIsEnabled(GL_BLEND);
            glDisable(GL_BLEND);
            fbo.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            fbo.BindFramebuffer(GL_READ_FRAMEBUFFER, uFramebuffer);
            glViewport(0, 0, winW, winH);
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            // The letterbox is measured from the top; GL counts rows from the bottom.
            int y0 = winH - (box.y + box.h);
            fbo.BlitFramebuffer(0, 0, iFrameWidth, iFrameHeight, box.x, y0, box.x + box.w, y0 + box.h,
                                GL_COLOR_BUFFER_BIT,
                                (box.w == iFrameWidth && box.h == iFrameHeight) ? GL_NEAREST : GL_LINEAR);
            SDL_GL_SwapWindow(pWindow->pSdlWindow);
            fbo.BindFramebuffer(GL_FRAMEBUFFER, uFramebuffer);
            glViewport(0, 0, iFrameWidth, iFrameHeight);
            if (blend)
                glEnable(GL_BLEND);
        }
        return PresentResult::Ok;  // an OpenGL context is never lost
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

    void ApplyAlphaCombine()
    {
        if (iAlphaOp == kOpModulate) {
            glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_MODULATE);
            glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_ALPHA, ArgSource(iAlphaArg1));
            glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_ALPHA, ArgSource(iAlphaArg2));
        } else {
            glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
            glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_ALPHA, ArgSource(iAlphaArg1));
        }
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, GL_SRC_ALPHA);
    }

    // Sampler settings live in each GL texture; bring the bound one up to date.
    void ApplyTextureParams()
    {
        auto it = mTextures.find(boundTexture);
        if (it == mTextures.end())
            return;
        TextureParams& a = it->second.applied;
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

    void ApplyTransforms()
    {
        // Pixel centres sit on whole coordinates in the drawing layer's model and
        // half-way between them in GL's, so pixel space moves by half a pixel first.
        Matrix4 projection = MatrixMultiply(MatrixTranslation(0.5f, 0.5f, 0.0f),
                                            amTransform[static_cast<int>(TransformKind::Projection)]);
        Matrix4 modelView = MatrixMultiply(amTransform[static_cast<int>(TransformKind::World)],
                                           amTransform[static_cast<int>(TransformKind::View)]);
        // A row-vector matrix stored by rows is the column-vector matrix GL expects.
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(&projection.m[0][0]);
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(&modelView.m[0][0]);
    }

    Window* pWindow;
    int iFrameWidth;
    int iFrameHeight;
    FboApi fbo;
    GLuint uFramebuffer = 0;
    GLuint uTargetTexture = 0;
    std::vector<uint8_t> vBuffer;
    bool bHasBuffer = false;
    int iStride = 0;
    int iSrcBlend = kBlendOne;
    int iDestBlend = kBlendZero;
    int iAlphaOp = kOpSelectArg1;
    int iAlphaArg1 = kArgTexture;
    int iAlphaArg2 = 1;
    TextureParams params{kFilterPoint, kFilterPoint, kAddressWrap, kAddressWrap};
    TextureId boundTexture = 0;
    std::map<TextureId, TextureInfo> mTextures;
    Matrix4 amTransform[3];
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

}  // namespace platform
