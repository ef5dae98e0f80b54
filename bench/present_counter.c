/* Preloaded into a program measured by menu_cpu.sh: counts its presents (SDL 2 and
 * SDL 1.2 flips, GLX swaps) into a small shared file named by PRESENT_COUNTER_FILE,
 * with the wall-clock time of the first one. Built and used by the script only. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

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

static void Count(void)
{
    if (!counter)
        return;
    /* The zero comes from the file, so a file that already holds a count keeps its old time and
       counts on. */
    if (counter->presents == 0) {
        struct timespec ts;
        clock_gettime(CLOCK_REALTIME, &ts);
        /* The cast comes before the multiplication to keep it in 64 bits: 5 s and 20 ns give
           5000000020. */
        counter->firstPresentNs = (int64_t)ts.tv_sec * 1000000000 + ts.tv_nsec;
    }
    /* Atomic, so presents from several threads are not lost; relaxed is enough for a plain total. */
    __atomic_add_fetch(&counter->presents, 1, __ATOMIC_RELAXED);
}

/* A flip that calls another counted function inside the library counts once. */
static __thread int depth;

/* Defines a function under the library's own name, which the preload puts ahead of the real one.
   RTLD_NEXT finds the real one on the first call and next keeps it. depth is raised around the
   call, so a wrapper reached from inside sees 1 and skips Count. If no real function is found, the
   result is 0. */
#define FORWARD(ret, name, params, args)                                 \
    ret name params                                                      \
    {                                                                    \
        static ret(*next) params;                                        \
        if (!next)                                                       \
            *(void**)&next = dlsym(RTLD_NEXT, #name);                    \
        if (depth == 0)                                                  \
            Count();                                                     \
        ++depth;                                                         \
        ret result = next ? next args : (ret)0;                          \
        --depth;                                                         \
        return result;                                                   \
    }
/* The same for functions without a result, since a void result can't be stored while depth is
   lowered. */
#define FORWARD_VOID(name, params, args)                                 \
    void name params                                                     \
    {                                                                    \
        static void(*next) params;                                       \
        if (!next)                                                       \
            *(void**)&next = dlsym(RTLD_NEXT, #name);                    \
        if (depth == 0)                                                  \
            Count();                                                     \
        ++depth;                                                         \
        if (next)                                                        \
            next args;                                                   \
        --depth;                                                         \
    }

/* Pointers are passed as void*, so no SDL or X11 header is needed, but the number, order and width
   of the parameters must match the real functions. */
FORWARD_VOID(SDL_GL_SwapWindow, (void* window), (window))
FORWARD_VOID(SDL_RenderPresent, (void* renderer), (renderer))
FORWARD(int, SDL_UpdateWindowSurface, (void* window), (window))
FORWARD(int, SDL_Flip, (void* screen), (screen))
FORWARD_VOID(SDL_UpdateRects, (void* screen, int n, void* rects), (screen, n, rects))
FORWARD_VOID(SDL_UpdateRect, (void* screen, int x, int y, unsigned w, unsigned h), (screen, x, y, w, h))
FORWARD_VOID(SDL_GL_SwapBuffers, (void), ())
FORWARD_VOID(glXSwapBuffers, (void* display, unsigned long drawable), (display, drawable))
