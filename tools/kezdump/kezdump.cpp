// kezdump FILE...: prints flattened message files (the settings files, the built-in defaults,
// a saved drag) as indented trees, one line per item, in the form BMessage::PrintToStream
// uses. A file may hold several messages one after the other; each is printed.
//
// Exit status 0 when every file was read whole; 1 when a file is missing, foreign or damaged,
// with one line on standard error naming the file and what is wrong; 2 for a usage error.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "kit/app/CommandLine.h"
#include "kit/app/Message.h"
#include "kit/app/MessageFlatten.h"
#include "kit/app/MessagePrint.h"

namespace {

// No file that kezdump can print is larger than a few messages of the largest size.
constexpr size_t kMaxFileSize = size_t(4) * size_t(B_MESSAGE_MAX_FLAT_SIZE);

class File {
public:
	explicit File(const char* path) : fFile(std::fopen(path, "rb")) {}
	~File()
	{
		if (fFile != nullptr)
			std::fclose(fFile);
	}
	File(const File&) = delete;
	File& operator=(const File&) = delete;

	std::FILE* Get() const { return fFile; }

private:
	std::FILE* fFile;
};

// Reads the whole file into `bytes`; false with a reason in `error`.
bool ReadFile(const char* path, std::vector<char>* bytes, std::string* error)
{
	File file(path);
	if (file.Get() == nullptr) {
		*error = std::string("cannot open (") + std::strerror(errno) + ")";
		return false;
	}
	char buffer[65536];
	size_t n;
	while ((n = std::fread(buffer, 1, sizeof(buffer), file.Get())) > 0) {
		if (bytes->size() + n > kMaxFileSize) {
			*error = "too large to be a message file";
			return false;
		}
		bytes->insert(bytes->end(), buffer, buffer + n);
	}
	if (std::ferror(file.Get())) {
		*error = std::string("cannot read (") + std::strerror(errno) + ")";
		return false;
	}
	return true;
}

bool Dump(const char* path)
{
	std::vector<char> bytes;
	std::string error;
	if (!ReadFile(path, &bytes, &error)) {
		std::fprintf(stderr, "kezdump: %s: %s\n", path, error.c_str());
		return false;
	}
	if (bytes.empty()) {
		std::fprintf(stderr, "kezdump: %s: empty file\n", path);
		return false;
	}
	size_t offset = 0;
	while (offset < bytes.size()) {
		BMessage message;
		size_t used = 0;
		if (kit::UnflattenMessage(bytes.data() + offset, bytes.size() - offset, &message, &used,
				&error) != B_OK) {
			if (offset == 0)
				std::fprintf(stderr, "kezdump: %s: %s\n", path, error.c_str());
			else
				std::fprintf(stderr, "kezdump: %s: at byte %zu: %s\n", path, offset, error.c_str());
			return false;
		}
		std::string text;
		kit::FormatMessage(message, &text);
		std::fputs(text.c_str(), stdout);
		offset += used;
	}
	return true;
}

const kit::ProgramInfo kProgram{"kezdump", "FILE...",
	"Prints Kez's settings files (or any flattened message) as indented trees.",
	"Exit status 0 when every file was read whole, 1 when one is missing, foreign or damaged.",
	kKezVersion, 1, -1};

}  // namespace

int main(int argc, char** argv)
{
	std::vector<std::string> files;
	if (std::optional<int> status = kit::HandleCommandLine(argc, argv, kProgram, &files))
		return *status;
	bool ok = true;
	for (const std::string& file : files) {
		if (files.size() > 1)
			std::printf("%s:\n", file.c_str());
		ok = Dump(file.c_str()) && ok;
	}
	return ok ? 0 : 1;
}
