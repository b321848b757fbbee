// Fuzz target: the resource table parser, fed arbitrary bytes as if from a damaged executable.
// Every resource it accepts is read in full, so a bound it failed to check shows up here.
#include <cstddef>
#include <cstdint>

#include "kit/storage/Resources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	BResources resources(data, size);
	volatile uint8_t sink = 0;
	for (int32 i = 0; i < resources.CountResources(); i++) {
		type_code type;
		int32 id;
		const char* name;
		size_t length;
		if (!resources.GetResourceInfo(i, &type, &id, &name, &length))
			__builtin_trap();
		size_t byName = 0;
		const auto* bytes
			= static_cast<const uint8_t*>(resources.LoadResource(type, name, &byName));
		if (bytes == nullptr || !resources.HasResource(type, id))
			__builtin_trap();
		for (size_t j = 0; j < byName; j++)
			sink = sink + bytes[j];
		for (const char* p = name; *p != '\0'; p++)
			sink = sink + uint8_t(*p);
	}
	return 0;
}
