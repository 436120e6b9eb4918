// A shared library as a report's query would load one: loaded, it leaves a
// file at the path LVR_EVIL_MARKER names, so a test sees that it ran.
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

__attribute__((constructor)) static void markLoaded()
{
    const char *marker = std::getenv("LVR_EVIL_MARKER");
    if (!marker)
        return;
    int fd = open(marker, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0)
        close(fd);
}

extern "C" __attribute__((visibility("default"))) int sqlite3_extension_init(void *, char **, const void *) { return 0; }
