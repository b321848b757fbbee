// The desktop shelf ships beside Kez ("kezshelf" in Kez's own folder). Recording it under the
// shelf's signature lets a chart dropped on the desktop start the shelf even before the shelf
// ever ran (it records itself at each start, too).
#pragma once

// Records the shelf beside the running executable, when there is one. Any thread.
void RecordShelfBesideKez();
