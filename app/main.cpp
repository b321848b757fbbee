// Kez's entry point: the application object, the two settings stores, the version guard, the
// built-in defaults, the message loop, and at the end the version stamp and both files written.
#include <cstdlib>
#include <memory>

#include "app/DefaultSettings.h"
#include "app/Globals.h"
#include "app/KezApp.h"
#include "app/VersionCheck.h"
#include "prefs/Preferences.h"

int main()
{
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
