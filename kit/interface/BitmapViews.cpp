// BBitmap: the members for bitmaps that accept views; they forward to the bitmap's
// kit::OffscreenHost (null for other bitmaps, which then refuse).
#include "kit/interface/Bitmap.h"
#include "kit/interface/OffscreenHost.h"
#include "kit/interface/View.h"

void BBitmap::AddChild(BView* view)
{
	if (fHost != nullptr)
		fHost->TopView()->AddChild(view);
}

bool BBitmap::RemoveChild(BView* view)
{
	return fHost != nullptr && fHost->TopView()->RemoveChild(view);
}

int32 BBitmap::CountChildren() const
{
	return fHost != nullptr ? fHost->TopView()->CountChildren() : 0;
}

BView* BBitmap::ChildAt(int32 index) const
{
	return fHost != nullptr ? fHost->TopView()->ChildAt(index) : nullptr;
}

BView* BBitmap::FindView(const char* name) const
{
	if (fHost == nullptr)
		return nullptr;
	BView* top = fHost->TopView();
	for (int32 i = 0; i < top->CountChildren(); i++) {
		if (BView* found = top->ChildAt(i)->FindView(name))
			return found;
	}
	return nullptr;
}

BView* BBitmap::FindView(BPoint point) const
{
	if (fHost == nullptr)
		return nullptr;
	BView* found = kit::ViewPrivate::ViewAt(*fHost->TopView(), point);
	return found != fHost->TopView() ? found : nullptr;
}

bool BBitmap::Lock()
{
	return fHost != nullptr && fHost->Lock();
}

void BBitmap::Unlock()
{
	if (fHost != nullptr)
		fHost->Unlock();
}

bool BBitmap::IsLocked() const
{
	return fHost != nullptr && fHost->IsLocked();
}
