// TeamConnection: one socket between this team and another, as the transport's I/O thread
// sees it: the bytes read so far (cut into frames by a FrameDecoder), the bytes still to
// write, and a received message held back while its looper's queue is full (the socket is
// not read meanwhile, so a flood pushes back on its sender instead of growing a queue).
// Owned and used by the I/O thread only (TeamTransport.cpp).
#pragma once

#include <memory>
#include <vector>

#include "kit/app/IpcFrame.h"
#include "kit/app/Message.h"
#include "kit/app/MessageAddress.h"
#include "kit/storage/FileDescriptor.h"
#include "kit/support/SupportDefs.h"

namespace kit {

class TeamConnection {
public:
	// `peer` is the other team: the one connected to (outgoing) or the connecting process
	// (incoming, from its credentials).
	TeamConnection(FileDescriptor fd, team_id peer, bool outgoing, uint64 id);

	int Fd() const { return fFd.Get(); }
	team_id Peer() const { return fPeer; }
	bool IsOutgoing() const { return fOutgoing; }
	uint64 Id() const { return fId; }

	// Reads what the socket holds into the decoder, at most `limit` bytes. False once the
	// peer closed or failed.
	bool Read(size_t limit);
	FrameDecoder& Decoder() { return fDecoder; }
	const FrameDecoder& Decoder() const { return fDecoder; }

	void Queue(const std::vector<char>& bytes);
	size_t PendingWrite() const { return fOut.size() - fOutStart; }
	// Writes as much as the socket takes. False on a write error (the peer is gone).
	bool Write();

	// A message waiting for room in its looper's queue.
	bool IsHolding() const { return fHeld != nullptr; }
	void Hold(const Address& target, std::unique_ptr<BMessage> message);
	const Address& HeldTarget() const { return fHeldTarget; }
	std::unique_ptr<BMessage> TakeHeld() { return std::move(fHeld); }
	BMessage* Held() const { return fHeld.get(); }

	bool IsClosed() const { return fClosed; }
	void MarkClosed() { fClosed = true; }

	// Time keeping for the receiver's time-outs (TeamTransportLoop.cpp): when the connection
	// opened, whether a whole frame has come yet, and since when the frame that is buffered
	// only in part has been coming.
	bigtime_t Opened() const { return fOpened; }
	bool HasSpoken() const { return fSpoken; }
	bigtime_t PartialSince() const { return fPartialSince; }
	// After frames were taken out of the decoder (`took`: how many) at `now`.
	void NoteFrames(int took, bigtime_t now);
	// The receiver did not read for reasons of its own (a held message): the partial frame's
	// clock starts again.
	void RestartPartialClock(bigtime_t now);

private:
	FileDescriptor fFd;
	const team_id fPeer;
	const bool fOutgoing;
	const uint64 fId;
	FrameDecoder fDecoder;
	std::vector<char> fOut;
	size_t fOutStart = 0;
	Address fHeldTarget;
	std::unique_ptr<BMessage> fHeld;
	bool fClosed = false;
	const bigtime_t fOpened;
	bool fSpoken = false;
	bigtime_t fPartialSince = 0;   // 0: no partial frame
};

}  // namespace kit
