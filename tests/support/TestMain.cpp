// Entry point shared by the test executables. Every test process gets its own home, runtime,
// settings, data, cache and state folders: applications constructed by tests register with
// the roster and record their signature there, and must never meet (or be found by) the
// user's real session nor write into the user's folders.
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
		const char* folders[][2] = {
			{"HOME", "/home"},
			{"XDG_RUNTIME_DIR", "/run"},
			{"XDG_CONFIG_HOME", "/config"},
			{"XDG_DATA_HOME", "/data"},
			{"XDG_CACHE_HOME", "/cache"},
			{"XDG_STATE_HOME", "/state"},
		};
		for (const auto& [variable, name] : folders) {
			std::string folder = session + name;
			mkdir(folder.c_str(), 0700);
			setenv(variable, folder.c_str(), 1);
		}
	}
	int result = RUN_ALL_TESTS();
	std::error_code ignored;
	if (!session.empty())
		std::filesystem::remove_all(session, ignored);
	return result;
}
