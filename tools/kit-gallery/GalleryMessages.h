// The message codes of kit-gallery's controls and menus. Every control and menu item sends one
// of these to the window (or, for the asynchronous pop-up, to its view), which prints it.
#pragma once

#include "kit/support/SupportDefs.h"

enum : uint32 {
	kMsgButton = 'btn_',
	kMsgCheckBox = 'chk_',
	kMsgSlider = 'sld_',
	kMsgSliderMoved = 'sldm',
	kMsgText = 'txt_',
	kMsgTextEdited = 'txtm',
	kMsgColour = 'col_',
	kMsgMenuField = 'mfld',
	kMsgAbout = 'abou',
	kMsgOpenRecent = 'rcnt',
	kMsgSpeed = 'sped',
	kMsgEdit = 'edit',
	kMsgListSelection = 'lsel',
	kMsgListInvoked = 'linv',
	kMsgAsyncItem = 'asyn',
};
