// Who made Kez and how to reach them: every text naming the program, its version, its makers
// and their addresses lives here, so that a new release or a new address is one edit.
// Constants only; usable from any thread.
#pragma once

// The program's name as windows and the About window show it.
inline constexpr const char* kProgramName = "Kez";
// The version stamped into the user settings at exit and compared at start.
inline constexpr const char* kKezVersion = "0.3.0";

// The makers, as the About window and its mail and bookmark files name them.
inline constexpr const char* kAuthorName = "The Kez developers";
inline constexpr const char* kAuthorEmail = "kez@example.org";
inline constexpr const char* kHomePage = "https://kez.example.org/";
inline constexpr const char* kCreditLine = "Made by the Kez developers";
inline constexpr const char* kNoticeLine = "\xc2\xa9 The Kez developers 2026";

// The ready-made mail and bookmark the About window's addresses open.
inline constexpr const char* kMailSubject =
	"Just reply to this fake e-mail to reach the author of Kez...";
inline constexpr const char* kMailNote =
	"Any mail program can be used this way: reply to this mail and your message goes to the "
	"makers of Kez.\nYou can also drag the address from the About window into any text field.\n";
inline constexpr const char* kBookmarkTitle = "Kez Home Page";

// "Version 0.3.0 x86": the version and the processor family the program was built for.
const char* VersionLine();
// Where and when this executable was built.
const char* BuildLine();
