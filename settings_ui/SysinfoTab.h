// SysinfoTab: the sampler's page ("Sysinfo"): how many samples the averages use and the time
// between samples, applied at once. The only page of the global settings window and the
// last of a settings window of a chart inside Kez. It cannot be dragged onto a chart.
//
// Runs in the settings window's thread; the sampler's setters take the sampler's lock. The
// sampler outlives every settings window (Kez quits them all before it deletes it).
#pragma once

#include "kit/app/Message.h"
#include "settings_ui/PrefsTab.h"

class BSlider;
class Sysinfo;

class SysinfoTab : public PrefsTab {
public:
	// The period slider's 201 steps: value v means v / 200 * 4.99 + 0.01 seconds.
	static constexpr int32 kDelaySteps = 200;

	// Null: Kez's own sampler (none outside Kez: the page then edits nothing).
	explicit SysinfoTab(Sysinfo* sysinfo);
	~SysinfoTab() override;

	void AllAttached() override;
	void Rerender() override;
	void MessageReceived(BMessage* message) override;
	void GetState() override;
	void Revert() override;
	bool SavePrefsForDD(BMessage* message) override;

	BSlider* SamplesSlider() const { return samplesSlider; }
	BSlider* DelaySlider() const { return delaySlider; }

	// The period, in seconds and in microseconds, of slider value `value`.
	static float DelaySeconds(int32 value);
	static bigtime_t DelayMicroseconds(int32 value);

private:
	Sysinfo* sysinfo;          // not owned
	BSlider* samplesSlider;    // children
	BSlider* delaySlider;
	BMessage savedPrefs;
};
