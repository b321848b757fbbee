#include "app/ShelfRecord.h"

#include <unistd.h>

#include <string>

#include "kit/app/SignatureRegistry.h"
#include "kit/interface/DesktopShelf.h"
#include "kit/storage/AppPath.h"
#include "kit/storage/Path.h"

void RecordShelfBesideKez()
{
	BPath folder;
	if (get_executable_directory(&folder) != B_OK)
		return;
	std::string shelf = std::string(folder.Path()) + "/kezshelf";
	if (access(shelf.c_str(), X_OK) != 0)
		return;
	// A shelf recorded elsewhere (installed and run from another prefix) stays recorded.
	std::string recorded;
	if (kit::FindSignatureExecutable(kit::kDesktopShelfSignature, &recorded) == B_OK)
		return;
	(void)kit::RecordSignature(kit::kDesktopShelfSignature, shelf);
}
