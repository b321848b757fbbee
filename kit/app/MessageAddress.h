// Where a message goes and where its reply goes: the kit's internal addressing, shared by
// BMessage (reply address in its header), BMessenger (its target) and the loopers.
//
// An address names a team (the process id), a port (one per looper, plus short-lived reply
// ports of synchronous sends) and a handler token. Ports and tokens are never reused within
// a team, so an address whose looper or handler is gone stays invalid forever and a message
// for it is dropped instead of reaching some newer object.
#pragma once

#include <memory>

#include "kit/support/Point.h"
#include "kit/support/SupportDefs.h"

class BMessage;

namespace kit {

inline constexpr int32 kNullToken = -1;        // no handler
inline constexpr int32 kPreferredToken = -2;   // the looper's preferred handler

struct Address {
	team_id team = -1;
	port_id port = -1;
	int32 token = kNullToken;

	bool IsSet() const { return team >= 0 && port >= 0; }
	bool operator==(const Address& other) const
	{
		return team == other.team && port == other.port && token == other.token;
	}
	bool operator!=(const Address& other) const { return !(*this == other); }
	bool operator<(const Address& other) const
	{
		if (team != other.team)
			return team < other.team;
		if (port != other.port)
			return port < other.port;
		return token < other.token;
	}
};

// Delivery state a message carries besides its fields. Only the reply address, the flags
// and the drop point are flattened; `previous` and `target` stay in the process.
struct MessageHeader {
	int32 target = kNullToken;      // handler token of the looper's queue entry
	Address replyTo;                // where SendReply goes
	bool sourceWaiting = false;     // the sender blocks on replyTo for an answer
	bool replyDone = false;         // SendReply already answered this message
	bool isReply = false;
	bool wasDelivered = false;
	bool isRemote = false;          // came from another team
	// The team whose connection carried a remote message, as the transport knows it (the
	// reply address is the sender's to write, and so says nothing about who sent it).
	team_id sourceTeam = -1;
	bool wasDropped = false;
	BPoint dropPoint;               // screen coordinates of the drop
	BPoint dropOffset;              // pointer offset within the dragged image
	std::shared_ptr<const BMessage> previous;   // for a reply: the message it answers
	// Held by the queued message until it is handled and deleted; a sender that keeps the
	// other reference knows whether its last message is still pending (kit::LatestOnlySender).
	// Not copied with the message, never flattened.
	std::shared_ptr<const void> deliveryToken;
};

// Gives the looper, messenger and transport code access to a message's header.
class MessagePrivate {
public:
	static MessageHeader& Header(BMessage& message);
	static const MessageHeader& Header(const BMessage& message);
};

}  // namespace kit
