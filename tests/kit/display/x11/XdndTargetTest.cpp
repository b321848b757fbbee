// The receiving side of XDND without a server: a recording wire stands for the X server and
// the kit window, and the test plays the source, well behaved or not.
// gtest first: Xlib defines macros (None, Bool) that clash with its names.
#include <gtest/gtest.h>

#include "kit/display/x11/XdndTarget.h"

#include <X11/Xatom.h>

#include <cstring>

namespace kit {
namespace {

constexpr DisplayWindowId kWindow = 3;
constexpr Window kXid = 0x400001;
constexpr Window kSource = 0x800001;

struct Sent {
	Window to;
	Atom type;
	XdndTarget::MessageData data;
};

class RecordingWire : public XdndTarget::Wire {
public:
	void Send(Window to, Atom type, const XdndTarget::MessageData& data) override
	{
		sent.push_back({to, type, data});
	}
	std::vector<Atom> TypeList(Window source) override
	{
		listAskedOf = source;
		return typeList;
	}
	void RequestData(Atom type, Time time) override
	{
		requested.push_back(type);
		requestTime = time;
	}
	void Deliver(DisplayWindowId window, DisplayEvent& event) override
	{
		deliveredTo = window;
		delivered.push_back(event);
	}

	std::vector<Sent> sent;
	std::vector<Atom> typeList;
	Window listAskedOf = None;
	std::vector<Atom> requested;
	Time requestTime = 0;
	DisplayWindowId deliveredTo = kNoDisplayWindow;
	std::vector<DisplayEvent> delivered;
};

class XdndTargetTest : public testing::Test {
protected:
	XdndTargetTest()
	{
		Atom next = 100;
		for (Atom* atom : {&fAtoms.xdndAware, &fAtoms.xdndEnter, &fAtoms.xdndPosition,
				 &fAtoms.xdndStatus, &fAtoms.xdndLeave, &fAtoms.xdndDrop, &fAtoms.xdndFinished,
				 &fAtoms.xdndSelection, &fAtoms.xdndTypeList, &fAtoms.xdndActionCopy,
				 &fAtoms.utf8String, &fAtoms.textPlain, &fAtoms.textPlainUtf8, &fAtoms.color,
				 &fAtoms.incr})
			*atom = next++;
	}

	bool Message(Atom type, XdndTarget::MessageData data, int format = 32, Window xid = kXid)
	{
		return fTarget.Receive(kWindow, xid, type, format, data, fNow);
	}
	void Enter(std::vector<Atom> types, long version = 5)
	{
		XdndTarget::MessageData data{long(kSource), version << 24, 0, 0, 0};
		for (size_t i = 0; i < types.size() && i < 3; i++)
			data[2 + i] = long(types[i]);
		Message(fAtoms.xdndEnter, data);
	}
	void Position(int x, int y)
	{
		Message(fAtoms.xdndPosition, {long(kSource), 0, (x << 16) | y, 0, 0});
	}
	void Drop(long time = 77) { Message(fAtoms.xdndDrop, {long(kSource), 0, time, 0, 0}); }
	void Answer(int format, const void* bytes, size_t size)
	{
		PropertyData data;
		data.type = fAtoms.utf8String;
		data.format = format;
		data.bytes.assign(static_cast<const unsigned char*>(bytes),
			static_cast<const unsigned char*>(bytes) + size);
		fTarget.DataArrived(data);
	}
	// The last message sent of `type`, failing when there is none.
	const Sent* Last(Atom type) const
	{
		for (auto it = fWire.sent.rbegin(); it != fWire.sent.rend(); ++it) {
			if (it->type == type)
				return &*it;
		}
		return nullptr;
	}
	size_t CountSent(Atom type) const
	{
		size_t count = 0;
		for (const Sent& sent : fWire.sent)
			count += sent.type == type ? 1 : 0;
		return count;
	}

	X11TransferAtoms fAtoms;
	RecordingWire fWire;
	XdndTarget fTarget{fAtoms, fWire};
	bigtime_t fNow = 1000000;
};

TEST_F(XdndTargetTest, TextDropArrivesAtThePointOfTheLastPosition)
{
	Enter({fAtoms.textPlain, fAtoms.utf8String});
	Position(10, 20);
	Position(300, 200);
	const Sent* status = Last(fAtoms.xdndStatus);
	ASSERT_NE(status, nullptr);
	EXPECT_EQ(status->to, kSource);
	EXPECT_EQ(status->data[0], long(kXid));
	EXPECT_EQ(status->data[1] & 1, 1);
	EXPECT_EQ(status->data[4], long(fAtoms.xdndActionCopy));

	Drop(4242);
	ASSERT_EQ(fWire.requested.size(), 1u);
	EXPECT_EQ(fWire.requested[0], fAtoms.utf8String);   // the type that says it is UTF-8
	EXPECT_EQ(fWire.requestTime, Time(4242));
	EXPECT_TRUE(fTarget.WaitsForData());
	Answer(8, "Disk \xc3\xa9", 7);

	ASSERT_EQ(fWire.delivered.size(), 1u);
	const DisplayEvent& event = fWire.delivered[0];
	EXPECT_EQ(fWire.deliveredTo, kWindow);
	EXPECT_EQ(event.type, DisplayEventType::DataDropped);
	EXPECT_EQ(event.dropped, DroppedData::Text);
	EXPECT_EQ(event.bytes, "Disk \xc3\xa9");
	EXPECT_EQ(event.screenWhere, BPoint(300, 200));
	const Sent* finished = Last(fAtoms.xdndFinished);
	ASSERT_NE(finished, nullptr);
	EXPECT_EQ(finished->to, kSource);
	EXPECT_EQ(finished->data[1] & 1, 1);
	EXPECT_FALSE(fTarget.WaitsForData());
}

TEST_F(XdndTargetTest, AColourWinsOverItsNameAsText)
{
	Enter({fAtoms.textPlain, fAtoms.color});
	Position(5, 6);
	Drop();
	ASSERT_EQ(fWire.requested.size(), 1u);
	EXPECT_EQ(fWire.requested[0], fAtoms.color);
	const uint16 values[4] = {0xff00, 0x8000, 0x0100, 0xffff};
	Answer(16, values, sizeof(values));
	ASSERT_EQ(fWire.delivered.size(), 1u);
	EXPECT_EQ(fWire.delivered[0].dropped, DroppedData::Color);
	EXPECT_EQ(fWire.delivered[0].bytes, std::string("\xff\x80\x01\xff", 4));
}

TEST_F(XdndTargetTest, ManyTypesAreReadFromTheSourcesListAndBounded)
{
	fWire.typeList.assign(XdndTarget::kMaxTypes, 9999);
	fWire.typeList.push_back(fAtoms.utf8String);   // past the bound: not seen
	Message(fAtoms.xdndEnter, {long(kSource), (5L << 24) | 1, 0, 0, 0});
	EXPECT_EQ(fWire.listAskedOf, kSource);
	Position(1, 1);
	EXPECT_EQ(Last(fAtoms.xdndStatus)->data[1] & 1, 0);

	fWire.typeList = {9999, XA_STRING};
	Message(fAtoms.xdndEnter, {long(kSource), (5L << 24) | 1, 0, 0, 0});
	Position(1, 1);
	EXPECT_EQ(Last(fAtoms.xdndStatus)->data[1] & 1, 1);
	Drop();
	EXPECT_EQ(fWire.requested.back(), Atom(XA_STRING));
}

TEST_F(XdndTargetTest, NothingReadableIsRefusedAndEndsAtOnce)
{
	Enter({9999, 9998});
	Position(1, 1);
	EXPECT_EQ(Last(fAtoms.xdndStatus)->data[1] & 1, 0);
	EXPECT_EQ(Last(fAtoms.xdndStatus)->data[4], long(None));
	Drop();
	EXPECT_TRUE(fWire.requested.empty());
	ASSERT_NE(Last(fAtoms.xdndFinished), nullptr);
	EXPECT_EQ(Last(fAtoms.xdndFinished)->data[1] & 1, 0);
	EXPECT_FALSE(fTarget.WaitsForData());
}

TEST_F(XdndTargetTest, MessagesThatDoNotFitTheDragAreIgnored)
{
	// No drag yet: positions and drops of anyone are not answered.
	Position(1, 1);
	Drop();
	EXPECT_TRUE(fWire.sent.empty());
	// Not XDND at all: left for the window's own handling.
	EXPECT_FALSE(Message(12345, {0, 0, 0, 0, 0}));
	// Too old, the wrong format, no source.
	Enter({fAtoms.utf8String}, 2);
	Message(fAtoms.xdndEnter, {long(kSource), 5L << 24, long(fAtoms.utf8String), 0, 0}, 8);
	Message(fAtoms.xdndEnter, {0, 5L << 24, long(fAtoms.utf8String), 0, 0});
	Position(1, 1);
	EXPECT_TRUE(fWire.sent.empty());

	Enter({fAtoms.utf8String});
	// Another source, or the drag's messages about another of our windows.
	Message(fAtoms.xdndPosition, {long(kSource + 1), 0, 0, 0, 0});
	Message(fAtoms.xdndPosition, {long(kSource), 0, 0, 0, 0}, 32, kXid + 1);
	Message(fAtoms.xdndDrop, {long(kSource + 1), 0, 0, 0, 0});
	EXPECT_TRUE(fWire.sent.empty());
	// A drop before any position has no point to land at.
	Drop();
	EXPECT_TRUE(fWire.requested.empty());
	EXPECT_EQ(Last(fAtoms.xdndFinished)->data[1] & 1, 0);

	// Leave ends the drag: a drop after it is no drop.
	Enter({fAtoms.utf8String});
	Position(1, 1);
	Message(fAtoms.xdndLeave, {long(kSource), 0, 0, 0, 0});
	Drop();
	EXPECT_TRUE(fWire.requested.empty());
	// Data nobody asked for is not delivered.
	Answer(8, "x", 1);
	EXPECT_TRUE(fWire.delivered.empty());
}

TEST_F(XdndTargetTest, DataThatNeverComesOrComesWrongIsGivenUp)
{
	struct Case {
		const char* name;
		int format;
		std::string bytes;
		bool missing;
	};
	const Case cases[] = {
		{"refused or too large", 8, "", true},
		{"empty text", 8, "", false},
		{"text in 32-bit items", 32, "abcd", false},
		{"only a NUL", 8, std::string(1, '\0'), false},
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.name);
		fWire = RecordingWire();
		Enter({fAtoms.utf8String});
		Position(1, 1);
		Drop();
		if (test.missing)
			fTarget.DataArrived(std::nullopt);
		else
			Answer(test.format, test.bytes.data(), test.bytes.size());
		EXPECT_TRUE(fWire.delivered.empty());
		ASSERT_NE(Last(fAtoms.xdndFinished), nullptr);
		EXPECT_EQ(Last(fAtoms.xdndFinished)->data[1] & 1, 0);
	}

	// A colour answered with text.
	fWire = RecordingWire();
	Enter({fAtoms.color});
	Position(1, 1);
	Drop();
	Answer(8, "\xff\xff\xff\xff\xff\xff\xff\xff", 8);
	EXPECT_TRUE(fWire.delivered.empty());

	// No answer: the deadline ends the wait, and a later drag is served again.
	fWire = RecordingWire();
	Enter({fAtoms.utf8String});
	Position(1, 1);
	Drop();
	EXPECT_EQ(fTarget.Deadline(), fNow + XdndTarget::kDataTimeout);
	// Meanwhile another drag is not taken on.
	Enter({fAtoms.textPlain});
	fTarget.Expire(fNow + XdndTarget::kDataTimeout - 1);
	EXPECT_EQ(CountSent(fAtoms.xdndFinished), 0u);
	fTarget.Expire(fNow + XdndTarget::kDataTimeout);
	EXPECT_EQ(CountSent(fAtoms.xdndFinished), 1u);
	EXPECT_EQ(fTarget.Deadline(), B_INFINITE_TIMEOUT);
	Answer(8, "late", 4);
	EXPECT_TRUE(fWire.delivered.empty());
	Enter({fAtoms.textPlain});
	Position(2, 2);
	Drop();
	Answer(8, "next", 4);
	ASSERT_EQ(fWire.delivered.size(), 1u);
	EXPECT_EQ(fWire.delivered[0].bytes, "next");
}

}  // namespace
}  // namespace kit
