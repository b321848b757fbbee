// Entry point shared by the test executables. Every test process gets its own runtime and
// data folders: applications constructed by tests register with the roster and record their
// signature there, and must never meet (or be found by) the user's real session.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
	::testing::InitGoogleTest(&argc, argv);
	const char* base = getenv("TMPDIR");
	std::string pattern = std::string(base != nullptr && base[0] == '/' ? base : "/tmp")
		+ "/kez-session-XXXXXX";
	std::string session;
	if (mkdtemp(pattern.data()) != nullptr) {
		session = pattern;
		std::string runtime = session + "/run";
		std::string data = session + "/data";
		mkdir(runtime.c_str(), 0700);
		mkdir(data.c_str(), 0700);
		setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
		setenv("XDG_DATA_HOME", data.c_str(), 1);
	}
	int result = RUN_ALL_TESTS();
	std::error_code ignored;
	if (!session.empty())
		std::filesystem::remove_all(session, ignored);
	return result;
}
