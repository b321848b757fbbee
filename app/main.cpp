// Kez's entry point: the application object, the two settings stores, the version guard, the
// built-in defaults, the message loop, and at the end the version stamp and both files written.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/DefaultSettings.h"
#include "app/Globals.h"
#include "app/KezApp.h"
#include "app/VersionCheck.h"
#include "kit/display/Display.h"
#include "prefs/Preferences.h"

int main()
{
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

	prefs_common->Sync();
	prefs_common = nullptr;
	common.reset();
	prefs_user->Sync();
	prefs_user = nullptr;
	user.reset();
	return 0;
}
