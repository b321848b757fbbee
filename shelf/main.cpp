// kezshelf: the desktop shelf that keeps Kez's charts on the desktop. No operands: it shows
// the charts its file holds and takes charts dropped on the desktop; with none it quits.
#include <cstdio>
#include <memory>
#include <optional>

#include "app/ProgramInfo.h"
#include "kit/app/CommandLine.h"
#include "kit/app/QuitSignals.h"
#include "kit/display/Display.h"
#include "shelf/ShelfApp.h"

namespace {

const kit::ProgramInfo kProgram{"kezshelf", "",
	"Kez's desktop shelf: keeps the Kez charts dragged onto the desktop there, across logins.",
	"Drag a chart by its handle out of Kez's window onto the desktop to put it here. The\n"
	"charts are kept in ${XDG_CONFIG_HOME:-~/.config}/x-vnd.ovu-KezShelf.user.",
	kKezVersion, 0, 0};

}  // namespace

int main(int argc, char** argv)
{
	if (std::optional<int> status = kit::HandleCommandLine(argc, argv, kProgram, nullptr))
		return *status;
	if (kit::Display::Default() == nullptr) {
		fprintf(stderr, "kezshelf: no X display to open\n");
		return 1;
	}
	// As for Kez: a second SIGTERM while the shelf saves must not cut the save short.
	static const auto* const quitting = new kit::QuitSignals;
	(void)quitting;
	auto app = std::make_unique<ShelfApp>();
	app->Run();
	return 0;
}
