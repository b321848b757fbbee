// X11Window: one top-level X window of the backend: owns the X window id, its input context
// and its image, tells the window manager what the window wants (title, class, position,
// size limits, decorations, protocols) and remembers what the server last told about it.
// Display thread only.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>
#include <string>

#include "kit/display/Display.h"
#include "kit/display/x11/X11Image.h"
#include "kit/display/x11/X11Shape.h"

namespace kit {

class X11Connection;
struct X11Atoms;

class X11Window {
public:
	// Creates the X window (not yet shown) for `spec`. `listener` is not owned. `inputMethod`
	// may be null. `compositing`: a compositing manager runs on the screen.
	X11Window(X11Connection& connection, const X11Atoms& atoms, XIM inputMethod,
		DisplayWindowId id, const DisplayWindowSpec& spec, DisplayListener* listener,
		bool compositing);
	// Destroys the X window, unless the connection is lost.
	~X11Window();

	X11Window(const X11Window&) = delete;
	X11Window& operator=(const X11Window&) = delete;

	DisplayWindowId Id() const { return fId; }
	Window Xid() const { return fXid; }
	DisplayListener* Listener() const { return fListener; }
	XIC InputContext() const { return fInputContext; }
	bool IsPopUp() const { return fPopUp; }

	void SetTitle(const std::string& title);
	void SetFrame(BRect frame);
	void SetSizeLimits(BRect limits);
	void Show();
	void Hide();
	void Minimize(bool minimize);
	// With a window manager, asks it (EWMH); without one, raises and focuses directly.
	void Activate();

	// The content frame in screen coordinates, as last configured.
	BRect Frame() const { return fFrame; }
	// Records a frame the server reported; returns whether it differs from the last one.
	bool UpdateFrame(BRect frame);
	// Records the iconic state from WM_STATE; returns whether it changed.
	bool UpdateMinimized(bool minimized);

	// The image that Present's pixels are sent from, made or remade to `width` x `height`.
	// Null when none could be made.
	X11Image* ImageOfSize(int32 width, int32 height, bool tryShm);
	// A shared image is busy from a send until the server reports it has read the pixels.
	bool ImageBusy() const { return fImageBusy; }
	// Whether ImageOfSize would keep the image it has.
	bool ImageSizeIs(int32 width, int32 height) const
	{
		return fImage != nullptr && fImage->Width() == width && fImage->Height() == height;
	}
	// The drawn pixels of a see-through window; null for other windows (and without the shape
	// extension).
	ShapeMask* Shape() const { return fShape.get(); }
	// The window's own graphics context, for a window of another depth than the screen's (an
	// ARGB see-through window); null: the display's.
	GC OwnGC() const { return fOwnGC; }
	// Sends the shape of the drawn pixels to the server: the input shape of a window whose
	// alpha a compositing manager blends, the bounding shape otherwise.
	void ApplyShape();
	// A compositing manager started or stopped: a see-through window changes which shape
	// follows its drawn pixels, so it stays see-through either way.
	void SetCompositing(bool compositing);
	void SetImageBusy(bool busy) { fImageBusy = busy; }

private:
	void SetClassAndProtocols();
	void SetNormalHints();
	void SetWindowType(const DisplayWindowSpec& spec);
	bool ChooseArgbVisual();
	bool BlendsAlpha() const;

	X11Connection& fConnection;
	const X11Atoms& fAtoms;
	DisplayWindowId fId;
	DisplayListener* fListener;
	Window fXid = None;
	XIC fInputContext = nullptr;
	std::unique_ptr<X11Image> fImage;
	bool fImageBusy = false;
	std::unique_ptr<ShapeMask> fShape;
	// A see-through window has an ARGB visual where the server offers one.
	Visual* fVisual = nullptr;
	int fDepth = 0;
	Colormap fColormap = 0;
	GC fOwnGC = nullptr;
	BRect fFrame;
	BRect fSizeLimits;
	bool fResizable;
	bool fPopUp;
	bool fCompositing;
	bool fMinimized = false;
};

}  // namespace kit
