// kezwatch: prints the samples of the running Kez, one line each, until Kez quits
// (exit 0) or Ctrl-C; exits 1 when no Kez runs.
#include <memory>

#include "tools/kezwatch/KezWatch.h"

int main()
{
	auto app = std::make_unique<KezWatch>();
	app->Run();
	return app->ExitStatus();
}
