// Counts every heap allocation made while the engine runs its block callback: there must be none.
// operator new and the C allocation functions of this binary are replaced by counting versions.
#include "FeatureWorkout.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <malloc.h>
#include <new>

extern "C" void* __libc_malloc (size_t);
extern "C" void* __libc_calloc (size_t, size_t);
extern "C" void* __libc_realloc (void*, size_t);
extern "C" void* __libc_memalign (size_t, size_t);
extern "C" void __libc_free (void*);

namespace
{
thread_local bool counting = false;
thread_local long allocations = 0;

void note()
{
    if (counting)
        ++allocations;
}
} // namespace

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
    if (void* p = malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void* operator new[] (size_t size) { return operator new (size); }
void* operator new (size_t size, std::align_val_t alignment)
{
    if (void* p = memalign ((size_t) alignment, size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void* operator new[] (size_t size, std::align_val_t alignment) { return operator new (size, alignment); }
void operator delete (void* p) noexcept { free (p); }
void operator delete[] (void* p) noexcept { free (p); }
void operator delete (void* p, size_t) noexcept { free (p); }
void operator delete[] (void* p, size_t) noexcept { free (p); }
void operator delete (void* p, std::align_val_t) noexcept { free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { free (p); }
void operator delete (void* p, size_t, std::align_val_t) noexcept { free (p); }
void operator delete[] (void* p, size_t, std::align_val_t) noexcept { free (p); }

namespace tarnavel::test
{
TEST (Allocation, CounterSeesAllocations)
{
    counting = true;
    auto* p = new int (3);
    void* q = std::malloc (10);
    counting = false;
    delete p;
    std::free (q);
    EXPECT_EQ (allocations, 2);
    allocations = 0;
}

TEST (Allocation, BlockCallbackAllocatesNothing)
{
    EngineHarness engine;
    fillPictureTables (*engine, 99);
    setEveryFeatureActive (engine);
    engine->setWindowStart (0, 1000);
    engine->setWindowEnd (0, 30000);
    engine->setWindowStart (1, 200);
    engine->setWindowEnd (1, 900);

    constexpr int blockLength = 512;
    std::vector<float> left (blockLength), right (blockLength);
    long rendered = 0;
    int busiest = 0;
    for (int block = 0; rendered < 5 * 44100; ++block)
    {
        const auto midi = workoutMidi (block, blockLength);
        if (block % 50 == 7)
            engine->moveSoundingPhases (block % 2, 1500.0f);
        allocations = 0;
        counting = true;
        engine->beginBlock();
        for (const auto& m : midi)
            engine->handleMidiMessage (m.position, m.bytes.data(), (int) m.bytes.size());
        engine->renderBlock (left.data(), right.data(), blockLength);
        counting = false;
        ASSERT_EQ (allocations, 0) << "block " << block;
        rendered += blockLength;
        busiest = std::max (busiest, engine->activeVoiceCount());
    }
    EXPECT_EQ (busiest, numVoices);
}
} // namespace tarnavel::test
