// kezwatch: prints the samples of the running Kez, one line each, until Kez quits
// (exit 0) or Ctrl-C; exits 1 when no Kez runs.
#include <memory>
#include <optional>

#include "app/Globals.h"
#include "kit/app/CommandLine.h"
#include "tools/kezwatch/KezWatch.h"

namespace {

const kit::ProgramInfo kProgram{"kezwatch", "",
	"Prints the samples of the running Kez, one line each, until Kez quits or Ctrl-C.",
	"Exit status 0 when Kez quits, 1 when no Kez runs.", kKezVersion, 0, 0};

}  // namespace

int main(int argc, char** argv)
{
	if (std::optional<int> status = kit::HandleCommandLine(argc, argv, kProgram, nullptr))
		return *status;
	auto app = std::make_unique<KezWatch>();
	app->Run();
	return app->ExitStatus();
}
