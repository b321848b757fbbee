#include "kit/app/HeldWakes.h"

#include "kit/app/Port.h"

namespace kit {

namespace {

thread_local HeldWakes* tHeld = nullptr;

}  // namespace

HeldWakes::HeldWakes()
	:
	fOuter(tHeld == nullptr)
{
	if (fOuter)
		tHeld = this;
}

HeldWakes::~HeldWakes()
{
	if (!fOuter)
		return;
	tHeld = nullptr;
	for (size_t i = 0; i < fCount; i++) {
		fPorts[i]->Wake();
		fPorts[i].reset();
	}
}

bool HeldWakes::Hold(const std::shared_ptr<Port>& port)
{
	HeldWakes* held = tHeld;
	if (held == nullptr || port == nullptr)
		return false;
	for (size_t i = 0; i < held->fCount; i++) {
		if (held->fPorts[i] == port)
			return true;
	}
	if (held->fCount == held->fPorts.size())
		return false;
	held->fPorts[held->fCount++] = port;
	return true;
}

}  // namespace kit
