// The About window on the headless display: what it draws where (the numbers worked out from
// its 400 x 220 size), the address drags carrying the bare address, and the double clicks
// that make the mail and bookmark files in the private runtime folder and run the desktop's
// opener (a stub on PATH that records its arguments).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/AboutView.h"
#include "app/AboutWindow.h"
#include "app/ProgramInfo.h"
#include "app/TemporaryFiles.h"
#include "kit/app/RuntimeFolder.h"
#include "kit/interface/TextControl.h"
#include "kit/storage/Node.h"
#include "tests/kit/interface/HeadlessFixture.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace kit::test {
namespace {

constexpr rgb_color kBand = {140, 140, 150, 255};
constexpr rgb_color kLower = {200, 200, 200, 255};
constexpr rgb_color kOutline = {180, 180, 180, 255};

// Takes the bytes of a dropped "text/plain".
class TextDropView : public BView {
public:
	explicit TextDropView(BRect frame) : BView(frame, "drops", B_FOLLOW_NONE, B_WILL_DRAW) {}
	void MessageReceived(BMessage* message) override
	{
		const void* data = nullptr;
		ssize_t size = 0;
		if (message->WasDropped()
			&& message->FindData("text/plain", B_MIME_TYPE, &data, &size) == B_OK) {
			std::lock_guard<std::mutex> guard(mutex);
			what = message->what;
			dropped.assign(static_cast<const char*>(data), size_t(size));
		}
	}
	std::string Dropped()
	{
		std::lock_guard<std::mutex> guard(mutex);
		return dropped;
	}
	uint32 what = 0;

private:
	std::mutex mutex;
	std::string dropped;
};

std::string ReadFile(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	std::stringstream content;
	content << in.rdbuf();
	return content.str();
}

class AboutViewTest : public HeadlessTest {
protected:
	AboutViewTest()
		:
		runtime("XDG_RUNTIME_DIR", runtimeFolder.Path().c_str()),
		path("PATH", binFolder.Path().c_str()),
		log("KEZ_TEST_OPENER_LOG", binFolder.Child("opened").c_str()),
		status("KEZ_TEST_OPENER_STATUS", nullptr)
	{
		chmod(runtimeFolder.Path().c_str(), 0700);
	}

	void SetUp() override
	{
		HeadlessTest::SetUp();
		window = new AboutWindow(BRect(100, 100, 500, 320), &files);
		id = Show(window);
		Settle(window);
		ASSERT_TRUE(window->Lock());
		email = window->View()->EmailRect();
		home = window->View()->HomePageRect();
		window->Unlock();
	}

	void TearDown() override
	{
		HeadlessTest::TearDown();
		files.RemoveAll();
	}

	// A stub opener that records its argument and ends with `exitStatus`.
	void InstallOpener(int exitStatus)
	{
		std::ofstream script(binFolder.Child("xdg-open"));
		script << "#!/bin/sh\nprintf '%s\\n' \"$*\" >> \"$KEZ_TEST_OPENER_LOG\"\nexit "
			<< exitStatus << "\n";
		script.close();
		chmod(binFolder.Child("xdg-open").c_str(), 0755);
	}

	std::string Opened() { return ReadFile(binFolder.Child("opened")); }

	void DoubleClick(BRect rect)
	{
		BPoint where = rect.LeftTop() + BPoint(5, rect.Height() / 2);
		// Far apart from the last double click, so that each makes exactly one.
		clickTime += 10000000;
		for (int i = 0; i < 2; i++) {
			fDisplay->InjectMouseDown(id, where, B_PRIMARY_MOUSE_BUTTON, 0, clickTime + i * 1000);
			fDisplay->InjectMouseUp(id, where, 0, clickTime + i * 1000 + 100);
		}
		Settle(window);
	}

	std::string FileOf(const char* kind)
	{
		std::string folder;
		EXPECT_EQ(GetRuntimeFolder(&folder, false), B_OK);
		return folder + "/" + std::to_string(getpid()) + "." + kind;
	}

	static std::string Attr(const std::string& file, const char* name, type_code type)
	{
		BNode node(file.c_str());
		char buffer[256] = {};
		ssize_t size = node.ReadAttr(name, type, 0, buffer, sizeof(buffer));
		if (size <= 0)
			return "(missing)";
		// Each value keeps its terminating zero.
		EXPECT_EQ(buffer[size - 1], '\0') << name;
		return std::string(buffer, size_t(size - 1));
	}

	TempDir runtimeFolder;
	TempDir binFolder;
	ScopedEnv runtime;
	ScopedEnv path;
	ScopedEnv log;
	ScopedEnv status;
	TemporaryFiles files;
	AboutWindow* window = nullptr;
	DisplayWindowId id = kNoDisplayWindow;
	BRect email;
	BRect home;
	bigtime_t clickTime = 0;
};

TEST_F(AboutViewTest, DrawsTheNameOnTheBandAndFramesTheAddressesBelowIt)
{
	EXPECT_EQ(fDisplay->Title(id), "About Kez");
	EXPECT_EQ(At(id, 3, 3), kBand);
	EXPECT_EQ(At(id, 3, 72), kBand);      // the band ends at 220 / 3 = 73.3
	EXPECT_EQ(At(id, 3, 75), kLower);

	// The name: font size 220 / 5 = 44, baseline at 0.18 x 220 = 39.6, centred on x = 200.
	// Nothing of it below the baseline ("Kez" has no descender), nor of the version line,
	// whose ascent starts lower.
	int32 top = 1000, bottom = -1, left = 1000, right = -1;
	for (int32 y = 0; y < 52; y++) {
		for (int32 x = 0; x <= 400; x++) {
			if (At(id, x, y) == kBand)
				continue;
			top = std::min(top, y);
			bottom = std::max(bottom, y);
			left = std::min(left, x);
			right = std::max(right, x);
		}
	}
	EXPECT_GE(bottom, 38);
	EXPECT_LE(bottom, 40);
	EXPECT_GE(bottom - top, 25) << "a 44-pixel font";
	EXPECT_LE(bottom - top, 40);
	EXPECT_NEAR((left + right) / 2.0, 200, 2);

	// The addresses: framed below the band, one under the other, both centred, the frame
	// drawn in its grey.
	EXPECT_GT(email.top, 220 / 3.0);
	EXPECT_GT(home.top, email.bottom - 1);
	EXPECT_LT(home.bottom, 220);
	EXPECT_NEAR((email.left + email.right) / 2, 200, 1);
	EXPECT_NEAR((home.left + home.right) / 2, 200, 1);
	auto outlined = [&](float x, float y) {
		for (int32 row = int32(y) - 1; row <= int32(y) + 1; row++) {
			if (At(id, int32(x), row) == kOutline)
				return true;
		}
		return false;
	};
	EXPECT_TRUE(outlined(email.left + 10, email.top));
	EXPECT_TRUE(outlined(email.left + 10, email.bottom));
	EXPECT_TRUE(outlined(home.left + 10, home.bottom));
}

TEST_F(AboutViewTest, AClickOnAnAddressDragsTheBareAddress)
{
	auto* target = new BWindow(BRect(550, 100, 799, 299), "target", B_TITLED_WINDOW, 0);
	auto* field = new BTextControl(BRect(10, 10, 239, 30), "field", "To:", "", nullptr);
	auto* drops = new TextDropView(BRect(10, 50, 239, 150));
	target->AddChild(field);   // the window owns both
	target->AddChild(drops);
	DisplayWindowId targetId = Show(target);
	Settle(target);

	struct Case {
		BRect from;
		BPoint to;
		const char* address;
	} cases[] = {
		{email, BPoint(100, 100), kAuthorEmail},
		{home, BPoint(100, 100), kHomePage},
		{email, BPoint(200, 20), kAuthorEmail},   // into the text field
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.address);
		BPoint where = c.from.LeftTop() + BPoint(4, c.from.Height() / 2);
		fDisplay->InjectMouseDown(id, where, B_PRIMARY_MOUSE_BUTTON);
		ASSERT_TRUE(WaitUntil([&] { return fDisplay->IsDragging(); }));
		fDisplay->InjectMouseMoved(targetId, c.to);
		fDisplay->InjectMouseUp(targetId, c.to);
		Settle(target);
		if (c.to.y < 50)
			continue;
		EXPECT_EQ(drops->Dropped(), c.address) << "no terminating zero, no name";
		EXPECT_EQ(drops->what, B_MIME_TYPE);
	}
	ASSERT_TRUE(target->Lock());
	EXPECT_STREQ(field->Text(), kAuthorEmail);
	target->Unlock();

	// A click beside the addresses starts nothing.
	fDisplay->InjectMouseDown(id, BPoint(5, 100), B_PRIMARY_MOUSE_BUTTON);
	Settle(window);
	EXPECT_FALSE(fDisplay->IsDragging());
	fDisplay->InjectMouseUp(id, BPoint(5, 100));
}

TEST_F(AboutViewTest, ADoubleClickMakesThePrivateFileAndOpensTheAddress)
{
	InstallOpener(0);
	DoubleClick(home);
	ASSERT_TRUE(WaitUntil([&] { return !Opened().empty(); }));
	EXPECT_EQ(Opened(), std::string(kHomePage) + "\n");
	std::string bookmark = FileOf("keztempbookmark");
	struct stat st;
	ASSERT_EQ(lstat(bookmark.c_str(), &st), 0);
	EXPECT_TRUE(S_ISREG(st.st_mode));
	EXPECT_EQ(st.st_mode & 0777, 0600u);
	EXPECT_EQ(st.st_size, 0);
	EXPECT_EQ(Attr(bookmark, "META:url", B_STRING_TYPE), kHomePage);
	EXPECT_EQ(Attr(bookmark, "META:title", B_STRING_TYPE), "Kez Home Page");
	EXPECT_EQ(Attr(bookmark, "BEOS:TYPE", B_MIME_STRING_TYPE), "application/x-vnd.Be-bookmark");

	// The mail, twice: the same file, rewritten to the length of its content.
	std::string mail = FileOf("keztempemail");
	for (int i = 0; i < 2; i++) {
		DoubleClick(email);
		ASSERT_TRUE(WaitUntil([&] { return Opened().find("mailto:") != std::string::npos
			&& (i == 0 || Opened().rfind("mailto:") != Opened().find("mailto:")); }));
	}
	EXPECT_NE(Opened().find("\nmailto:kez@example.org?subject=Just%20reply%20to%20this%20fake%20"
		"e-mail%20to%20reach%20the%20author%20of%20Kez...\n"), std::string::npos) << Opened();
	std::string content = ReadFile(mail);
	EXPECT_EQ(content.rfind("Subject: Just reply to this fake e-mail to reach the author of "
		"Kez...\n\rFrom: \"The Kez developers\" <kez@example.org>\n\r\n", 0), 0u) << content;
	EXPECT_EQ(content.find('\0'), std::string::npos);
	EXPECT_EQ(Attr(mail, "MAIL:from", B_STRING_TYPE), "\"The Kez developers\" <kez@example.org>");
	EXPECT_EQ(Attr(mail, "MAIL:subject", B_STRING_TYPE),
		"Just reply to this fake e-mail to reach the author of Kez...");
	EXPECT_EQ(Attr(mail, "BEOS:TYPE", B_MIME_STRING_TYPE), "text/x-email");

	files.RemoveAll();
	EXPECT_NE(access(mail.c_str(), F_OK), 0);
	EXPECT_NE(access(bookmark.c_str(), F_OK), 0);
}

TEST_F(AboutViewTest, AMissingOrFailingOpenerBeeps)
{
	int32 beeps = fDisplay->BeepCount();
	DoubleClick(home);   // no opener on PATH
	EXPECT_EQ(fDisplay->BeepCount(), beeps + 1);
	InstallOpener(3);
	DoubleClick(home);
	EXPECT_TRUE(WaitUntil([&] { return fDisplay->BeepCount() == beeps + 2; }));
	InstallOpener(0);
	DoubleClick(home);
	ASSERT_TRUE(WaitUntil([&] { return Opened().size() == 2 * (strlen(kHomePage) + 1); }));
	Settle(window);
	EXPECT_EQ(fDisplay->BeepCount(), beeps + 2);
}

TEST_F(AboutViewTest, TheFilesNeverGoThroughALinkAndOnlyTheMadeOnesAreRemoved)
{
	std::string folder;
	ASSERT_EQ(GetRuntimeFolder(&folder), B_OK);
	// A link at the file's name (left by anything) is replaced, never written through.
	TempDir elsewhere;
	std::string victim = elsewhere.Child("victim");
	std::ofstream(victim) << "keep";
	std::string mail = FileOf("keztempemail");
	ASSERT_EQ(symlink(victim.c_str(), mail.c_str()), 0);
	std::string other = folder + "/other.keztempemail";
	std::ofstream(other) << "not ours";

	InstallOpener(0);
	DoubleClick(email);
	ASSERT_TRUE(WaitUntil([&] { return !Opened().empty(); }));
	struct stat st;
	ASSERT_EQ(lstat(mail.c_str(), &st), 0);
	EXPECT_TRUE(S_ISREG(st.st_mode));
	EXPECT_EQ(ReadFile(victim), "keep");

	files.RemoveAll();
	EXPECT_NE(access(mail.c_str(), F_OK), 0);
	EXPECT_EQ(ReadFile(other), "not ours");
	// After the removal at quit, nothing more is made.
	DoubleClick(home);
	EXPECT_NE(access(FileOf("keztempbookmark").c_str(), F_OK), 0);
}

}  // namespace
}  // namespace kit::test
