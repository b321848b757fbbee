// Messages that the message tests and the fuzz seeds share: a settings file as Kez writes it,
// a message holding every field type, and a few shapes (empty, deeply nested, a drop).
// Each builder gives the same message every time, so its flattened bytes can be compared
// with the seed files committed in fuzz/corpus/message_unflatten/.
#pragma once

#include <string>
#include <vector>

#include "kit/app/Message.h"

namespace sample {

// A per-user settings store: 'pref' with "Version", "Sysinfo", and a "MainWindow" archive
// that holds a chart holder with three chart archives (colours as 4-byte raw items, fonts as
// 152-byte 'FONt' records, value sources as nested archives).
BMessage UserSettings();
// The machine-wide store: the 160-byte uptime table and its companion counters.
BMessage CommonSettings();
// One field of every type the kit knows, several with more than one item, plus raw data of
// fixed and variable size, a messenger, a nested message, and a reply address and a drop
// point in the header.
BMessage EveryType();
// `depth` messages nested in one another, each in the field "inner".
BMessage Nested(int depth);

struct Seed {
	std::string fileName;
	BMessage message;
};
// The fuzz seeds: the messages above (and an empty one), with their file names.
std::vector<Seed> Seeds();

// The flattened bytes of `message` (the test fails when flattening does).
std::vector<char> Flat(const BMessage& message);

}  // namespace sample
