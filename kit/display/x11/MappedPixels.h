// MappedPixels: a window's pixel copy in pages of its own, so that dropping it gives the memory
// back to the system at once; a freed heap block in the middle of the heap stays resident.
#pragma once

#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <new>

#include "kit/support/SupportDefs.h"

namespace kit {

class MappedPixels {
public:
	MappedPixels() = default;
	~MappedPixels() { Clear(); }
	MappedPixels(const MappedPixels&) = delete;
	MappedPixels& operator=(const MappedPixels&) = delete;
	MappedPixels(MappedPixels&& other) noexcept
		: fPixels(other.fPixels), fCount(other.fCount)
	{
		other.fPixels = nullptr;
		other.fCount = 0;
	}
	MappedPixels& operator=(MappedPixels&& other) noexcept
	{
		std::swap(fPixels, other.fPixels);
		std::swap(fCount, other.fCount);
		return *this;
	}

	// `count` pixels of `value`; throws std::bad_alloc as a vector would.
	void Assign(size_t count, uint32 value)
	{
		Clear();
		if (count == 0)
			return;
		void* pages = mmap(nullptr, count * sizeof(uint32), PROT_READ | PROT_WRITE,
			MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
		if (pages == MAP_FAILED)
			throw std::bad_alloc();
		fPixels = static_cast<uint32*>(pages);
		fCount = count;
		if (value != 0)
			std::fill_n(fPixels, count, value);
	}

	void Clear()
	{
		if (fPixels != nullptr)
			munmap(fPixels, fCount * sizeof(uint32));
		fPixels = nullptr;
		fCount = 0;
	}

	bool empty() const { return fCount == 0; }
	size_t size() const { return fCount; }
	uint32* data() { return fPixels; }
	const uint32* data() const { return fPixels; }
	uint32& operator[](size_t at) { return fPixels[at]; }

private:
	uint32* fPixels = nullptr;
	size_t fCount = 0;
};

}  // namespace kit
