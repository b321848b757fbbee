// BFlattenable: the interface of objects that turn themselves into bytes and back, so that a
// message can carry them (BMessage::AddFlat / FindFlat) under their own type code. The
// virtual functions are in the platform's slot order; subclasses keep it.
#pragma once

#include "kit/support/SupportDefs.h"

class BFlattenable {
public:
	virtual ~BFlattenable();

	// True when every object of the class flattens to the same number of bytes.
	virtual bool IsFixedSize() const = 0;
	// The type code the flattened bytes are stored under.
	virtual type_code TypeCode() const = 0;
	virtual ssize_t FlattenedSize() const = 0;
	// Writes FlattenedSize() bytes into `buffer` (which holds `size` bytes); B_OK or an error.
	virtual status_t Flatten(void* buffer, ssize_t size) const = 0;
	// Whether Unflatten accepts bytes stored under `code`; by default only TypeCode().
	virtual bool AllowsTypeCode(type_code code) const;
	// Rebuilds the object from `size` bytes stored under `code`. The bytes may be untrusted:
	// an implementation checks them and fails with an error instead of reading past them.
	virtual status_t Unflatten(type_code code, const void* buffer, ssize_t size) = 0;
};
