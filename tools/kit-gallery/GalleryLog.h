// GalleryLog: kit-gallery's lines on stdout, the interface the end-to-end tests read. Every
// line is written whole and flushed at once; lines come from the window thread and from menu
// tracking threads, so one lock keeps them apart.
#pragma once

#include <string>

#include "kit/support/Rect.h"
#include "kit/support/SupportDefs.h"

class BView;

// Prints one line (without its newline) and flushes. Thread-safe.
void GalleryLine(const std::string& line);
// Formats like printf, then GalleryLine.
void GalleryLinef(const char* format, ...) __attribute__((format(printf, 1, 2)));
// "frame NAME l t r b" for a rectangle in screen coordinates, rounded to whole pixels.
void GalleryFrame(const char* name, BRect screenRect);
// A message code as its four characters when they are printable ("btn_"), else as 0x hex.
std::string CodeText(uint32 what);
// Spaces in a name become '-', so every printed name is one word for the scripts.
std::string Word(const char* text);
