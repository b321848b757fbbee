#!/usr/bin/env python3
"""set_wallpaper.py RRGGBB: paints the root window with one colour as a desktop's wallpaper
setter does: a pixmap of the screen's size as the root's background, published in
_XROOTPMAP_ID and ESETROOT_PMAP_ID (what compositing managers draw the desktop from; a
plain xsetroot -solid publishes nothing, so they show their own grey), and kept after this
program exits."""
import ctypes
import sys

x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XCreatePixmap.restype = ctypes.c_ulong
x.XCreateGC.restype = ctypes.c_void_p
x.XInternAtom.restype = ctypes.c_ulong
for name in ("XDefaultRootWindow", "XDisplayWidth", "XDisplayHeight", "XDefaultDepth",
             "XDefaultScreen"):
    getattr(x, name).argtypes = [ctypes.c_void_p] + ([ctypes.c_int] if name in (
        "XDisplayWidth", "XDisplayHeight", "XDefaultDepth") else [])
x.XCreatePixmap.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_uint, ctypes.c_uint,
                            ctypes.c_uint]
x.XCreateGC.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_void_p]
x.XSetForeground.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_ulong]
x.XFillRectangle.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p, ctypes.c_int,
                             ctypes.c_int, ctypes.c_uint, ctypes.c_uint]
x.XSetWindowBackgroundPixmap.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong]
x.XClearWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong,
                              ctypes.c_int, ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
x.XSetCloseDownMode.argtypes = [ctypes.c_void_p, ctypes.c_int]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]

XA_PIXMAP = 20
PROP_MODE_REPLACE = 0
RETAIN_PERMANENT = 1

colour = int(sys.argv[1].lstrip("#"), 16)
display = x.XOpenDisplay(None)
if not display:
    sys.exit("set_wallpaper: no display")
screen = x.XDefaultScreen(display)
root = x.XDefaultRootWindow(display)
width, height = x.XDisplayWidth(display, screen), x.XDisplayHeight(display, screen)
pixmap = x.XCreatePixmap(display, root, width, height, x.XDefaultDepth(display, screen))
gc = x.XCreateGC(display, pixmap, 0, None)
x.XSetForeground(display, gc, colour)   # a TrueColor screen: the pixel is the colour
x.XFillRectangle(display, pixmap, gc, 0, 0, width, height)
x.XSetWindowBackgroundPixmap(display, root, pixmap)
x.XClearWindow(display, root)
value = ctypes.c_ulong(pixmap)
for name in (b"_XROOTPMAP_ID", b"ESETROOT_PMAP_ID"):
    x.XChangeProperty(display, root, x.XInternAtom(display, name, 0), XA_PIXMAP, 32,
                      PROP_MODE_REPLACE, ctypes.byref(value), 1)
x.XSetCloseDownMode(display, RETAIN_PERMANENT)
x.XCloseDisplay(display)
