// BArchivable: objects that store themselves into a message (an "archive") and are rebuilt
// from one by a class factory. Archive() writes the "class" entry: the first "class" item of
// an archive names the most derived class, and subclasses may add further names after it
// (a window archive reads "MainWindow", "SmartWindow"). A replicant archive also carries
// "add_on", the signature of the application whose code the class lives in.
//
// The factory is a process-wide registry from class name to instantiation function. A class
// registers itself in its own .cpp file with a static registrar:
//
//     static kit::ArchivableRegistrar sRegistrar("ChartView", &ChartView::Instantiate);
//
// Note that a static library only links object files that something references; a program
// that instantiates a class it never names must reference that class's file some other way.
// The registry is thread-safe; registration normally happens before main().
#pragma once

#include <string>

#include "kit/support/SupportDefs.h"

class BMessage;

inline constexpr const char* B_CLASS_FIELD = "class";
inline constexpr const char* B_ADD_ON_FIELD = "add_on";

class BArchivable {
public:
	BArchivable();
	// The archive constructor: the base reads nothing from `from`.
	explicit BArchivable(BMessage* from);
	virtual ~BArchivable();

	// Adds "class" (string) = the demangled name of this object's dynamic class to `into`.
	// B_BAD_VALUE when `into` is null. Subclasses call their base's Archive first.
	virtual status_t Archive(BMessage* into, bool deep = true) const;

	// The base class cannot be instantiated: always null. Subclasses hide this with their
	// own, which checks the archive with validate_instantiation first.
	static BArchivable* Instantiate(BMessage* from);
};

using instantiation_func = BArchivable* (*)(BMessage* archive);

// Rebuilds an object from an archive: the archive's "class" items are tried in order and the
// first registered class instantiates it (the most derived one, in archives written by
// Archive()). Null when `from` is null, has no "class", names no registered class, or the
// class's function refuses it. Code is never loaded: "add_on" is not consulted, every class
// the program can rebuild is linked into it.
BArchivable* instantiate_object(BMessage* from);

// True when one of the "class" items of `from` is `className`: the check an Instantiate
// function makes before it builds anything.
bool validate_instantiation(BMessage* from, const char* className);

// The function registered for `className`, or null.
instantiation_func find_instantiation_func(const char* className);

namespace kit {

// Registers `func` under `className`. False (and nothing changes) when either is null or
// the name is already registered with another function; registering the same pair twice is
// harmless.
bool RegisterArchivable(const char* className, instantiation_func func);

class ArchivableRegistrar {
public:
	ArchivableRegistrar(const char* className, instantiation_func func)
	{
		RegisterArchivable(className, func);
	}
};

// The name Archive() writes for `object`: its dynamic type, demangled ("ChartView",
// "kit::Foo").
std::string ArchiveClassName(const BArchivable& object);

}  // namespace kit
