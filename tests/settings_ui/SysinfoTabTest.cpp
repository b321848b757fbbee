// The sampler page: its sliders' ranges and labels, the period snapping to the slider's
// steps when the page is shown, the ends of both ranges, Revert, the layout, and that the
// page cannot be dragged.
#include "settings_ui/SysinfoTab.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/KezMessages.h"
#include "kit/interface/Slider.h"
#include "sampler/Sysinfo.h"
#include "settings_ui/PrefsWindow.h"
#include "tests/kit/interface/HeadlessFixture.h"
#include "tests/sampler/SysinfoTestSupport.h"

namespace {

class SysinfoTabTest : public kit::test::HeadlessTest {
protected:
	void Open(bigtime_t delay, int16 nodes)
	{
		sysinfo = std::make_unique<Sysinfo>(nodes, Sysinfo::Cycles::kManual);
		sysinfo->SetSamplingDelay(delay);
		window = new PrefsWindow(BRect(50, 50, 450, 290), "Global preferences", nullptr, &slot);
		page = new SysinfoTab(sysinfo.get());
		window->AddPrefsTab(page);
		Show(window);
		SettleTwice();
	}

	void SettleTwice()
	{
		Settle(window);
		Settle(window);
	}

	// Moves a slider to `value` as the user does, and lets the page apply it.
	void Move(BSlider* slider, int32 value)
	{
		window->Lock();
		slider->SetValue(value);
		slider->Invoke();
		window->Unlock();
		SettleTwice();
	}

	std::string Label(BSlider* slider)
	{
		window->Lock();
		std::string label = slider->Label() != nullptr ? slider->Label() : "";
		window->Unlock();
		return label;
	}

	test::UserSettings settings;
	std::unique_ptr<Sysinfo> sysinfo;
	PrefsWindow* window = nullptr;
	PrefsWindow* slot = nullptr;
	SysinfoTab* page = nullptr;
};

TEST_F(SysinfoTabTest, SlidersHaveTheirRangesAndLimitLabels)
{
	Open(200000, 10);
	window->Lock();
	struct Case {
		BSlider* slider;
		int32 min, max;
		const char* minLabel;
		const char* maxLabel;
	} cases[] = {
		{page->SamplesSlider(), 2, 200, "2", "200"},
		{page->DelaySlider(), 0, 200, "0.01 sec", "5 sec"},
	};
	for (const Case& c : cases) {
		int32 min = -1, max = -1;
		c.slider->GetLimits(&min, &max);
		EXPECT_EQ(min, c.min);
		EXPECT_EQ(max, c.max);
		EXPECT_STREQ(c.slider->MinLimitLabel(), c.minLabel);
		EXPECT_STREQ(c.slider->MaxLimitLabel(), c.maxLabel);
		EXPECT_EQ(c.slider->Style(), B_TRIANGLE_THUMB);
		EXPECT_EQ(c.slider->HashMarkCount(), 20);
	}
	EXPECT_STREQ(page->Name(), "Sysinfo");
	BMessage drag;
	EXPECT_FALSE(page->SavePrefsForDD(&drag));
	window->Unlock();
}

TEST_F(SysinfoTabTest, ShowingThePageSnapsThePeriodToTheNearestStep)
{
	// 200 000 us sits at 7.615 steps: the nearest is 8, 0.2096 s in single precision
	// (0.20959999), truncated to whole microseconds.
	Open(200000, 10);
	EXPECT_EQ(sysinfo->SamplingDelay(), 209599);
	EXPECT_EQ(Label(page->DelaySlider()), "Wait 0.21 sec between samples");
	EXPECT_EQ(Label(page->SamplesSlider()), "Use 10 samples to calculate averages");
	EXPECT_EQ(sysinfo->NodesToKeep(), 10);
}

TEST_F(SysinfoTabTest, SlidersSetTheSamplerAtOnce)
{
	Open(200000, 10);
	struct Case {
		int32 value;
		bigtime_t delay;
		const char* label;
	} cases[] = {
		{200, 5000000, "Wait 5.00 sec between samples"},
		{7, 184650, "Wait 0.18 sec between samples"},
		// The single-precision 0.01 s is a hair below 10 000 us.
		{0, 9999, "Wait 0.01 sec between samples"},
	};
	for (const Case& c : cases) {
		Move(page->DelaySlider(), c.value);
		EXPECT_EQ(sysinfo->SamplingDelay(), c.delay) << c.value;
		EXPECT_EQ(Label(page->DelaySlider()), c.label);
	}
	Move(page->SamplesSlider(), 2);
	EXPECT_EQ(sysinfo->NodesToKeep(), 2);
	EXPECT_EQ(Label(page->SamplesSlider()), "Use 2 samples to calculate averages");
	// The slider cannot go below 2.
	Move(page->SamplesSlider(), 1);
	EXPECT_EQ(sysinfo->NodesToKeep(), 2);
}

TEST_F(SysinfoTabTest, RevertRestoresTheSnapshotThenSnapsAgain)
{
	Open(150000, 30);
	Move(page->DelaySlider(), 100);
	Move(page->SamplesSlider(), 77);
	ASSERT_EQ(sysinfo->NodesToKeep(), 77);
	window->PostMessage(MSG_REVERT_PAGE);
	SettleTwice();
	EXPECT_EQ(sysinfo->NodesToKeep(), 30);
	// 150 000 us is 5.61 steps: 6, 0.1597 s (0.15969999).
	EXPECT_EQ(sysinfo->SamplingDelay(), 159699);
	EXPECT_EQ(Label(page->DelaySlider()), "Wait 0.16 sec between samples");
}

TEST_F(SysinfoTabTest, SlidersShareThePageHeightInThreeGaps)
{
	Open(200000, 10);
	window->Lock();
	const float width = page->Bounds().Width();
	const float height = page->Bounds().Height();
	BRect samples = page->SamplesSlider()->Frame();
	BRect delay = page->DelaySlider()->Frame();
	const float gap = (height - 2 * samples.Height()) / 3;
	EXPECT_FLOAT_EQ(samples.left, 0.02f * width);
	EXPECT_FLOAT_EQ(samples.Width(), 0.96f * width);
	EXPECT_FLOAT_EQ(samples.top, gap);
	EXPECT_FLOAT_EQ(delay.top, 2 * gap + samples.Height());
	EXPECT_GT(gap, 0);
	window->Unlock();
}

}  // namespace
