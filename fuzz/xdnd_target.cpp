// libFuzzer target: the receiving side of XDND played by a hostile X client. The input is a
// script of client messages (Enter, Position, Leave, Drop or anything else, any format and
// values, to our window or another), answers to the data request (any format and bytes, or
// none), type lists and the passing of time. What reaches the kit must be a text drop of
// valid UTF-8 within the bound or a four-byte colour, for our window only; no drop waits past
// its deadline. Seeds: fuzz/corpus/xdnd_target/.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kit/display/x11/TransferData.h"
#include "kit/display/x11/XdndTarget.h"

namespace {

using namespace kit;

constexpr DisplayWindowId kWindow = 5;
constexpr Window kXid = 0x200001;

class Wire : public XdndTarget::Wire {
public:
	void Send(Window, Atom, const XdndTarget::MessageData&) override {}
	std::vector<Atom> TypeList(Window) override { return typeList; }
	void RequestData(Atom, Time) override {}
	void Deliver(DisplayWindowId window, DisplayEvent& event) override
	{
		if (window != kWindow || event.type != DisplayEventType::DataDropped)
			abort();
		const auto* bytes = reinterpret_cast<const unsigned char*>(event.bytes.data());
		if (event.dropped == DroppedData::Color && event.bytes.size() != 4)
			abort();
		if (event.dropped == DroppedData::Text && (event.bytes.empty()
				|| !IsValidUtf8(bytes, event.bytes.size())
				|| event.bytes.size() > 2 * kMaxTransferTextBytes))
			abort();
	}

	std::vector<Atom> typeList;
};

class Reader {
public:
	Reader(const uint8_t* data, size_t size) : fData(data), fSize(size) {}
	bool AtEnd() const { return fAt >= fSize; }
	uint8_t Byte() { return fAt < fSize ? fData[fAt++] : 0; }
	long Long()
	{
		int32_t value = 0;
		for (int i = 0; i < 4; i++)
			value = int32_t(uint32_t(value) << 8 | Byte());
		return value;
	}
	std::vector<unsigned char> Bytes(size_t count)
	{
		std::vector<unsigned char> bytes;
		while (bytes.size() < count && !AtEnd())
			bytes.push_back(Byte());
		return bytes;
	}

private:
	const uint8_t* fData;
	size_t fSize;
	size_t fAt = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	X11TransferAtoms atoms;
	Atom next = 10;
	for (Atom* atom : {&atoms.xdndEnter, &atoms.xdndPosition, &atoms.xdndLeave, &atoms.xdndDrop,
			 &atoms.xdndStatus, &atoms.xdndFinished, &atoms.xdndActionCopy, &atoms.utf8String,
			 &atoms.textPlain, &atoms.textPlainUtf8, &atoms.color, &atoms.incr})
		*atom = next++;
	const Atom messageTypes[] = {atoms.xdndEnter, atoms.xdndPosition, atoms.xdndLeave,
		atoms.xdndDrop, 99};
	const Atom dataTypes[] = {atoms.utf8String, atoms.textPlain, atoms.textPlainUtf8,
		atoms.color, 31 /* STRING */, 98};
	Wire wire;
	XdndTarget target(atoms, wire);
	bigtime_t now = 1000000;
	Reader in(data, size);
	while (!in.AtEnd()) {
		uint8_t op = in.Byte();
		switch ((op & 0x7f) % 5) {
			case 0: {
				Atom type = messageTypes[in.Byte() % 5];
				int format = (in.Byte() & 1) ? 32 : 8;
				Window xid = (in.Byte() & 3) ? kXid : kXid + 1;
				XdndTarget::MessageData message;
				for (long& value : message)
					value = in.Long();
				// Types in an Enter are drawn from what the target knows, mostly.
				if (type == atoms.xdndEnter && (op & 0x80)) {
					for (int i = 2; i < 5; i++)
						message[size_t(i)] = long(dataTypes[size_t(message[size_t(i)]) % 6]);
				}
				target.Receive(kWindow, xid, type, format, message, now);
				break;
			}
			case 1: {
				PropertyData answer;
				uint8_t shape = in.Byte();
				answer.format = shape & 1 ? 8 : shape & 2 ? 16 : 32;
				answer.type = dataTypes[(shape >> 2) % 6];
				size_t length = size_t(in.Byte()) * ((shape & 0x80) ? 129 : 1);
				answer.bytes = in.Bytes(length);
				target.DataArrived(answer);
				break;
			}
			case 2:
				target.DataArrived(std::nullopt);
				break;
			case 3: {
				now += bigtime_t(in.Byte()) * 50000;
				target.Expire(now);
				if (target.WaitsForData() && target.Deadline() < now)
					abort();
				break;
			}
			case 4: {
				wire.typeList.clear();
				size_t count = in.Byte();
				for (size_t i = 0; i < count && !in.AtEnd(); i++)
					wire.typeList.push_back(dataTypes[in.Byte() % 6]);
				break;
			}
		}
	}
	target.Expire(now + XdndTarget::kDataTimeout);
	if (target.WaitsForData())
		abort();
	return 0;
}
