// TempDir: a fresh private folder for one test (mkdtemp under $TMPDIR or /tmp), removed with
// everything in it when the object goes away. Paths inside it come from Child().
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

class TempDir {
public:
	TempDir()
	{
		const char* base = getenv("TMPDIR");
		std::string pattern = std::string(base != nullptr && base[0] == '/' ? base : "/tmp")
			+ "/kez-test-XXXXXX";
		if (mkdtemp(pattern.data()) == nullptr)
			ADD_FAILURE() << "mkdtemp failed for " << pattern;
		else
			fPath = pattern;
	}
	~TempDir()
	{
		std::error_code ignored;
		if (!fPath.empty())
			std::filesystem::remove_all(fPath, ignored);
	}
	TempDir(const TempDir&) = delete;
	TempDir& operator=(const TempDir&) = delete;

	const std::string& Path() const { return fPath; }
	std::string Child(std::string_view relative) const
	{
		return fPath + "/" + std::string(relative);
	}

private:
	std::string fPath;
};
