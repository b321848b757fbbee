// --help, --version and usage errors, the same for every kit program (see CommandLine.h).
#include "kit/app/CommandLine.h"

#include <cstdio>
#include <cstring>

namespace kit {

namespace {

bool IsOption(const char* argument)
{
	return argument[0] == '-' && argument[1] != '\0';
}

std::string OperandError(const ProgramInfo& info, size_t count, const char* extra)
{
	if (extra != nullptr)
		return std::string("unexpected argument '") + extra + "'";
	if (count < size_t(info.minOperands))
		return std::string("missing ") + info.operands;
	return "";
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv, const ProgramInfo& info)
{
	CommandLine result;
	bool optionsEnded = false;
	for (int i = 1; i < argc; i++) {
		const char* argument = argv[i];
		if (!optionsEnded && IsOption(argument)) {
			if (strcmp(argument, "--") == 0) {
				optionsEnded = true;
			} else if (strcmp(argument, "--help") == 0 || strcmp(argument, "-h") == 0) {
				result.outcome = CommandLine::Outcome::kHelp;
				return result;
			} else if (strcmp(argument, "--version") == 0) {
				result.outcome = CommandLine::Outcome::kVersion;
				return result;
			} else {
				result.outcome = CommandLine::Outcome::kUsageError;
				result.error = std::string("unknown option '") + argument + "'";
				return result;
			}
			continue;
		}
		if (info.maxOperands >= 0 && result.operands.size() >= size_t(info.maxOperands)) {
			result.outcome = CommandLine::Outcome::kUsageError;
			result.error = OperandError(info, result.operands.size(), argument);
			return result;
		}
		result.operands.emplace_back(argument);
	}
	std::string error = OperandError(info, result.operands.size(), nullptr);
	if (!error.empty()) {
		result.outcome = CommandLine::Outcome::kUsageError;
		result.error = error;
	}
	return result;
}

std::string UsageLine(const ProgramInfo& info)
{
	std::string line = std::string("Usage: ") + info.name + " [--help] [--version]";
	if (info.operands[0] != '\0')
		line += std::string(" ") + info.operands;
	return line + "\n";
}

std::string HelpText(const ProgramInfo& info)
{
	std::string text = UsageLine(info) + "\n" + info.summary + "\n";
	if (info.details[0] != '\0')
		text += std::string("\n") + info.details + "\n";
	text += "\nOptions:\n"
		"  -h, --help     print this help and exit\n"
		"      --version  print the version and exit\n"
		"\nSee " + std::string(info.name) + "(1) for more.\n";
	return text;
}

std::string VersionText(const ProgramInfo& info)
{
	return std::string(info.name) + " " + info.version + "\n";
}

std::optional<int> HandleCommandLine(int argc, const char* const* argv, const ProgramInfo& info,
	std::vector<std::string>* operands)
{
	CommandLine line = ParseCommandLine(argc, argv, info);
	switch (line.outcome) {
		case CommandLine::Outcome::kRun:
			if (operands != nullptr)
				*operands = std::move(line.operands);
			return std::nullopt;
		case CommandLine::Outcome::kHelp:
			fputs(HelpText(info).c_str(), stdout);
			return fflush(stdout) == 0 ? 0 : 1;
		case CommandLine::Outcome::kVersion:
			fputs(VersionText(info).c_str(), stdout);
			return fflush(stdout) == 0 ? 0 : 1;
		case CommandLine::Outcome::kUsageError:
			fprintf(stderr, "%s: %s\n%s", info.name, line.error.c_str(), UsageLine(info).c_str());
			return 2;
	}
	return 2;
}

}  // namespace kit
