// AllocationCounter: counts the global operator new calls of this test binary while a
// scope is active, from any thread (the replacement operator new lives in the .cpp).
#pragma once

#include <atomic>
#include <cstddef>

namespace test {

class CountAllocations {
public:
	CountAllocations();
	~CountAllocations();
	size_t Count() const;
};

}  // namespace test
