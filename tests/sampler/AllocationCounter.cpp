// A counting replacement of the global operator new for core_tests. Counting is off except
// inside a CountAllocations scope, so the rest of the binary pays one relaxed load.
#include "tests/sampler/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> gCounting{false};
std::atomic<size_t> gAllocations{0};

void* Allocate(size_t size)
{
	if (gCounting.load(std::memory_order_relaxed))
		gAllocations.fetch_add(1, std::memory_order_relaxed);
	void* memory = malloc(size == 0 ? 1 : size);
	if (memory == nullptr)
		throw std::bad_alloc();
	return memory;
}

// The nothrow forms must come from here too: their memory is freed by the deletes below
// (bitmaps allocate their pixels this way).
void* AllocateOrNull(size_t size) noexcept
{
	if (gCounting.load(std::memory_order_relaxed))
		gAllocations.fetch_add(1, std::memory_order_relaxed);
	return malloc(size == 0 ? 1 : size);
}

}  // namespace

void* operator new(size_t size) { return Allocate(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { free(memory); }
void* operator new[](size_t size) { return Allocate(size); }
void operator delete(void* memory) noexcept { free(memory); }
void operator delete[](void* memory) noexcept { free(memory); }
void operator delete(void* memory, size_t) noexcept { free(memory); }
void operator delete[](void* memory, size_t) noexcept { free(memory); }

namespace test {

CountAllocations::CountAllocations()
{
	gAllocations = 0;
	gCounting = true;
}

CountAllocations::~CountAllocations()
{
	gCounting = false;
}

size_t CountAllocations::Count() const
{
	return gAllocations.load();
}

}  // namespace test
