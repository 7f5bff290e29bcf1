/*
 * Replaces malloc, its relatives and every form of operator new and delete with versions that
 * forward to glibc's internal __libc_* functions, and count each allocating call on the calling
 * thread while counting is on. start() zeroes the count and turns counting on; stop() turns it off
 * and returns the count. The operator new forms go through the replaced malloc or memalign, so
 * each C++ allocation counts once. Frees are never counted.
 */
#include "AllocationCounter.h"

#include <cerrno>
#include <cstdlib>
#include <new>

extern "C" void* __libc_malloc (size_t);
extern "C" void* __libc_calloc (size_t, size_t);
extern "C" void* __libc_realloc (void*, size_t);
extern "C" void* __libc_memalign (size_t, size_t);
extern "C" void __libc_free (void*);

namespace
{
// Thread-local, so allocations made by other threads never enter this thread's count.
thread_local bool counting = false;
thread_local long allocations = 0;

void note() noexcept
{
    if (counting)
        ++allocations;
}
} // namespace

namespace allocationcounter
{
void start() noexcept
{
    allocations = 0;
    counting = true;
}

long stop() noexcept
{
    counting = false;
    return allocations;
}
} // namespace allocationcounter

extern "C"
{
    void* malloc (size_t size)
    {
        note();
        return __libc_malloc (size);
    }
    void* calloc (size_t count, size_t size)
    {
        note();
        return __libc_calloc (count, size);
    }
    void* realloc (void* p, size_t size)
    {
        // Every call counts, including one that only shrinks or moves a block.
        note();
        return __libc_realloc (p, size);
    }
    void* memalign (size_t alignment, size_t size)
    {
        note();
        return __libc_memalign (alignment, size);
    }
    void* aligned_alloc (size_t alignment, size_t size)
    {
        note();
        // glibc's memalign also serves aligned_alloc, so both share one counting path.
        return __libc_memalign (alignment, size);
    }
    int posix_memalign (void** result, size_t alignment, size_t size)
    {
        note();
        *result = __libc_memalign (alignment, size);
        return *result != nullptr ? 0 : ENOMEM;
    }
    void free (void* p) { __libc_free (p); }
}

void* operator new (size_t size)
{
    // A zero-byte request becomes one byte, so each call still returns its own non-null pointer.
    if (void* p = malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void* operator new[] (size_t size) { return operator new (size); }
// The nothrow forms return null on failure instead of throwing.
void* operator new (size_t size, const std::nothrow_t&) noexcept { return malloc (size == 0 ? 1 : size); }
void* operator new[] (size_t size, const std::nothrow_t&) noexcept { return malloc (size == 0 ? 1 : size); }
void* operator new (size_t size, std::align_val_t alignment)
{
    if (void* p = memalign ((size_t) alignment, size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void* operator new[] (size_t size, std::align_val_t alignment) { return operator new (size, alignment); }
// Plain, sized and aligned deletes all go to free, ignoring any size or alignment arguments.
void operator delete (void* p) noexcept { free (p); }
void operator delete[] (void* p) noexcept { free (p); }
void operator delete (void* p, size_t) noexcept { free (p); }
void operator delete[] (void* p, size_t) noexcept { free (p); }
void operator delete (void* p, std::align_val_t) noexcept { free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { free (p); }
void operator delete (void* p, size_t, std::align_val_t) noexcept { free (p); }
void operator delete[] (void* p, size_t, std::align_val_t) noexcept { free (p); }
