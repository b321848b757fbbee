// BNode: the exclusive lock (against this and another process) and attributes.
#include "kit/storage/Node.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "kit/storage/Entry.h"
#include "tests/kit/storage/StorageTestUtil.h"
#include "tests/support/TempDir.h"

using namespace storage_test;

namespace {

// A child process that holds flock on a file until told to let go (or until the test ends).
class LockHolder {
public:
	explicit LockHolder(const std::string& path)
	{
		int ready[2], release[2];
		if (pipe2(ready, O_CLOEXEC) != 0 || pipe2(release, O_CLOEXEC) != 0)
			return;
		fPid = fork();
		if (fPid == 0) {
			// Only async-signal-safe calls from here on.
			close(ready[0]);
			close(release[1]);
			int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
			char ok = (fd >= 0 && flock(fd, LOCK_EX) == 0) ? 'y' : 'n';
			(void)!write(ready[1], &ok, 1);
			char c;
			(void)!read(release[0], &c, 1);   // returns when the parent closes its end
			_exit(0);
		}
		close(ready[1]);
		close(release[0]);
		fRelease = release[1];
		char ok = 'n';
		fLocked = read(ready[0], &ok, 1) == 1 && ok == 'y';
		close(ready[0]);
	}
	~LockHolder() { Release(); }

	bool Locked() const { return fLocked; }
	void Release()
	{
		if (fRelease >= 0)
			close(fRelease);
		fRelease = -1;
		if (fPid > 0)
			waitpid(fPid, nullptr, 0);
		fPid = -1;
	}

private:
	pid_t fPid = -1;
	int fRelease = -1;
	bool fLocked = false;
};

class NodeTest : public ::testing::Test {
protected:
	void SetUp() override { ASSERT_TRUE(WriteFileContent(fPath, "content")); }

	TempDir fTemp;
	std::string fPath = fTemp.Child("node");
};

}   // namespace

TEST_F(NodeTest, LockHeldByAnotherProcessIsBusyAtOnce)
{
	LockHolder holder(fPath);
	ASSERT_TRUE(holder.Locked());

	BNode node(fPath.c_str());
	ASSERT_EQ(node.InitCheck(), B_OK);
	EXPECT_EQ(node.Lock(), B_BUSY);   // never waits for the holder

	holder.Release();
	EXPECT_EQ(node.Lock(), B_OK);
	EXPECT_EQ(node.Unlock(), B_OK);
}

TEST_F(NodeTest, LockBelongsToTheOpenNode)
{
	BNode first(fPath.c_str());
	BNode second(fPath.c_str());
	ASSERT_EQ(first.Lock(), B_OK);
	EXPECT_EQ(first.Lock(), B_BUSY);
	EXPECT_EQ(second.Lock(), B_BUSY);
	ASSERT_EQ(first.Unlock(), B_OK);
	EXPECT_EQ(first.Unlock(), B_BAD_VALUE);

	ASSERT_EQ(second.Lock(), B_OK);
	EXPECT_EQ(second.Close(), B_OK);   // closing drops the lock
	EXPECT_EQ(second.InitCheck(), B_NO_INIT);
	EXPECT_EQ(first.Lock(), B_OK);

	BNode unset;
	EXPECT_EQ(unset.Lock(), B_NO_INIT);
	EXPECT_EQ(BNode(fTemp.Child("missing").c_str()).InitCheck(), B_ENTRY_NOT_FOUND);
}

TEST_F(NodeTest, OpensFromEntriesAndRefs)
{
	BEntry entry(fPath.c_str());
	entry_ref ref;
	ASSERT_EQ(entry.GetRef(&ref), B_OK);
	EXPECT_EQ(BNode(&entry).InitCheck(), B_OK);
	EXPECT_EQ(BNode(&ref).InitCheck(), B_OK);
	BEntry unset;
	EXPECT_EQ(BNode(&unset).InitCheck(), B_NO_INIT);
	EXPECT_EQ(BNode(fPath.c_str()).Sync(), B_OK);
}

TEST_F(NodeTest, AttributesRoundTripWithTheirType)
{
	BNode node(fPath.c_str());
	const int32 value = 0x12345678;
	ssize_t written = node.WriteAttr("kez:count", B_INT32_TYPE, 0, &value, sizeof(value));
	if (written == B_UNSUPPORTED)
		GTEST_SKIP() << "no user extended attributes on " << fTemp.Path();
	ASSERT_EQ(written, ssize_t(sizeof(value)));

	attr_info info;
	ASSERT_EQ(node.GetAttrInfo("kez:count", &info), B_OK);
	EXPECT_EQ(info.type, uint32(B_INT32_TYPE));
	EXPECT_EQ(info.size, off_t(sizeof(value)));

	// A second node sees the attribute: it is on the file, not in this object.
	BNode other(fPath.c_str());
	int32 back = 0;
	EXPECT_EQ(other.ReadAttr("kez:count", B_INT32_TYPE, 0, &back, sizeof(back)),
		ssize_t(sizeof(back)));
	EXPECT_EQ(back, value);
	EXPECT_EQ(other.ReadAttr("kez:count", B_STRING_TYPE, 0, &back, sizeof(back)), B_BAD_TYPE);
	EXPECT_EQ(other.ReadAttr("kez:count", B_ANY_TYPE, 0, &back, sizeof(back)),
		ssize_t(sizeof(back)));

	char tail[8] = {};
	EXPECT_EQ(node.ReadAttr("kez:count", B_ANY_TYPE, 3, tail, sizeof(tail)), 1);
	EXPECT_EQ(node.ReadAttr("kez:count", B_ANY_TYPE, 9, tail, sizeof(tail)), 0);

	ASSERT_EQ(node.RemoveAttr("kez:count"), B_OK);
	EXPECT_EQ(node.GetAttrInfo("kez:count", &info), B_ENTRY_NOT_FOUND);
	EXPECT_EQ(node.RemoveAttr("kez:count"), B_ENTRY_NOT_FOUND);
}

TEST_F(NodeTest, AttributeWritesAtAnOffsetKeepTheRest)
{
	BNode node(fPath.c_str());
	ssize_t written = node.WriteAttr("text", B_STRING_TYPE, 0, "abcdef", 6);
	if (written == B_UNSUPPORTED)
		GTEST_SKIP() << "no user extended attributes on " << fTemp.Path();
	ASSERT_EQ(node.WriteAttr("text", B_STRING_TYPE, 4, "XYZ", 3), 3);
	char buffer[16] = {};
	ASSERT_EQ(node.ReadAttr("text", B_STRING_TYPE, 0, buffer, sizeof(buffer)), 7);
	EXPECT_STREQ(buffer, "abcdXYZ");

	// Offset 0 replaces the whole value.
	ASSERT_EQ(node.WriteAttr("text", B_STRING_TYPE, 0, "q", 1), 1);
	attr_info info;
	ASSERT_EQ(node.GetAttrInfo("text", &info), B_OK);
	EXPECT_EQ(info.size, 1);
}

TEST_F(NodeTest, ForeignOrBadAttributesGiveErrors)
{
	BNode node(fPath.c_str());
	if (setxattr(fPath.c_str(), "user.short", "ab", 2, 0) != 0 && errno == ENOTSUP)
		GTEST_SKIP() << "no user extended attributes on " << fTemp.Path();
	char buffer[4];
	attr_info info;
	EXPECT_EQ(node.ReadAttr("short", B_ANY_TYPE, 0, buffer, sizeof(buffer)), B_BAD_DATA);
	EXPECT_EQ(node.GetAttrInfo("short", &info), B_BAD_DATA);

	std::string longName(300, 'a');
	EXPECT_EQ(node.WriteAttr(longName.c_str(), B_RAW_TYPE, 0, "x", 1), B_NAME_TOO_LONG);
	EXPECT_EQ(node.WriteAttr("", B_RAW_TYPE, 0, "x", 1), B_BAD_VALUE);
	EXPECT_EQ(node.ReadAttr(nullptr, B_RAW_TYPE, 0, buffer, 1), B_BAD_VALUE);
	EXPECT_EQ(BNode().ReadAttr("x", B_RAW_TYPE, 0, buffer, 1), B_NO_INIT);
}
