// Path string helpers for the storage classes (see PathUtils.h).
#include "kit/storage/PathUtils.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <unistd.h>
#include <vector>

#include "kit/storage/StorageDefs.h"

namespace kit {

std::string CleanAbsolute(std::string_view path)
{
	std::vector<std::string_view> parts;
	size_t start = 0;
	while (start <= path.size()) {
		size_t end = path.find('/', start);
		if (end == std::string_view::npos)
			end = path.size();
		std::string_view part = path.substr(start, end - start);
		if (part == "..") {
			if (!parts.empty())
				parts.pop_back();
		} else if (!part.empty() && part != ".") {
			parts.push_back(part);
		}
		start = end + 1;
	}
	if (parts.empty())
		return "/";
	std::string result;
	for (std::string_view part : parts) {
		result += '/';
		result += part;
	}
	return result;
}

status_t MakeCleanAbsolute(std::string_view path, std::string* out)
{
	if (path.empty())
		return B_BAD_VALUE;
	if (path.front() == '/') {
		*out = CleanAbsolute(path);
		return B_OK;
	}
	char cwd[PATH_MAX];
	if (getcwd(cwd, sizeof(cwd)) == nullptr)
		return status_from_errno(errno);
	*out = JoinPath(cwd, path);
	return B_OK;
}

std::string JoinPath(std::string_view directory, std::string_view leaf)
{
	std::string joined(directory);
	joined += '/';
	joined += leaf;
	return CleanAbsolute(joined);
}

std::string_view LeafOf(std::string_view cleanPath)
{
	size_t slash = cleanPath.rfind('/');
	return slash == std::string_view::npos ? cleanPath : cleanPath.substr(slash + 1);
}

std::string_view DirectoryOf(std::string_view cleanPath)
{
	if (cleanPath == "/")
		return {};
	size_t slash = cleanPath.rfind('/');
	if (slash == std::string_view::npos)
		return {};
	return slash == 0 ? std::string_view("/") : cleanPath.substr(0, slash);
}

status_t RealPath(const std::string& path, std::string* out)
{
	std::unique_ptr<char, decltype(&free)> resolved(realpath(path.c_str(), nullptr), &free);
	if (!resolved)
		return status_from_errno(errno);
	*out = resolved.get();
	return B_OK;
}

status_t CheckLengths(std::string_view cleanPath)
{
	if (cleanPath.size() >= size_t(B_PATH_NAME_LENGTH))
		return B_NAME_TOO_LONG;
	size_t start = 0;
	while (start < cleanPath.size()) {
		size_t end = cleanPath.find('/', start);
		if (end == std::string_view::npos)
			end = cleanPath.size();
		if (end - start >= size_t(B_FILE_NAME_LENGTH))
			return B_NAME_TOO_LONG;
		start = end + 1;
	}
	return B_OK;
}

}   // namespace kit
