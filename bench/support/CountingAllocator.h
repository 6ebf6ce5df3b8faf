// A benchmark linked with CountingAllocator.cpp counts every heap allocation of its process
// (the global operator new in all its forms); a frame's share is the count's rise over it.
#pragma once
#include <cstdint>

uint64_t heapAllocations();
