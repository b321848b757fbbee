// HeadlessDisplay's drags: the running drag's spec and listener, fed by the injected pointer.
// Runs on the thread that starts the drag (a window's) and on the injecting thread; a listener
// is only called with fDragMutex held, so it is never deleted while it runs.
#include "kit/display/headless/HeadlessDisplay.h"

namespace kit {

status_t HeadlessDisplay::StartDrag(const DragSpec& spec, std::unique_ptr<DragListener> listener)
{
	if (listener == nullptr || spec.width <= 0 || spec.height <= 0)
		return B_BAD_VALUE;
	if (!spec.image.empty() && spec.image.size() != size_t(spec.width) * size_t(spec.height))
		return B_BAD_VALUE;
	CancelDrag();
	std::lock_guard<std::mutex> drag(fDragMutex);
	std::lock_guard<std::mutex> guard(fMutex);
	fDrag = std::make_unique<Drag>();
	fDrag->spec = spec;
	fDrag->listener = std::move(listener);
	return B_OK;
}

bool HeadlessDisplay::Dragging() const
{
	std::lock_guard<std::mutex> guard(fMutex);
	return fDrag != nullptr;
}

void HeadlessDisplay::DragSourceRelease(DisplayEvent* event) const
{
	std::lock_guard<std::mutex> guard(fMutex);
	if (fDrag == nullptr)
		return;
	const Window* source = Find(fDrag->spec.source);
	if (source == nullptr)
		return;
	event->window = fDrag->spec.source;
	event->where = fMouse - source->spec.frame.LeftTop();
}

DragPosition HeadlessDisplay::PositionLocked(DisplayWindowId preferred, uint32 modifiers) const
{
	DragPosition position;
	position.screenWhere = fMouse;
	position.buttons = fButtons;
	position.modifiers = modifiers;
	auto holds = [this](const Window& window) {
		return window.shown && !window.minimized && window.spec.frame.Contains(fMouse);
	};
	const Window* under = Find(preferred);
	if (under == nullptr || !holds(*under)) {
		under = nullptr;
		for (auto it = fWindows.rbegin(); it != fWindows.rend() && under == nullptr; ++it) {
			if (holds(it->second))
				under = &it->second;
		}
	}
	if (under != nullptr)
		position.over = under->spec.owner;
	else
		position.overDesktop = true;   // the headless screen has no windows but ours
	return position;
}

void HeadlessDisplay::DragPointer(DisplayWindowId id, bool released, uint32 modifiers)
{
	std::unique_ptr<Drag> ended;
	std::lock_guard<std::mutex> drag(fDragMutex);
	DragPosition position;
	DragListener* listener;
	{
		std::lock_guard<std::mutex> guard(fMutex);
		if (fDrag == nullptr)
			return;
		position = PositionLocked(id, modifiers);
		listener = fDrag->listener.get();
		if (released)
			ended = std::move(fDrag);
	}
	if (released)
		listener->DragEnded(position, true);
	else
		listener->DragMoved(position);
}

void HeadlessDisplay::CancelDrag(DisplayWindowId source)
{
	std::lock_guard<std::mutex> drag(fDragMutex);
	std::unique_ptr<Drag> ended;
	DragPosition position;
	{
		std::lock_guard<std::mutex> guard(fMutex);
		if (fDrag == nullptr || (source != kNoDisplayWindow && fDrag->spec.source != source))
			return;
		ended = std::move(fDrag);
		position = PositionLocked(kNoDisplayWindow, 0);
	}
	ended->listener->DragEnded(position, false);
}

bool HeadlessDisplay::IsDragging() const
{
	return Dragging();
}

DragSpec HeadlessDisplay::CurrentDrag() const
{
	std::lock_guard<std::mutex> guard(fMutex);
	return fDrag != nullptr ? fDrag->spec : DragSpec();
}

BRect HeadlessDisplay::DragFrame() const
{
	std::lock_guard<std::mutex> guard(fMutex);
	if (fDrag == nullptr)
		return BRect();
	BPoint leftTop = fMouse - fDrag->spec.offset;
	return BRect(leftTop.x, leftTop.y, leftTop.x + float(fDrag->spec.width - 1),
		leftTop.y + float(fDrag->spec.height - 1));
}

}  // namespace kit
