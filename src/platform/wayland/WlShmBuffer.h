#pragma once
// A wl_buffer in anonymous shared memory (memfd), mapped into this process, freed
// with the object.

#include <cstddef>
#include <cstdint>

struct wl_shm;
struct wl_buffer;

class TWlShmBuffer {
public:
    TWlShmBuffer() = default;
    ~TWlShmBuffer();
    TWlShmBuffer(const TWlShmBuffer&) = delete;
    TWlShmBuffer& operator=(const TWlShmBuffer&) = delete;

    // Makes (or keeps, when it already matches) a buffer of that shape; false when
    // the memory cannot be had.
    bool Ensure(wl_shm* shm, int width, int height, int stride, std::uint32_t format);
    void Reset();

    wl_buffer* Buffer() const { return FBuffer; }
    const void* Data() const { return FData; }

private:
    wl_buffer* FBuffer = nullptr;
    void* FData = nullptr;
    std::size_t FSize = 0;
    int FWidth = 0, FHeight = 0, FStride = 0;
    std::uint32_t FFormat = 0;
};
