// ChartPage: what the three pages of a chart's settings window share: the link to the chart
// (never a ChartView* kept: the chart may go at any time, see charts/ChartLink.h), the
// snapshot taken when the page was made, and Revert, which loads that snapshot back into the
// chart and redraws it. Settings window's thread.
#pragma once

#include <memory>

#include "charts/ChartLink.h"
#include "kit/app/Message.h"
#include "settings_ui/PrefsTab.h"

class ChartView;

class ChartPage : public PrefsTab {
public:
	// Made in the chart's thread (or with its window locked): the snapshot is taken here.
	ChartPage(const char* name, ChartView* chart,
		status_t (ChartView::*save)(BMessage*) const);
	~ChartPage() override;

	// Loads the snapshot into the chart and redraws it.
	void Revert() override;
	// The page's group of the chart's current settings, with the code MSG_DRAG_PREFS.
	bool SavePrefsForDD(BMessage* message) override;
	bool ObjectGone() const override { return link->IsCleared(); }

	const BMessage& SavedPrefs() const { return savedPrefs; }
	const std::shared_ptr<ChartLink>& Link() const { return link; }

protected:
	std::shared_ptr<ChartLink> link;
	BMessage savedPrefs;

private:
	status_t (ChartView::*save)(BMessage*) const;
};
