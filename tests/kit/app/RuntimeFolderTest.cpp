// The choice of the runtime folder: what is refused, and the fallback every instance agrees on.
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "kit/app/RuntimeFolder.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace kit {
namespace {

class RuntimeFolderTest : public ::testing::Test {
protected:
	RuntimeFolderTest()
		:
		fRuntime("XDG_RUNTIME_DIR", fTemp.Child("run").c_str()),
		fTmp("TMPDIR", fTemp.Child("tmp").c_str())
	{
		mkdir(fTemp.Child("run").c_str(), 0700);
		mkdir(fTemp.Child("tmp").c_str(), 0777);
	}

	std::string Fallback() const
	{
		return fTemp.Child("tmp") + "/kez-runtime-" + std::to_string(getuid()) + "/kez";
	}

	TempDir fTemp;
	ScopedEnv fRuntime;
	ScopedEnv fTmp;
};

TEST_F(RuntimeFolderTest, AGoodFolderIsMadePrivateAndUsed)
{
	std::string folder;
	std::string refusal;
	ASSERT_EQ(GetRuntimeFolder(&folder, true, &refusal), B_OK);
	EXPECT_EQ(folder, fTemp.Child("run") + "/kez");
	EXPECT_EQ(refusal, "");
	chmod(folder.c_str(), 0755);
	ASSERT_EQ(GetRuntimeFolder(&folder, false, &refusal), B_OK);
	struct stat st;
	ASSERT_EQ(stat(folder.c_str(), &st), 0);
	EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(RuntimeFolderTest, ARefusedFolderFallsBackToTheSamePlaceForEveryone)
{
	std::string elsewhere = fTemp.Child("elsewhere");
	mkdir(elsewhere.c_str(), 0700);
	std::string longBase = fTemp.Child(std::string(110 - fTemp.Path().size(), 'l'));
	mkdir(longBase.c_str(), 0700);
	const struct {
		const char* name;
		std::string runtime;
		std::function<void(const std::string& kez)> plant;
		const char* why;
	} cases[] = {
		{"a link", fTemp.Child("run"),
			[&](const std::string& kez) { ASSERT_EQ(symlink(elsewhere.c_str(), kez.c_str()), 0); },
			"it is a symbolic link"},
		{"another owner", fTemp.Child("run"),
			[&](const std::string& kez) {
				mkdir(kez.c_str(), 0700);
				ASSERT_EQ(chown(kez.c_str(), 65534, 65534), 0);
			},
			"it belongs to user 65534"},
		{"a path too long for a socket", longBase, [](const std::string&) {},
			"its path is too long for a socket"},
	};
	for (const auto& each : cases) {
		SCOPED_TRACE(each.name);
		if (std::string(each.name) == "another owner" && geteuid() != 0)
			continue;   // only root can give a folder away
		ScopedEnv runtime("XDG_RUNTIME_DIR", each.runtime.c_str());
		std::string kez = each.runtime + "/kez";
		ASSERT_NO_FATAL_FAILURE(each.plant(kez));
		std::string folder;
		std::string refusal;
		// The start that makes it and a later lookup agree.
		ASSERT_EQ(GetRuntimeFolder(&folder, true, &refusal), B_OK);
		EXPECT_EQ(folder, Fallback());
		EXPECT_NE(refusal.find(kez), std::string::npos) << refusal;
		EXPECT_NE(refusal.find(each.why), std::string::npos) << refusal;
		EXPECT_NE(refusal.find(Fallback()), std::string::npos) << refusal;
		std::string again;
		ASSERT_EQ(GetRuntimeFolder(&again, false), B_OK);
		EXPECT_EQ(again, folder);
		struct stat st;
		ASSERT_EQ(lstat(elsewhere.c_str(), &st), 0);
		EXPECT_EQ(st.st_nlink, 2u) << "something was made through the link";
		unlink(kez.c_str());
		rmdir(kez.c_str());
	}
}

TEST_F(RuntimeFolderTest, BothRefusedIsAnError)
{
	std::string elsewhere = fTemp.Child("elsewhere");
	mkdir(elsewhere.c_str(), 0700);
	ASSERT_EQ(symlink(elsewhere.c_str(), (fTemp.Child("run") + "/kez").c_str()), 0);
	std::string fallbackBase = Fallback().substr(0, Fallback().size() - 4);
	ASSERT_EQ(symlink(elsewhere.c_str(), fallbackBase.c_str()), 0);
	std::string folder = "unchanged";
	std::string refusal;
	EXPECT_EQ(GetRuntimeFolder(&folder, true, &refusal), B_PERMISSION_DENIED);
	EXPECT_EQ(folder, "unchanged");
	EXPECT_NE(refusal.find("and so is " + Fallback()), std::string::npos) << refusal;
}

}  // namespace
}  // namespace kit
