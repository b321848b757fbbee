// SysinfoTab: the two sliders, their labels, and the sampler's settings they set.
#include "settings_ui/SysinfoTab.h"

#include <cstdio>

#include "app/KezApp.h"
#include "app/KezMessages.h"
#include "kit/interface/Slider.h"
#include "sampler/Sysinfo.h"

namespace {

BSlider* NewSlider(const char* label, uint32 what, int32 min, int32 max, const char* minLabel,
	const char* maxLabel)
{
	auto* slider = new BSlider(BRect(100, 100, 200, 200), "", label, new BMessage(what), min,
		max, B_TRIANGLE_THUMB, B_FOLLOW_NONE);
	slider->SetHashMarks(B_HASH_MARKS_BOTTOM);
	slider->SetHashMarkCount(20);
	slider->SetLimitLabels(minLabel, maxLabel);
	return slider;
}

Sysinfo* KezSampler()
{
	auto* kez = dynamic_cast<KezApp*>(be_app);
	return kez != nullptr ? kez->sysinfo : nullptr;
}

}  // namespace

SysinfoTab::SysinfoTab(Sysinfo* sysinfo)
	:
	PrefsTab("Sysinfo"),
	sysinfo(sysinfo != nullptr ? sysinfo : KezSampler()),
	samplesSlider(NewSlider("Average of", MSG_SAMPLES_CHANGED, 2, 200, "2", "200")),
	delaySlider(NewSlider("Delay", MSG_DELAY_CHANGED, 0, kDelaySteps, "0.01 sec", "5 sec"))
{
	if (this->sysinfo != nullptr)
		this->sysinfo->SavePrefsTo(&savedPrefs);
	AddChild(samplesSlider);   // children from here on
	AddChild(delaySlider);
}

SysinfoTab::~SysinfoTab() = default;

float SysinfoTab::DelaySeconds(int32 value)
{
	// Single precision on purpose: the labels and periods are those of this sum.
	return float(value) / float(kDelaySteps) * 4.99f + 0.01f;
}

bigtime_t SysinfoTab::DelayMicroseconds(int32 value)
{
	return bigtime_t(double(DelaySeconds(value)) * 1000000.0);
}

void SysinfoTab::AllAttached()
{
	PrefsTab::AllAttached();
	samplesSlider->SetTarget(this);
	delaySlider->SetTarget(this);
}

void SysinfoTab::Rerender()
{
	PrefsTab::Rerender();
	const float width = Bounds().Width();
	const float height = Bounds().Height();
	for (BSlider* slider : {samplesSlider, delaySlider}) {
		float preferred = 0;
		slider->GetPreferredSize(nullptr, &preferred);
		slider->ResizeTo(0.96f * width, preferred);
	}
	const float sliderHeight = samplesSlider->Bounds().Height();
	const float gap = (height - 2 * sliderHeight) / 3;
	samplesSlider->MoveTo(0.02f * width, gap);
	delaySlider->MoveTo(0.02f * width, 2 * gap + sliderHeight);
}

void SysinfoTab::MessageReceived(BMessage* message)
{
	char label[64];
	switch (message->what) {
		case MSG_SAMPLES_CHANGED:
		{
			const int32 value = samplesSlider->Value();
			snprintf(label, sizeof label, "Use %d samples to calculate averages", int(value));
			samplesSlider->SetLabel(label);
			if (sysinfo != nullptr && int16(value) > 1)
				sysinfo->SetNodesToKeep(int16(value));
			return;
		}
		case MSG_DELAY_CHANGED:
		{
			const int32 value = delaySlider->Value();
			snprintf(label, sizeof label, "Wait %.2f sec between samples",
				double(DelaySeconds(value)));
			delaySlider->SetLabel(label);
			if (sysinfo != nullptr)
				sysinfo->SetSamplingDelay(DelayMicroseconds(value));
			return;
		}
	}
	PrefsTab::MessageReceived(message);
}

void SysinfoTab::GetState()
{
	if (sysinfo == nullptr || Looper() == nullptr)
		return;
	samplesSlider->SetValue(sysinfo->NodesToKeep());
	Looper()->PostMessage(MSG_SAMPLES_CHANGED, this);
	const float seconds = float(sysinfo->SamplingDelay()) / 1000000.0f;
	delaySlider->SetPosition((seconds - 0.01f) / 4.99f);
	// The period snaps to the slider's step: what is shown is what the sampler uses.
	Looper()->PostMessage(MSG_DELAY_CHANGED, this);
}

void SysinfoTab::Revert()
{
	if (sysinfo != nullptr)
		sysinfo->LoadPrefsFrom(&savedPrefs);
}

bool SysinfoTab::SavePrefsForDD(BMessage*)
{
	return false;
}
