// make-defaults FILE: writes the built-in defaults as one flattened message, the form of a
// settings file. Run by the build; the file goes beside Kez and into its resources. It is
// written under a temporary name and renamed, so an interrupted build leaves no half file.
#include <cstdio>
#include <string>
#include <vector>

#include "app/defaults/BuiltInDefaults.h"
#include "kit/app/Message.h"

int main(int argc, char** argv)
{
	if (argc != 2) {
		std::fprintf(stderr, "usage: make-defaults FILE\n");
		return 2;
	}
	BMessage defaults;
	BuildDefaults(&defaults);
	std::vector<char> bytes(size_t(defaults.FlattenedSize()));
	if (defaults.Flatten(bytes.data(), ssize_t(bytes.size())) != B_OK) {
		std::fprintf(stderr, "make-defaults: cannot flatten the defaults\n");
		return 1;
	}
	std::string temporary = std::string(argv[1]) + ".tmp";
	std::FILE* file = std::fopen(temporary.c_str(), "wb");
	bool written = file != nullptr
		&& std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
	if (file != nullptr && std::fclose(file) != 0)
		written = false;
	if (!written || std::rename(temporary.c_str(), argv[1]) != 0) {
		std::perror(argv[1]);
		std::remove(temporary.c_str());
		return 1;
	}
	return 0;
}
