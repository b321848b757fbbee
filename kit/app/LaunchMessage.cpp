// LaunchMessage: the descriptor is someone else's bytes; they are parsed like any other.
#include "kit/app/LaunchMessage.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "kit/app/Message.h"
#include "kit/app/MessageFlatten.h"
#include "kit/storage/FileDescriptor.h"

namespace kit {

namespace {

constexpr size_t kMaxLaunchMessage = 1 << 20;

}  // namespace

bool TakeLaunchMessage(BMessage* message)
{
	const char* value = getenv(kLaunchMessageVariable);
	if (value == nullptr)
		return false;
	char* end = nullptr;
	long number = strtol(value, &end, 10);
	unsetenv(kLaunchMessageVariable);
	if (end == value || *end != '\0' || number < 3 || number > 1024)
		return false;
	FileDescriptor fd{int(number)};
	struct stat st;
	// Only a regular file (the memory file) is read; a stray descriptor of another kind
	// (a terminal, a socket) is left alone.
	if (fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) {
		(void)fd.Release();
		return false;
	}
	std::vector<char> bytes(kMaxLaunchMessage);
	ssize_t got = pread(fd.Get(), bytes.data(), bytes.size(), 0);
	return got > 0 && UnflattenMessage(bytes.data(), size_t(got), message) == B_OK;
}

}  // namespace kit
