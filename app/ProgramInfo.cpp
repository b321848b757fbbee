// The texts of ProgramInfo.h that the compiler fills in.
#include "app/ProgramInfo.h"

#include <string>

namespace {

#if defined(__x86_64__) || defined(__i386__)
constexpr const char* kArchitecture = "x86";
#elif defined(__aarch64__)
constexpr const char* kArchitecture = "arm64";
#elif defined(__arm__)
constexpr const char* kArchitecture = "arm";
#elif defined(__riscv)
constexpr const char* kArchitecture = "riscv";
#else
constexpr const char* kArchitecture = "";
#endif

}  // namespace

const char* VersionLine()
{
	static const std::string line = std::string("Version ") + kKezVersion
		+ (kArchitecture[0] != '\0' ? " " : "") + kArchitecture;
	return line.c_str();
}

const char* BuildLine()
{
	return "Built for Linux on " KEZ_BUILD_DATE;
}
