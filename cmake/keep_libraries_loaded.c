/* Linked into every program of a sanitizer build. Libraries a program loads while it
 * runs (the GL driver, which the window system loads and unloads with its display,
 * among them) stay mapped until it exits: a block a library still held when it was
 * unloaded would otherwise be reported by LeakSanitizer with no module to name, so no
 * suppression of driver leaks could match it, while with the library in place the leak
 * report names it (or the block is still reached from its data and is no leak). */
int dlclose(void* handle);

int dlclose(void* handle)
{
    (void)handle;
    return 0;
}
