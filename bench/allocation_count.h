#pragma once
// Counts the heap allocations of a benchmark program, for the no-allocation checks of
// steady frames: include it in the program's one source file (it replaces operator new and
// delete), read gAllocations before and after the frames. The replaced operators pair
// malloc with free, which GCC cannot see through.
#include <cstddef>
#include <cstdlib>
#include <new>

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
size_t gAllocations = 0;
}
void* operator new(size_t n) {
  ++gAllocations;
  if (void* p = std::malloc(n != 0 ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
