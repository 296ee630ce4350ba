/* Stands in for a system library in the current directory: being loaded leaves a mark there. */
#include <fcntl.h>
#include <unistd.h>

__attribute__((constructor)) static void mark(void) {
    int fd = open("planted-library-loaded", O_WRONLY | O_CREAT, 0644);
    if (fd >= 0) close(fd);
}
