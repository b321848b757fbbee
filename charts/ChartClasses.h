// The chart classes that programs rebuild from archives by class name (instantiate_object):
// a replicant host, and whatever takes dropped replicants. Kez's charts live in a static
// library, whose object files are linked only when something names them, so a registration
// inside them would silently be missing from a program that only ever instantiates by name.
// Every such program calls RegisterChartClasses() before it instantiates.
#pragma once

// Registers ChartView with the archive registry. Calling it again is harmless.
void RegisterChartClasses();
