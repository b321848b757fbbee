// The command line of a kit program. Programs are configured through their settings files and
// windows only, so the command line knows just --help and --version (both print and exit 0)
// and the program's own operands (a file to read); anything else is a usage error: one line
// saying what is wrong, then the usage line, on standard error, exit status 2. Read before
// anything else starts, so `--version` works without a display.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kit {

struct ProgramInfo {
	const char* name;         // as typed, lower case: "kez"
	const char* operands;     // for the usage line: "" or "FILE..."
	const char* summary;      // one sentence on what the program does
	const char* details;      // further lines for --help, or ""
	const char* version;      // "0.3.0"
	int minOperands;
	int maxOperands;          // -1: any number
};

struct CommandLine {
	enum class Outcome { kRun, kHelp, kVersion, kUsageError };
	Outcome outcome = Outcome::kRun;
	std::vector<std::string> operands;   // in order, once the outcome is kRun
	std::string error;                   // the one line for kUsageError, without the name
};

// Reads argv[1..argc-1]. The first --help (-h) or --version decides; "--" ends the options,
// and "-" alone is an operand.
CommandLine ParseCommandLine(int argc, const char* const* argv, const ProgramInfo& info);

// The one usage line: "Usage: kez [--help] [--version]", the operands after it.
std::string UsageLine(const ProgramInfo& info);
// What --help prints: the usage, the summary, the details and the two options.
std::string HelpText(const ProgramInfo& info);
// What --version prints: "kez 0.3.0".
std::string VersionText(const ProgramInfo& info);

// Parses and answers: nullopt when the program is to run (with the operands in `operands`,
// which may be null when it takes none), otherwise the exit status once the help, the version
// or the usage error is printed.
std::optional<int> HandleCommandLine(int argc, const char* const* argv, const ProgramInfo& info,
	std::vector<std::string>* operands);

}  // namespace kit
