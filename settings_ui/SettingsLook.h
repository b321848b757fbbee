// What every settings page and the button strip share in looks.
#pragma once

#include "kit/support/GraphicsDefs.h"

inline constexpr rgb_color kSettingsPanelColor = {216, 216, 216, 255};
