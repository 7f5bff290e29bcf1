#pragma once

// Counts the heap allocations one thread makes. A program that links AllocationCounter.cpp replaces malloc, its
// relatives and operator new with counting versions, which modules it loads use as well. Plain builds only:
// the sanitizers bring allocators of their own.
namespace allocationcounter
{
// Starts counting on the calling thread, from zero.
void start() noexcept;
// Stops counting on the calling thread and gives the count.
long stop() noexcept;
} // namespace allocationcounter
