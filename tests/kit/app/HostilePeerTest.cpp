// Hostile or broken peers on a team's socket: none may crash the receiver, make it deliver
// what it should not, or keep it from serving others. The receiver is a kit_peer process;
// the test talks to its socket directly with hand-made bytes.
#include <sys/fsuid.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <gtest/gtest.h>

#include "kit/app/IpcFrame.h"
#include "kit/app/MessageFlatten.h"
#include "kit/app/RemoteTransport.h"
#include "kit/app/TeamTransportLimits.h"
#include "tests/kit/app/PeerTestSupport.h"

namespace kit::test {
namespace {

class HostilePeerTest : public PeerTest {
protected:
	void SetUp() override
	{
		PeerTest::SetUp();
		fPeer = StartPeerApp(&fChild);
		app_info info;
		ASSERT_EQ(be_roster->GetRunningAppInfo(fChild, &info), B_OK);
		fPort = info.port;
	}

	// A raw connection to the peer's socket.
	FileDescriptor Connect()
	{
		FileDescriptor fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
		sockaddr_un address{};
		address.sun_family = AF_UNIX;
		std::string path = TeamSocketPath(fFolder, fChild);
		memcpy(address.sun_path, path.c_str(), path.size() + 1);
		EXPECT_EQ(connect(fd.Get(), reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
		return fd;
	}

	static void WriteAll(int fd, const std::vector<char>& bytes)
	{
		size_t done = 0;
		while (done < bytes.size()) {
			ssize_t sent = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
			if (sent <= 0)
				return;   // the receiver may drop us mid-way; that is its right
			done += size_t(sent);
		}
	}

	// Whether the receiver closes the connection (reads hit the end) before the deadline.
	static bool ClosedByPeer(int fd)
	{
		timeval timeout{10, 0};
		setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
		char buffer[256];
		while (true) {
			ssize_t got = recv(fd, buffer, sizeof(buffer), 0);
			if (got == 0 || (got < 0 && errno == ECONNRESET))
				return true;
			if (got < 0)
				return false;
		}
	}

	std::vector<char> NoteFrame(int32 index)
	{
		BMessage note('note');
		note.AddInt32("index", index);
		std::vector<char> frame;
		EXPECT_EQ(EncodeMessageFrame(1, fPort, kPreferredToken, note, &frame), B_OK);
		return frame;
	}

	// The receiver still reads `fd`: a note sent on it is recorded.
	void ExpectServed(int fd, int32 index)
	{
		WriteAll(fd, NoteFrame(index));
		EXPECT_TRUE(WaitUntil([&] {
			std::vector<int32> got = Int32s(Status(fPeer), "indices");
			return std::find(got.begin(), got.end(), index) != got.end();
		})) << "note " << index << " never arrived";
	}

	void ExpectStillServing()
	{
		BMessage ping('ping');
		BMessage reply;
		ASSERT_EQ(fPeer.SendMessage(&ping, &reply, 5000000, 5000000), B_OK);
		EXPECT_EQ(reply.what, uint32('pong'));
		EXPECT_EQ(waitpid(fChild, nullptr, WNOHANG), 0) << "the receiver ended";
	}

	BMessenger fPeer;
	pid_t fChild = -1;
	port_id fPort = -1;
};

std::vector<char> Header(uint32 magic, uint16 version, uint16 kind, uint32 length)
{
	std::vector<char> bytes(kFrameHeaderSize);
	memcpy(bytes.data(), &magic, 4);
	memcpy(bytes.data() + 4, &version, 2);
	memcpy(bytes.data() + 6, &kind, 2);
	memcpy(bytes.data() + 8, &length, 4);
	return bytes;
}

TEST_F(HostilePeerTest, MalformedFramesDropThePeerOnly)
{
	std::vector<char> trailing = NoteFrame(1);
	trailing.push_back(0);   // one byte past the message, inside the frame's length
	uint32 length = uint32(trailing.size() - kFrameHeaderSize);
	memcpy(trailing.data() + 8, &length, 4);
	std::vector<char> loudHello = Header(kFrameMagic, kFrameVersion, 3, 4);
	loudHello.resize(loudHello.size() + 4, 'h');
	std::vector<char> badMessage = Header(kFrameMagic, kFrameVersion, 1, 12);
	badMessage.resize(badMessage.size() + 12, '\x7f');

	const struct {
		const char* name;
		std::vector<char> bytes;
	} cases[] = {
		{"garbage", std::vector<char>(100, '\xA5')},
		{"claims 4 GiB", Header(kFrameMagic, kFrameVersion, 1, 0xFFFFFFFF)},
		{"one byte over 1 MiB", Header(kFrameMagic, kFrameVersion, 1, 0x100001)},
		{"hello with a payload", loudHello},
		{"other version", Header(kFrameMagic, 99, 1, 0)},
		{"unknown kind", Header(kFrameMagic, kFrameVersion, 77, 0)},
		{"bytes after the message", trailing},
		{"not a message", badMessage},
		{"short gone notice", Header(kFrameMagic, kFrameVersion, 2, 0)},
	};
	for (const auto& each : cases) {
		SCOPED_TRACE(each.name);
		FileDescriptor fd = Connect();
		WriteAll(fd.Get(), each.bytes);
		EXPECT_TRUE(ClosedByPeer(fd.Get()));
		ExpectStillServing();
	}
	EXPECT_TRUE(Int32s(Status(fPeer), "indices").empty());
}

TEST_F(HostilePeerTest, TruncatedFrameThenCloseDeliversNothing)
{
	std::vector<char> frame = NoteFrame(5);
	frame.resize(frame.size() - 3);
	{
		FileDescriptor fd = Connect();
		WriteAll(fd.Get(), frame);
	}
	ExpectStillServing();
	EXPECT_TRUE(Int32s(Status(fPeer), "indices").empty());
}

// A looper of this process that keeps what the peer sends back to it.
class EchoCatcher {
public:
	EchoCatcher() : fLooper(new RecordingLooper(fRecorder))   // quit by the destructor
	{
		fLooper->onMessage = [this](BMessage* message) {
			std::lock_guard<std::mutex> guard(fMutex);
			fEchoes.push_back(*message);
		};
		fLooper->Run();
	}
	~EchoCatcher()
	{
		fLooper->Lock();
		fLooper->Quit();
	}
	BLooper* Looper() const { return fLooper; }
	// The first message back, once it has come; false when none does.
	bool First(BMessage* echo)
	{
		// The recorder hears of a message before onMessage stores it.
		if (!fRecorder.WaitFor(1) || !WaitUntil([&] {
				std::lock_guard<std::mutex> guard(fMutex);
				return !fEchoes.empty();
			}))
			return false;
		std::lock_guard<std::mutex> guard(fMutex);
		*echo = fEchoes[0];
		return true;
	}

private:
	Recorder fRecorder;
	std::mutex fMutex;
	std::vector<BMessage> fEchoes;   // guarded by fMutex
	RecordingLooper* fLooper;
};

TEST_F(HostilePeerTest, PointerFieldsAreDroppedOnArrival)
{
	EchoCatcher catcher;

	// Flatten never writes pointers, so the field is appended by hand.
	BMessage echo('echo');
	echo.AddMessenger("Messenger", BMessenger(catcher.Looper()));
	std::vector<char> flat;
	ASSERT_EQ(FlattenMessage(echo, &flat), B_OK);
	const char name[] = "pointer";
	uint16 nameLength = sizeof(name) - 1;
	uint16 flags = 1;
	uint32 type = B_POINTER_TYPE, count = 1, dataLength = 8;
	auto put = [&](const void* data, size_t size) {
		flat.insert(flat.end(), static_cast<const char*>(data),
			static_cast<const char*>(data) + size);
	};
	put(&nameLength, 2);
	put(&flags, 2);
	put(&type, 4);
	put(&count, 4);
	put(&dataLength, 4);
	put(name, nameLength);
	uint64 pointer = 0xDEADBEEF;
	put(&pointer, 8);
	uint32 fields, total = uint32(flat.size());
	memcpy(&fields, flat.data() + 16, 4);
	fields++;
	memcpy(flat.data() + 16, &fields, 4);
	memcpy(flat.data() + 20, &total, 4);
	std::vector<char> frame = Header(kFrameMagic, kFrameVersion, 1, uint32(8 + flat.size()));
	int32 target[2] = {fPort, kPreferredToken};
	frame.insert(frame.end(), reinterpret_cast<char*>(target),
		reinterpret_cast<char*>(target) + 8);
	frame.insert(frame.end(), flat.begin(), flat.end());

	FileDescriptor fd = Connect();
	WriteAll(fd.Get(), frame);
	BMessage reply;
	ASSERT_TRUE(catcher.First(&reply));
	EXPECT_FALSE(reply.GetBool("had pointer", true));
}

// A reply address is the sender's to write: one naming another team does not make the
// message that team's. The receiver learns the team whose connection carried it.
TEST_F(HostilePeerTest, AForgedReplyAddressDoesNotNameTheSender)
{
	EchoCatcher catcher;

	BMessage echo('echo');
	echo.AddMessenger("Messenger", BMessenger(catcher.Looper()));
	constexpr team_id kPosedAs = 4242;
	MessagePrivate::Header(echo).replyTo = Address{kPosedAs, 1, kPreferredToken};
	std::vector<char> frame;
	ASSERT_EQ(EncodeMessageFrame(1, fPort, kPreferredToken, echo, &frame), B_OK);
	FileDescriptor fd = Connect();
	WriteAll(fd.Get(), frame);
	BMessage reply;
	ASSERT_TRUE(catcher.First(&reply));
	EXPECT_TRUE(reply.GetBool("remote", false));
	EXPECT_EQ(reply.GetInt32("source", -1), int32(getpid()));
}

// A peer that floods without ever reading is slowed down, loses nothing, and does not keep
// the receiver from answering someone else meanwhile.
TEST_F(HostilePeerTest, FloodIsThrottledNotLost)
{
	constexpr int32 kCount = 5000;
	std::vector<char> all;
	for (int32 i = 0; i < kCount; i++) {
		std::vector<char> frame = NoteFrame(i);
		all.insert(all.end(), frame.begin(), frame.end());
	}
	FileDescriptor fd = Connect();
	std::thread flooder([&] { WriteAll(fd.Get(), all); });
	ExpectStillServing();
	flooder.join();
	std::vector<int32> indices;
	ASSERT_TRUE(WaitUntil([&] {
		indices = Int32s(Status(fPeer), "indices");
		return indices.size() >= size_t(kCount);
	}));
	EXPECT_EQ(indices.back(), kCount - 1);
}

TEST_F(HostilePeerTest, ConnectionsPerPeerAndInAllAreCapped)
{
	ExpectStillServing();   // our own connection exists before the house fills
	// One process (this one: its application's connection and three raw ones) has four
	// connections; a fifth is closed at once.
	std::vector<FileDescriptor> ours;
	for (int i = 0; i < 3; i++)
		ours.push_back(Connect());
	FileDescriptor extra = Connect();
	EXPECT_TRUE(ClosedByPeer(extra.Get()));
	for (int i = 0; i < 3; i++)
		ExpectServed(ours[i].Get(), 100 + i);

	// Other processes fill the house up to 64 incoming connections in all.
	int toFill = 64 - 4;
	int ready[2];
	ASSERT_EQ(pipe(ready), 0);
	std::vector<pid_t> holders;
	for (int made = 0; made < toFill; made += 4) {
		int count = std::min(4, toFill - made);
		pid_t child = fork();
		if (child == 0) {
			std::vector<FileDescriptor> held;
			for (int i = 0; i < count; i++)
				held.push_back(Connect());
			char byte = 1;
			[[maybe_unused]] ssize_t written = write(ready[1], &byte, 1);
			pause();
			_exit(0);
		}
		fChildren.push_back(child);
		holders.push_back(child);
		char byte;
		ASSERT_EQ(read(ready[0], &byte, 1), 1);
	}
	close(ready[0]);
	close(ready[1]);
	// Wait until the receiver has taken them all: a newcomer from a fresh process is refused.
	pid_t late = fork();
	if (late == 0) {
		FileDescriptor fd = Connect();
		_exit(ClosedByPeer(fd.Get()) ? 0 : 1);
	}
	fChildren.push_back(late);
	EXPECT_EQ(WaitExit(late), 0);
	// Those already in go on being served.
	ExpectStillServing();
	ExpectServed(ours[0].Get(), 200);

	// Room comes back as peers leave.
	for (pid_t holder : holders) {
		kill(holder, SIGKILL);
		WaitExit(holder);
	}
	ours.pop_back();
	ExpectStillServing();   // the receiver's loop has passed the close by the time it answers
	extra = Connect();
	ExpectServed(extra.Get(), 300);
}

// A connection that never says a whole frame, and one that stops half-way through one, are
// closed after their time-outs; one that said hello and then keeps quiet stays.
TEST_F(HostilePeerTest, SilentAndStalledConnectionsAreClosedInTime)
{
	std::vector<char> hello = Header(kFrameMagic, kFrameVersion, 3, 0);
	std::vector<char> half = NoteFrame(7);
	half.resize(half.size() / 2);
	FileDescriptor quiet = Connect();
	FileDescriptor stalled = Connect();
	FileDescriptor polite = Connect();
	WriteAll(polite.Get(), hello);
	WriteAll(stalled.Get(), hello);
	WriteAll(stalled.Get(), half);

	bigtime_t start = system_time();
	auto closedWithin = [&](int fd, bigtime_t limit) {
		timeval timeout{int(limit / 1000000) + 10, 0};
		setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
		char byte;
		ssize_t got = recv(fd, &byte, 1, 0);
		bigtime_t took = system_time() - start;
		EXPECT_TRUE(got == 0 || (got < 0 && errno == ECONNRESET)) << "still open";
		EXPECT_GE(took, limit - 1000000);
	};
	closedWithin(stalled.Get(), kFrameTimeout);
	closedWithin(quiet.Get(), kHelloTimeout);
	ExpectServed(polite.Get(), 8);
	EXPECT_TRUE(Int32s(Status(fPeer), "indices") == std::vector<int32>{8});
}

// The other side of the rules above: a connection our transport makes starts with a hello, so
// the peer never takes it for a silent one. The listener is a forked child posing as a team.
TEST_F(HostilePeerTest, OurConnectionsStartWithAHello)
{
	int ready[2];
	ASSERT_EQ(pipe(ready), 0);
	pid_t child = fork();
	if (child == 0) {
		int listener = socket(AF_UNIX, SOCK_STREAM, 0);
		sockaddr_un address{};
		address.sun_family = AF_UNIX;
		std::string path = TeamSocketPath(fFolder, getpid());
		memcpy(address.sun_path, path.c_str(), path.size() + 1);
		if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0
			|| listen(listener, 1) != 0)
			_exit(2);
		char byte = 1;
		[[maybe_unused]] ssize_t written = write(ready[1], &byte, 1);
		int fd = accept(listener, nullptr, nullptr);
		char first[16];
		size_t got = 0;
		while (got < sizeof(first)) {
			ssize_t n = recv(fd, first + got, sizeof(first) - got, 0);
			if (n <= 0)
				_exit(3);
			got += size_t(n);
		}
		const char hello[16] = {'K', 'I', 'P', 'C', 1, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0};
		unlink(path.c_str());
		_exit(memcmp(first, hello, sizeof(hello)) == 0 ? 0 : 4);
	}
	fChildren.push_back(child);
	char byte;
	ASSERT_EQ(read(ready[0], &byte, 1), 1);
	close(ready[0]);
	close(ready[1]);
	BMessage note('note');
	EXPECT_EQ(CurrentRemoteTransport()->Send(Address{child, 1, kPreferredToken}, note, 1000000),
		B_OK);
	EXPECT_EQ(WaitExit(child), 0);
}

TEST_F(HostilePeerTest, PeersOfAnotherUserAreRefused)
{
	if (geteuid() != 0)
		GTEST_SKIP() << "needs root to act as another user";
	std::vector<char> frame = NoteFrame(999);
	std::string path = TeamSocketPath(fFolder, fChild);
	pid_t child = fork();
	if (child == 0) {
		// The credentials the peer sees are the effective ids; the file-system id stays
		// root's so the private folder can be reached at all.
		if (setegid(65534) != 0 || seteuid(65534) != 0)
			_exit(3);
		setfsuid(0);
		int fd = socket(AF_UNIX, SOCK_STREAM, 0);
		sockaddr_un address{};
		address.sun_family = AF_UNIX;
		memcpy(address.sun_path, path.c_str(), path.size() + 1);
		if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
			_exit(4);
		[[maybe_unused]] ssize_t sent = send(fd, frame.data(), frame.size(), MSG_NOSIGNAL);
		char byte;
		_exit(recv(fd, &byte, 1, 0) <= 0 ? 0 : 5);
	}
	fChildren.push_back(child);
	EXPECT_EQ(WaitExit(child), 0);
	ExpectStillServing();
	EXPECT_TRUE(Int32s(Status(fPeer), "indices").empty());
}

}  // namespace
}  // namespace kit::test
