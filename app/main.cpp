// Kez's entry point: the application object, the two settings stores, the version guard, the
// built-in defaults, the message loop, and at the end the version stamp and both files written.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "app/DefaultSettings.h"
#include "app/Globals.h"
#include "app/KezApp.h"
#include "app/VersionCheck.h"
#include "kit/app/CommandLine.h"
#include "kit/app/QuitSignals.h"
#include "kit/display/Display.h"
#include "prefs/Preferences.h"

namespace {

// Writes the store and lets it go; false when its settings could not be saved (the store has
// said why on stderr). A store that leaves its file alone was announced at start.
bool SyncAndRelease(std::unique_ptr<Preferences>& store, Preferences*& global)
{
	status_t status = store->Sync();
	global = nullptr;
	bool saved = status == B_OK || store->LeavesFileAlone();
	store.reset();
	return saved;
}

const kit::ProgramInfo kProgram{"kez", "",
	"Kez, a system monitor: processor load, memory and kernel resources as live charts.",
	"Everything else is set in Kez's windows. The settings are kept in\n"
	"${XDG_CONFIG_HOME:-~/.config}/x-vnd.ovu-Kez.user and x-vnd.ovu-Kez.common.",
	kKezVersion, 0, 0};

}  // namespace

int main(int argc, char** argv)
{
	if (std::optional<int> status = kit::HandleCommandLine(argc, argv, kProgram, nullptr))
		return *status;
	// Without a screen there is nothing to show: say so once and leave every file alone.
	if (kit::Display::Default() == nullptr) {
		const char* name = getenv("DISPLAY");
		if (name == nullptr || *name == '\0')
			fprintf(stderr, "Kez: no X display to open (DISPLAY is not set)\n");
		else
			fprintf(stderr, "Kez: cannot open the X display '%s' (is an X server running?)\n",
				name);
		return 1;
	}
	// Quit signals stay caught after the application object is gone, up to the end of the
	// process: a second SIGTERM while Kez quits must neither cut the save short nor turn the
	// clean exit after it into a kill. Never deleted, as it must outlive main().
	static const auto* const quitting = new kit::QuitSignals;
	(void)quitting;
	auto app = std::make_unique<KezApp>();
	auto common = std::make_unique<Preferences>(signature, true);
	auto user = std::make_unique<Preferences>(signature, false);
	prefs_common = common.get();
	prefs_user = user.get();

	if (VersionAlertNeeded(*prefs_user)
		&& !ApplyVersionAnswer(AskVersionQuestion(), prefs_user)) {
		// "Quit": both files stay exactly as they were.
		_Exit(0);
	}

	if (prefs_user->IsEmpty())
		(void)LoadDefaultSettings(prefs_user);

	app->Run();
	app.reset();

	prefs_user->SetString("Version", kKezVersion);

	bool saved = SyncAndRelease(common, prefs_common);
	saved = SyncAndRelease(user, prefs_user) && saved;
	return saved ? 0 : 1;
}
