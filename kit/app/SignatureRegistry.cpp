// SignatureRegistry: one small file per signature; the name encoding is injective, so no two
// signatures share a file and none can name a path outside the folder.
#include "kit/app/SignatureRegistry.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kit/storage/FileDescriptor.h"
#include "kit/storage/FindDirectory.h"
#include "kit/storage/Path.h"
#include "kit/storage/ReplaceFile.h"

namespace kit {

namespace {

status_t RegistryFile(const char* signature, bool createFolder, std::string* path)
{
	if (signature == nullptr || signature[0] == '\0')
		return B_BAD_VALUE;
	BPath data;
	status_t status = find_directory(B_USER_DATA_DIRECTORY, &data, createFolder);
	if (status != B_OK)
		return status;
	std::string folder = std::string(data.Path()) + "/kez/applications";
	if (createFolder) {
		std::string parent = std::string(data.Path()) + "/kez";
		if ((mkdir(parent.c_str(), 0700) != 0 && errno != EEXIST)
			|| (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST))
			return status_from_errno(errno);
	}
	std::string name;
	for (const char* c = signature; *c != '\0'; c++) {
		unsigned char byte = static_cast<unsigned char>(tolower(static_cast<unsigned char>(*c)));
		if (isalnum(byte) || byte == '.' || byte == '-' || byte == '+') {
			name += char(byte);
		} else {
			char escaped[4];
			snprintf(escaped, sizeof(escaped), "%%%02x", byte);
			name += escaped;
		}
	}
	*path = folder + "/" + name;
	return B_OK;
}

std::string ReadSmallFile(const std::string& path)
{
	FileDescriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
	if (!fd)
		return {};
	char buffer[PATH_MAX + 1];
	ssize_t got = read(fd.Get(), buffer, sizeof(buffer));
	if (got <= 0 || got > PATH_MAX)
		return {};
	return std::string(buffer, size_t(got));
}

}  // namespace

status_t RecordSignature(const char* signature, const std::string& executable)
{
	std::string path;
	status_t status = RegistryFile(signature, true, &path);
	if (status != B_OK)
		return status;
	if (ReadSmallFile(path) == executable)
		return B_OK;
	return ReplaceFile(path, executable.data(), executable.size(), 0600);
}

status_t FindSignatureExecutable(const char* signature, std::string* executable)
{
	std::string path;
	if (RegistryFile(signature, false, &path) != B_OK)
		return B_LAUNCH_FAILED_APP_NOT_FOUND;
	std::string recorded = ReadSmallFile(path);
	struct stat st;
	// The file is the user's own, but it names what we execute: only an absolute path to
	// a regular, executable file is taken.
	if (recorded.empty() || recorded[0] != '/' || recorded.find('\0') != std::string::npos
		|| stat(recorded.c_str(), &st) != 0 || !S_ISREG(st.st_mode)
		|| access(recorded.c_str(), X_OK) != 0)
		return B_LAUNCH_FAILED_APP_NOT_FOUND;
	*executable = recorded;
	return B_OK;
}

}  // namespace kit
