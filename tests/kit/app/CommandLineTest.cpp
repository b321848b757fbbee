// The command line every kit program shares: --help and --version win where they come first,
// anything else that looks like an option is a usage error, and operands are counted.
#include <gtest/gtest.h>

#include <vector>

#include "kit/app/CommandLine.h"

namespace {

using Outcome = kit::CommandLine::Outcome;

const kit::ProgramInfo kNoOperands{"kez", "", "Watches the machine.", "", "0.3.0", 0, 0};
const kit::ProgramInfo kFiles{"dump", "FILE...", "Prints files.", "Exit 1 on a bad file.",
	"1.2", 1, -1};

kit::CommandLine Parse(const kit::ProgramInfo& info, std::vector<const char*> arguments)
{
	arguments.insert(arguments.begin(), info.name);
	return kit::ParseCommandLine(int(arguments.size()), arguments.data(), info);
}

struct Case {
	const kit::ProgramInfo* info;
	std::vector<const char*> arguments;
	Outcome outcome;
	const char* error;
	std::vector<std::string> operands;
};

TEST(CommandLineTest, OutcomesAndErrors)
{
	const Case cases[] = {
		{&kNoOperands, {}, Outcome::kRun, "", {}},
		{&kNoOperands, {"--help"}, Outcome::kHelp, "", {}},
		{&kNoOperands, {"-h"}, Outcome::kHelp, "", {}},
		{&kNoOperands, {"--version"}, Outcome::kVersion, "", {}},
		// The first of the two decides, and nothing after it is looked at.
		{&kNoOperands, {"--version", "--help", "--bogus"}, Outcome::kVersion, "", {}},
		{&kNoOperands, {"--bogus", "--help"}, Outcome::kUsageError, "unknown option '--bogus'", {}},
		{&kNoOperands, {"-v"}, Outcome::kUsageError, "unknown option '-v'", {}},
		{&kNoOperands, {"--versio"}, Outcome::kUsageError, "unknown option '--versio'", {}},
		{&kNoOperands, {"file"}, Outcome::kUsageError, "unexpected argument 'file'", {}},
		{&kNoOperands, {"--", "--help"}, Outcome::kUsageError, "unexpected argument '--help'", {}},
		{&kFiles, {}, Outcome::kUsageError, "missing FILE...", {}},
		{&kFiles, {"--"}, Outcome::kUsageError, "missing FILE...", {}},
		{&kFiles, {"a", "-", "b"}, Outcome::kRun, "", {"a", "-", "b"}},
		{&kFiles, {"a", "--", "--help", "-x"}, Outcome::kRun, "", {"a", "--help", "-x"}},
		{&kFiles, {"a", "--help"}, Outcome::kHelp, "", {}},
		{&kFiles, {"a", "-x"}, Outcome::kUsageError, "unknown option '-x'", {}},
	};
	for (const Case& each : cases) {
		std::string shown;
		for (const char* argument : each.arguments)
			shown += std::string(" ") + argument;
		SCOPED_TRACE(each.info->name + shown);
		kit::CommandLine line = Parse(*each.info, each.arguments);
		EXPECT_EQ(line.outcome, each.outcome);
		EXPECT_EQ(line.error, each.error);
		if (each.outcome == Outcome::kRun) {
			EXPECT_EQ(line.operands, each.operands);
		}
	}
}

TEST(CommandLineTest, TextsNameTheProgramAndItsOperands)
{
	EXPECT_EQ(kit::UsageLine(kNoOperands), "Usage: kez [--help] [--version]\n");
	EXPECT_EQ(kit::UsageLine(kFiles), "Usage: dump [--help] [--version] FILE...\n");
	EXPECT_EQ(kit::VersionText(kFiles), "dump 1.2\n");
	std::string help = kit::HelpText(kFiles);
	EXPECT_EQ(help.rfind(kit::UsageLine(kFiles), 0), 0u) << help;
	for (const char* part : {"Prints files.", "Exit 1 on a bad file.", "--help", "--version", "dump(1)"})
		EXPECT_NE(help.find(part), std::string::npos) << part << " in\n" << help;
	EXPECT_EQ(kit::HelpText(kNoOperands).find("\n\n\n"), std::string::npos);
}

}  // namespace
