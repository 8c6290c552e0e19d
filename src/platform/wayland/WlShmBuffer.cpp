/*
 * Holds one shared-memory wl_buffer that is kept between grabs. Ensure reuses it when width,
 * height, stride and format match; otherwise it frees it and builds a new one from a memfd, which
 * is mapped here and shared with the compositor through a pool.
 */
#include "platform/wayland/WlShmBuffer.h"

#include <wayland-client.h>

#include <sys/mman.h>
#include <unistd.h>

TWlShmBuffer::~TWlShmBuffer() {
    Reset();
}

void TWlShmBuffer::Reset() {
    if (FBuffer) wl_buffer_destroy(FBuffer);
    if (FData) munmap(FData, FSize);
    FBuffer = nullptr;
    FData = nullptr;
    FSize = 0;
    FWidth = FHeight = FStride = 0;
}

bool TWlShmBuffer::Ensure(wl_shm* shm, int width, int height, int stride, std::uint32_t format) {
    if (FBuffer && width == FWidth && height == FHeight && stride == FStride && format == FFormat)
        return true;
    Reset();
    // The stride must hold four bytes per pixel; for example, a width of 1920 needs a stride of at
    // least 7680.
    if (width <= 0 || height <= 0 || stride < width * 4) return false;
    const std::size_t size = std::size_t(stride) * std::size_t(height);
    const int fd = memfd_create("kapto-screencopy", MFD_CLOEXEC);
    if (fd < 0) return false;
    if (ftruncate(fd, off_t(size)) != 0) {
        close(fd);
        return false;
    }
    void* data = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (data == MAP_FAILED) {
        close(fd);
        return false;
    }
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, int32_t(size));
    wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride, format);
    // The pool and the descriptor can go once the buffer exists. The mapping stays until Reset.
    wl_shm_pool_destroy(pool);
    close(fd);
    FData = data;
    FSize = size;
    FBuffer = buffer;
    FWidth = width;
    FHeight = height;
    FStride = stride;
    FFormat = format;
    // Even when the buffer is null, the mapping is stored, so the next Reset frees it.
    return FBuffer != nullptr;
}
