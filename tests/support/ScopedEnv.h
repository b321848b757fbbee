// ScopedEnv: sets (or, with null, unsets) an environment variable for one test and restores
// the previous value afterwards. Tests that use it must not run threads that read the
// environment at the same time.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

class ScopedEnv {
public:
	ScopedEnv(const char* name, const char* value)
		:
		fName(name)
	{
		if (const char* old = getenv(name))
			fOld = old;
		if (value != nullptr)
			setenv(name, value, 1);
		else
			unsetenv(name);
	}
	~ScopedEnv()
	{
		if (fOld)
			setenv(fName.c_str(), fOld->c_str(), 1);
		else
			unsetenv(fName.c_str());
	}
	ScopedEnv(const ScopedEnv&) = delete;
	ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
	std::string fName;
	std::optional<std::string> fOld;
};
