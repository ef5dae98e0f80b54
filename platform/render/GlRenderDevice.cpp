/*
 * Draws collected frames with fixed-function OpenGL into an offscreen texture of the frame's size,
 * then scales that texture into the window. Init creates the context and target and puts GL into
 * the state that applied describes; Execute replays a frame's commands, and Apply sends GL just
 * the differences from applied. Present ends an open scene, blits the target between the letterbox
 * bars and swaps. The target framebuffer stays bound between calls, and code that binds a texture
 * for its own use must restore applied.texture. GL objects are freed in Shutdown, which has to run
 * before the device is destroyed.
 */
#include "platform/render/GlRenderDevice.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "platform/Letterbox.h"
#include "platform/render/CollectingRenderDevice.h"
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

    // The context must be current, since entry points are looked up for it. The result depends on
    // the six framebuffer functions; missing buffer functions stay null and Init then leaves
    // uVertexBuffer at 0.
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

// Factors without a case of their own, kBlendOne among them, become GL_ONE.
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

// An argument other than the texture means the vertex colour.
GLenum ArgSource(int arg)
{
    return arg == kArgTexture ? GL_TEXTURE : GL_PRIMARY_COLOR;
}

// Swaps may cycle through up to this many buffers; bars cleared in each of them stay
// black, as nothing else draws there.
constexpr int kSwapBuffers = 3;

// Comparing bytes may report equal values such as 0.0f and -0.0f as different, which just reloads
// the matrix.
bool SameMatrix(const Matrix4& a, const Matrix4& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class GlRenderDevice : public CollectingRenderDevice {
public:
    GlRenderDevice(Window* window, int frameWidth, int frameHeight)
        : CollectingRenderDevice(window, frameWidth, frameHeight)
    {
        // A default DrawState has an all-zero projection. Starting from the identity, with its
        // shifted form beside it, makes applied agree with the matrix Init loads; Apply would
        // otherwise compare against something GL does not hold.
        applied.projection = MatrixIdentity();
        appliedProjection = PixelCentreProjection(applied.projection);
    }

    // Context, target and the device's starting state; false leaves nothing behind.
    bool Init()
    {
        SDL_GLContext context = SDL_GL_CreateContext(pWindow->pSdlWindow);
        if (!context)
            return false;
        // The context is stored in the window before the next checks, because Shutdown finds it
        // there when one of them fails.
        pWindow->pGlContext = context;
        // The order matters: Load needs the current context, and CreateTarget calls the functions
        // Load fetched.
        if (SDL_GL_MakeCurrent(pWindow->pSdlWindow, context) != 0 || !fbo.Load() || !CreateTarget()) {
            Shutdown();
            return false;
        }
        if (const GLubyte* renderer = glGetString(GL_RENDERER))
            sRenderer = reinterpret_cast<const char*>(renderer);
        // Present waits for the vertical retrace, tearing rather than waiting a whole
        // retrace more when a frame is late, where the driver offers that.
        if (SDL_GL_SetSwapInterval(-1) != 0)
            SDL_GL_SetSwapInterval(1);
        // All four functions are required together, so a nonzero uVertexBuffer also proves that
        // they can be called.
        if (fbo.GenBuffers && fbo.DeleteBuffers && fbo.BindBuffer && fbo.BufferData)
            fbo.GenBuffers(1, &uVertexBuffer);
        // The viewport has the frame's size, not the window's: drawing goes to the target, and the
        // blit in Present, which ignores the viewport, does the scaling.
        glViewport(0, 0, iFrameWidth, iFrameHeight);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_LIGHTING);
        glDisable(GL_BLEND);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_SCISSOR_TEST);
        // These settings repeat the defaults of DrawState: no depth test, culling, blending or
        // texture, and factors one and zero. A default changed there must be changed here too, or
        // Apply will skip a call that GL needs.
        glBlendFunc(GL_ONE, GL_ZERO);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        // Colour is texture times vertex colour for the device's whole life; just the alpha half
        // of the combiner follows the draw state.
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
        // GL_PROJECTION is left as the matrix mode, which Apply relies on when it loads a new
        // projection.
        glLoadMatrixf(&appliedProjection.m[0][0]);
        return true;
    }

    ~GlRenderDevice() override = default;  // GL objects go in Shutdown, never here

    // Can be called again: once pGlContext is null the rest is skipped. It also cleans up a
    // half-finished Init, as objects not yet created still have the name 0.
    void Shutdown() override
    {
        DropFrames();
        if (!pWindow || !pWindow->pGlContext)
            return;
        // Names belong to a context, so this one must be current before they are deleted.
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
        // The context is released from the thread before it is deleted, and clearing the window's
        // pointer afterwards marks it as gone.
        SDL_GL_MakeCurrent(pWindow->pSdlWindow, nullptr);
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(pWindow->pGlContext));
        pWindow->pGlContext = nullptr;
    }

    TextureId CreateTexture(int width, int height) override
    {
        GLint maxSize = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
        if (width <= 0 || height <= 0 || width > maxSize || height > maxSize)
            return 0;
        // Errors left by earlier calls are drained here, so that the check after glTexImage2D
        // speaks for this allocation alone.
        while (glGetError() != GL_NO_ERROR) {
        }
        GLuint name = 0;
        glGenTextures(1, &name);
        if (!name)
            return 0;
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);  // only the top level is filled
        // Null pixels reserve the storage and leave its contents undefined until
        // LoadTextureFromMemory fills them.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        bool ok = glGetError() == GL_NO_ERROR;
        // Apply skips the bind when the name in applied is unchanged, so the old binding has to
        // come back, on failure as well.
        glBindTexture(GL_TEXTURE_2D, applied.texture);
        if (!ok) {
            glDeleteTextures(1, &name);
            return 0;
        }
        // The parameters start at -1, which matches no real setting, so the first draw with the
        // texture sends its filters and address modes to GL.
        mTextures[name] = TextureInfo{width, height, TextureParams{}};
        return name;
    }

    bool LoadTextureFromMemory(TextureId texture, const uint8_t* pixels, int bytesPerPixel, int pitch, int width,
                               int height) override
    {
        // A pitch of 16 for 5 pixels of 3 bytes is long enough but is refused, since it is not a
        // whole number of pixels.
        auto it = mTextures.find(texture);
        // GL's row length counts whole pixels.
        if (it == mTextures.end() || !TexelsReadable(pixels, bytesPerPixel, pitch, width, height) ||
            pitch % bytesPerPixel != 0)
            return false;
        ExecuteEarly();  // draws recorded before see the old pixels
        // An image larger than the texture is cropped to its top-left part as stored; a smaller
        // one leaves the remaining texels as they were.
        int w = std::min(width, it->second.width), h = std::min(height, it->second.height);
        glBindTexture(GL_TEXTURE_2D, texture);
        // The default alignment of 4 would make GL expect padding after rows whose length is not a
        // multiple of 4, as happens with 3-byte pixels.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // A pitch of 768 bytes at 3 bytes a pixel gives a row length of 256, even if fewer pixels
        // are copied from each row.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, pitch / bytesPerPixel);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, bytesPerPixel == 4 ? GL_BGRA : GL_BGR, GL_UNSIGNED_BYTE,
                        pixels);
        // Zero makes GL take the row length from the image width again, so later uploads do not
        // inherit this pitch.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        // ExecuteEarly may have changed applied.texture, so it is read here, after that call.
        glBindTexture(GL_TEXTURE_2D, applied.texture);
        ForgetLastFrame();  // the last frame may have shown the old pixels
        return true;
    }

    void ReleaseTexture(TextureId texture) override
    {
        auto it = mTextures.find(texture);
        if (it == mTextures.end())
            return;
        // This must come before the deletion and the erase: replaying the pending draws needs both
        // the GL texture and its entry in mTextures.
        ExecuteEarly();  // draws recorded before still have it
        GLuint name = texture;
        if (pWindow->pGlContext && SDL_GL_GetCurrentContext() == pWindow->pGlContext)  // never into a dead or foreign context
            glDeleteTextures(1, &name);
        mTextures.erase(it);
        // A texture name of 0 in applied also means that GL_TEXTURE_2D is disabled. Apply enables
        // it again only when coming from 0, so both must change together here.
        if (applied.texture == texture) {
            glBindTexture(GL_TEXTURE_2D, 0);
            glDisable(GL_TEXTURE_2D);
            applied.texture = 0;
        }
        // Called after the erase, so that the current state drops a name that HasTexture no longer
        // knows.
        TextureGone(texture);
    }

    // Scales the frame into the window and swaps, unless the window already shows it.
    PresentResult Present() override
    {
        // Comes first because ending the scene may draw and so set the flag that TakeFrameChanged
        // reads below.
        EndOpenScene();
        int winW = 0, winH = 0;
        GetDrawableSize(pWindow, winW, winH);
        if (WindowLost(winW, winH))
            iStaleBarPresents = kSwapBuffers;  // new buffers, or parts of the window lost: all of it again
        // TakeFrameChanged stands on the left so that its flag is cleared even while stale bars
        // force a present. With no new frame, a resize still gives three presents, one for each
        // buffer that may lack black bars. A change taken while the window has no pixels is not
        // lost, since the return to a real size counts as a window loss.
        bool needed = TakeFrameChanged() || iStaleBarPresents > 0;
        if (!needed || winW <= 0 || winH <= 0)
            return PresentResult::Ok;  // an OpenGL context is never lost
        LetterboxRect box = ComputeLetterbox(winW, winH, iFrameWidth, iFrameHeight);
        // The target becomes the source and the window the destination. The bars must be cleared
        // after this, or the black would go elsewhere.
        fbo.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        fbo.BindFramebuffer(GL_READ_FRAMEBUFFER, uFramebuffer);
        if (iStaleBarPresents > 0) {
            ClearBars(winW, winH, box);
            --iStaleBarPresents;
        }
        // The letterbox is measured from the top; GL counts rows from the bottom.
        int y0 = winH - (box.y + box.h);
        // With a window 1000 high, a box at y 10 and 960 high gets y0 = 30. Equal sizes copy pixel
        // for pixel; other sizes are smoothed by linear filtering.
        fbo.BlitFramebuffer(0, 0, iFrameWidth, iFrameHeight, box.x, y0, box.x + box.w, y0 + box.h,
                            GL_COLOR_BUFFER_BIT,
                            (box.w == iFrameWidth && box.h == iFrameHeight) ? GL_NEAREST : GL_LINEAR);
        // The pacer encloses the swap alone, so the two calls must stay directly around it.
        pacer.BeforePresent();
        SDL_GL_SwapWindow(pWindow->pSdlWindow);
        pacer.AfterPresent();
        // Execute binds no framebuffer itself; without this the next frame would be drawn into the
        // window.
        fbo.BindFramebuffer(GL_FRAMEBUFFER, uFramebuffer);
        ++stats.iPresents;
        // The whole window is counted, bars included: 1920 x 1080 adds 2073600.
        stats.iPresentedPixels += static_cast<long long>(winW) * winH;
        return PresentResult::Ok;
    }

    const std::string& Renderer() const { return sRenderer; }

private:
    struct TextureInfo {
        int width;
        int height;
        // What this GL texture holds now, not what the next draw wants; ApplyTextureParams
        // compares the two.
        TextureParams applied;
    };

    // Leaves the new framebuffer bound for drawing. On an incomplete framebuffer Init calls
    // Shutdown, which frees what was made here.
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

    bool HasTexture(TextureId texture) const override { return mTextures.find(texture) != mTextures.end(); }

    void ReadFrame(uint8_t* rgb) override
    {
        fbo.BindFramebuffer(GL_READ_FRAMEBUFFER, uFramebuffer);
        // Rows are packed without padding, as the caller's buffer has exactly three bytes a pixel.
        // GL returns the bottom row first, which is the order ReadFrame promises.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, iFrameWidth, iFrameHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    }

    // The previous frame is not used: the whole frame is replayed in its recorded order, which
    // blending depends on.
    void Execute(const FrameRecord& frame, const FrameRecord*) override
    {
        if (!frame.vertices.empty()) {
            const uint8_t* base = reinterpret_cast<const uint8_t*>(frame.vertices.data());
            if (uVertexBuffer) {
                // One upload for the whole frame.
                fbo.BindBuffer(GL_ARRAY_BUFFER, uVertexBuffer);
                fbo.BufferData(GL_ARRAY_BUFFER,
                               static_cast<GLsizeiptr>(frame.vertices.size() * sizeof(RenderVertex)), base,
                               GL_STREAM_DRAW);
                // With a buffer bound, GL reads the pointers below as offsets into it, so the base
                // becomes null. Without one they point into frame.vertices, which has to stay
                // unchanged until the draws are issued.
                base = nullptr;
            }
            constexpr int stride = sizeof(RenderVertex);
            // A vertex is laid out as three position floats at byte 0, four colour bytes at 12 and
            // two texture coordinates at 16. RenderVertex and these offsets must change together.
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
                // The colour is packed as alpha, red, green, blue from the top byte down:
                // 0xFF204080 gives red 32, green 64, blue 128 and alpha 255, each divided by 255.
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
        // Hands the queued commands to the driver without waiting for them to finish.
        glFlush();
    }

    // Brings GL to the state s, touching only what differs.
    void Apply(const DrawState& s)
    {
        // applied is a cache of GL's state and is trusted without asking GL. A GL call elsewhere
        // that changes one of these settings must restore it or update applied.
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
        // Checked even when the texture is the same, as a draw may change just the filter. It must
        // follow the bind, since glTexParameteri acts on the bound texture.
        if (s.texture)
            ApplyTextureParams(s.texture, s.params);
        // The matrices compared are the ones without the half-pixel shift, as states carry them;
        // the shifted one is built just for loading.
        if (!SameMatrix(a.projection, s.projection)) {
            // A row-vector matrix stored by rows is the column-vector matrix GL expects;
            // the matrix mode stays on the projection.
            appliedProjection = PixelCentreProjection(s.projection);
            glLoadMatrixf(&appliedProjection.m[0][0]);
        }
        a = s;
    }

    void ApplyAlphaCombine(const DrawState& s)
    {
        // Modulate multiplies both alpha sources. Other operations take the first argument
        // unchanged, so alphaArg2 has no effect on them.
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
        // The texture must already be bound: the map gives the record to compare with, while the
        // calls below reach whatever GL has bound.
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

    // Black over the window outside the frame's rectangle.
    static void ClearBars(int winW, int winH, const LetterboxRect& box)
    {
        LetterboxRect bars[4];
        // The loop trusts count to stay within the four entries of bars.
        int count = LetterboxBars(winW, winH, box, bars);
        glEnable(GL_SCISSOR_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        for (int i = 0; i < count; ++i) {
            glScissor(bars[i].x, winH - (bars[i].y + bars[i].h), bars[i].w, bars[i].h);  // GL rows from the bottom
            glClear(GL_COLOR_BUFFER_BIT);
        }
        // Scissoring also limits blits and later clears, so leaving it on would cut the frame down
        // to the last bar. The clear colour needs no reset, because Execute sets it before each
        // colour clear.
        glDisable(GL_SCISSOR_TEST);
    }

    FboApi fbo;
    GLuint uFramebuffer = 0;
    GLuint uTargetTexture = 0;
    // Stays 0 when buffer objects are unavailable, and Execute then draws from client memory.
    GLuint uVertexBuffer = 0;
    DrawState applied;            // what GL holds
    Matrix4 appliedProjection{};  // and its projection as GL takes it: half a pixel shifted
    // Keyed by GL texture name, which is also the TextureId callers hold. Being listed here is
    // what makes an id valid.
    std::map<TextureId, TextureInfo> mTextures;
    // Presents still to be made with the bars cleared; while above 0, Present goes ahead without a
    // new frame.
    int iStaleBarPresents = 0;
    std::string sRenderer;
};

}  // namespace

std::unique_ptr<IRenderDevice> CreateGlRenderDevice(WindowHandle window, int frameWidth, int frameHeight)
{
    if (!window || !window->pSdlWindow || frameWidth <= 0 || frameHeight <= 0)
        return nullptr;
    auto device = std::make_unique<GlRenderDevice>(window, frameWidth, frameHeight);
    // Init has already undone its work on failure, so dropping the device here leaves no GL
    // objects behind.
    if (!device->Init())
        return nullptr;
    return device;
}

std::string GetGlRenderer(const IRenderDevice* device)
{
    auto* gl = dynamic_cast<const GlRenderDevice*>(device);
    // A null device or one of another kind gives an empty string.
    return gl ? gl->Renderer() : std::string();
}

void FinishGlDevice(IRenderDevice* device)
{
    // glFinish blocks until GL has completed the work issued so far; other devices are left alone,
    // as they may have no GL context.
    if (dynamic_cast<GlRenderDevice*>(device))
        glFinish();
}

}  // namespace platform
