// TargetRegistry: the team's directory of message targets. Handler tokens map to their
// handler and the port of the looper that holds it; port ids map to ports; looper threads
// map to their looper. One mutex guards all three, so "is this handler still in that
// looper" is answered in one step. Tokens and port ids are never reused, so a stale
// address can never reach a newer object. Every member is thread-safe.
#pragma once

#include <memory>
#include <mutex>
#include <unordered_map>

#include "kit/support/SupportDefs.h"

class BHandler;
class BLooper;

namespace kit {

class Port;

class TargetRegistry {
public:
	// The team's registry; it lives until the process ends, so late users at exit are safe.
	static TargetRegistry& Default();

	// A new token for `handler`, not in any looper yet.
	int32 AddHandler(BHandler* handler);
	void RemoveHandler(int32 token);
	// Records that the handler of `token` now belongs to the looper of `port` (-1: none).
	void SetHandlerPort(int32 token, port_id port);

	// A new id for `port` (which is told its id); the registry shares ownership.
	port_id AddPort(const std::shared_ptr<Port>& port);
	void RemovePort(port_id id);
	std::shared_ptr<Port> FindPort(port_id id) const;
	// The port of the looper the handler of `token` belongs to, or null.
	std::shared_ptr<Port> PortOfHandler(int32 token) const;

	// The handler of `token` if it still belongs to the looper of `port`, else null.
	BHandler* FindHandler(int32 token, port_id port) const;
	// Whether `port` is open and `token` names kPreferredToken or one of its handlers.
	bool IsValid(port_id port, int32 token) const;

	void SetThreadLooper(thread_id thread, BLooper* looper);   // null removes
	BLooper* LooperForThread(thread_id thread) const;

private:
	TargetRegistry() = default;

	struct HandlerEntry {
		BHandler* handler;   // not owned
		port_id port;
	};

	mutable std::mutex fMutex;
	int32 fNextToken = 1;       // guarded by fMutex
	port_id fNextPort = 1;      // guarded by fMutex
	std::unordered_map<int32, HandlerEntry> fHandlers;             // guarded by fMutex
	std::unordered_map<port_id, std::shared_ptr<Port>> fPorts;     // guarded by fMutex
	std::unordered_map<thread_id, BLooper*> fThreadLoopers;        // guarded by fMutex
};

}  // namespace kit
