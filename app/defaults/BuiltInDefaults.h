// The built-in defaults, written as the code that builds them: what a first start gets (the
// main window with six charts, the sampler's settings, the global settings window's place).
// The build runs make-defaults (MakeDefaults.cpp), which flattens this message into the file
// "defaults" beside Kez and into Kez's 'ANYT' resource "Defaults"; Kez itself never links it.
#pragma once

class BMessage;

// Fills the empty message `defaults` (its what code included).
void BuildDefaults(BMessage* defaults);
