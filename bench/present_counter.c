/* Preloaded into a program measured by menu_cpu.sh: counts its presents (SDL 2 swaps,
 * renderer presents and window-surface updates, SDL 1.2 flips and rectangle updates,
 * GLX swaps) into a small shared file named by PRESENT_COUNTER_FILE, with the
 * wall-clock time of the first one. Built and used by the script only.
 *
 * It counts frames, not calls. A swap or a flip is one frame. Rectangle updates come in
 * bursts: a program may update a frame's rectangles in several calls with a little
 * drawing between them (frozen-bubble's menus: up to 2 ms), while between two frames
 * lie the drawing of the next one and the wait for its time. So a rectangle update
 * that starts within kBurstGapNs of the end of the previous counted call belongs to
 * that call's frame, and an update of no rectangles is no frame. Frames closer than
 * that, from the end of one update to the start of the next, are under-counted: at 150
 * frames a second, rectangle updates that take more than 3.7 ms each. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

static const int64_t kBurstGapNs = 3000000;

enum Kind { kNone, kFrame, kRects };

/* This layout is also the file's: the count in bytes 0 to 7, the time in bytes 8 to 15, in the
   machine's byte order. Whoever reads the file must use the same layout. */
struct Counter {
    volatile int64_t presents;
    volatile int64_t firstPresentNs; /* CLOCK_REALTIME */
};

/* Stays null when there is nothing to count into; the wrappers then still forward their calls. */
static struct Counter* counter;

/* Runs when the library is loaded, before main. The file must already exist and hold at least 16
   bytes, since neither open nor mmap creates or extends it here. */
__attribute__((constructor)) static void Open(void)
{
    const char* path = getenv("PRESENT_COUNTER_FILE");
    if (!path)
        return;
    int fd = open(path, O_RDWR);
    if (fd < 0)
        return;
    void* map = mmap(NULL, sizeof *counter, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    /* The mapping stays valid after its descriptor is closed. */
    close(fd);
    if (map != MAP_FAILED)
        counter = map;
}

static int64_t Now(clockid_t clock)
{
    struct timespec ts;
    clock_gettime(clock, &ts);
    return (int64_t)ts.tv_sec * 1000000000 + ts.tv_nsec;
}

/* CLOCK_MONOTONIC time the last counted call returned; 0 before the first. */
static int64_t lastUpdateEndNs;

static void Begin(enum Kind kind)
{
    if (!counter)
        return;
    int64_t last = __atomic_load_n(&lastUpdateEndNs, __ATOMIC_RELAXED);
    if (kind == kRects && last != 0 && Now(CLOCK_MONOTONIC) - last < kBurstGapNs)
        return;
    if (counter->presents == 0)
        counter->firstPresentNs = Now(CLOCK_REALTIME);
    __atomic_add_fetch(&counter->presents, 1, __ATOMIC_RELAXED);
}

static void End(void)
{
    __atomic_store_n(&lastUpdateEndNs, Now(CLOCK_MONOTONIC), __ATOMIC_RELAXED);
}

/* Names of the loaded objects, collected first: the loader's lock is held while
 * dl_iterate_phdr calls back, so they are opened after it returns. */
struct Objects {
    const char* names[1024];
    int count;
};

static int Collect(struct dl_phdr_info* info, size_t size, void* data)
{
    (void)size;
    struct Objects* objects = data;
    if (info->dlpi_name && info->dlpi_name[0] && objects->count < 1024)
        objects->names[objects->count++] = info->dlpi_name;
    return 0;
}

/* The real function: the next definition after this library in the global scope, or,
 * where the program loaded its library in a private scope (RTLD_LOCAL, as Perl and
 * Python modules do), the definition found from any loaded object that reaches it. */
static void* Real(const char* name, void* self)
{
    void* found = dlsym(RTLD_NEXT, name);
    if (found)
        return found;
    static struct Objects objects;
    objects.count = 0;
    dl_iterate_phdr(Collect, &objects);
    for (int i = 0; i < objects.count && !found; ++i) {
        void* handle = dlopen(objects.names[i], RTLD_LAZY | RTLD_NOLOAD);
        if (!handle)
            continue;
        void* symbol = dlsym(handle, name);
        if (symbol && symbol != self)
            found = symbol;
        dlclose(handle);
    }
    return found;
}

/* A flip that calls another counted function inside the library counts once. */
static __thread int depth;

/* Defines NAME forwarding to the real one and counting it as a present of KIND. */
#define FORWARD(ret, name, params, args, kind)                         \
    ret name params                                                      \
    {                                                                    \
        static ret(*next) params;                                        \
        if (!next)                                                       \
            *(void**)&next = Real(#name, (void*)name);                   \
        int outer = depth == 0 && (kind) != kNone;                       \
        if (outer)                                                       \
            Begin(kind);                                                 \
        ++depth;                                                         \
        ret result = next ? next args : (ret)0;                          \
        --depth;                                                         \
        if (outer)                                                       \
            End();                                                       \
        return result;                                                   \
    }
#define FORWARD_VOID(name, params, args, kind)                         \
    void name params                                                     \
    {                                                                    \
        static void(*next) params;                                       \
        if (!next)                                                       \
            *(void**)&next = Real(#name, (void*)name);                   \
        int outer = depth == 0 && (kind) != kNone;                       \
        if (outer)                                                       \
            Begin(kind);                                                 \
        ++depth;                                                         \
        if (next)                                                        \
            next args;                                                   \
        --depth;                                                         \
        if (outer)                                                       \
            End();                                                       \
    }

FORWARD_VOID(SDL_GL_SwapWindow, (void* window), (window), kFrame)
FORWARD_VOID(SDL_RenderPresent, (void* renderer), (renderer), kFrame)
FORWARD(int, SDL_UpdateWindowSurface, (void* window), (window), kFrame)
FORWARD(int, SDL_UpdateWindowSurfaceRects, (void* window, const void* rects, int n), (window, rects, n),
    n > 0 ? kRects : kNone)
FORWARD(int, SDL_Flip, (void* screen), (screen), kFrame)
FORWARD_VOID(SDL_GL_SwapBuffers, (void), (), kFrame)
FORWARD_VOID(glXSwapBuffers, (void* display, unsigned long drawable), (display, drawable), kFrame)
FORWARD_VOID(SDL_UpdateRects, (void* screen, int n, void* rects), (screen, n, rects), n > 0 ? kRects : kNone)
/* A zero width and height update the whole screen. */
FORWARD_VOID(SDL_UpdateRect, (void* screen, int x, int y, unsigned w, unsigned h), (screen, x, y, w, h), kRects)
