// Small file helpers for the storage tests, written with plain POSIX calls so that they do
// not depend on the classes under test.
#pragma once

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace storage_test {

inline bool WriteFileContent(const std::string& path, const std::string& content)
{
	int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
	if (fd < 0)
		return false;
	bool ok = write(fd, content.data(), content.size()) == ssize_t(content.size());
	return close(fd) == 0 && ok;
}

// The file's bytes, or "<missing>" when it cannot be opened.
inline std::string FileContent(const std::string& path)
{
	int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
	if (fd < 0)
		return "<missing>";
	std::string content;
	char buffer[4096];
	ssize_t n;
	while ((n = read(fd, buffer, sizeof(buffer))) > 0)
		content.append(buffer, size_t(n));
	close(fd);
	return content;
}

inline bool PathExists(const std::string& path)
{
	struct stat st;
	return lstat(path.c_str(), &st) == 0;
}

}   // namespace storage_test
