// ChartView: the view that shows up to eight sources as a scrolling strip chart or a gauge,
// with an optional title and value text. Every aspect of its look is a setting, and its
// archive carries all of them: the holder keeps one per chart in the user settings, and a
// chart dragged out of Kez lives on as a replicant archive in another program.
//
// The class is split by concern: ChartViewModel.cpp (fields, construction, archiving, the
// plain setters), ChartViewSettings.cpp (the settings keys read and written),
// ChartViewStrip.cpp (mode, resizing and repaint), ChartViewColumns.cpp (the refresh and
// the strip chart's columns), ChartViewGauge.cpp (gauge), ChartViewTexts.cpp (title, value,
// border, their fonts and colours), ChartViewRecolor.cpp (chart and background colours,
// recolouring the image in place), ChartViewSources.cpp (the source list),
// ChartViewConnection.cpp (subscribing to samples), ChartViewMenu.cpp (the pop-up menu),
// ChartViewPointer.cpp (clicks, the title and value drags, a replicant's resizer),
// ChartViewCommands.cpp (the message dispatch and the menu's commands),
// ChartViewPrefsWindow.cpp (the chart's settings window), ChartViewDrops.cpp (drops).
//
// Threads: a chart belongs to its window's thread. The settings windows call the setters
// from their own threads: an attached chart's setter does all its work with the chart's
// looper locked, and nothing at all when the lock cannot be had because the chart is going
// away; a chart not in a looper is changed unlocked.
//
// Settings come from files, archives and drops, so they are untrusted: whatever a message
// holds, the chart ends up with sound values (at most eight sources, weights in [0, 1],
// positions inside the view, an image no larger than kMaxImageBytes).
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "kit/app/Message.h"
#include "kit/app/Messenger.h"
#include "kit/interface/View.h"
#include "kit/support/GraphicsDefs.h"
#include "prefs/FFont.h"

class BBitmap;
class BDragger;
class BMenu;
class BMenuItem;
class BPopUpMenu;
class BWindow;
class ChartLink;
class ChartViewHolder;
class PrefsWindow;
class PeriodicThreadControl;
class Sysinfo;
class SysinfoNode;
class SysinfoSnapshot;
class ValueProvider;

class ChartView : public BView {
public:
	enum : int16 { MODE_CHART = 1, MODE_GAUGE = 2 };
	enum : int16 { TYPE_SOLID = 1, TYPE_LINE = 2, TYPE_POINT = 3 };
	enum : int16 { AA_TARGET_CHART = 1, AA_TARGET_BACKGROUND = 2, AA_TARGET_AVERAGE = 3 };
	static constexpr int32 kMaxSources = 8;
	// The largest strip-chart image: a larger chart draws nothing rather than take memory
	// a damaged archive asks for.
	static constexpr int64 kMaxImageBytes = int64(64) << 20;
	static constexpr int32 kMaxImageSide = 16384;
	static constexpr const char* kDefaultTitle = "Def. title; d&d a source to the title";

	// A chart with every default, frame (0, 0, 100, 30).
	ChartView();
	// A chart restored from an archive or a settings message.
	explicit ChartView(BMessage* archive);
	~ChartView() override;

	// Writes the view (without children), "add_on", "class" and every setting.
	status_t Archive(BMessage* into, bool deep = true) const override;
	// A replicant: null unless "class" names ChartView. "add_on" is never used to load code.
	static BArchivable* Instantiate(BMessage* archive);

	void MessageReceived(BMessage* message) override;
	void AllAttached() override;
	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;

	// Settings groups. Each returns B_OK when every addition succeeded, else the OR of the
	// failed statuses. The three groups are also the settings pages' snapshots and drags.
	status_t SavePrefsTo(BMessage* message) const;
	status_t SaveGeneralPrefsTo(BMessage* message) const;
	status_t SaveColorPrefsTo(BMessage* message) const;
	status_t SaveProviderPrefsTo(BMessage* message) const;
	// Applies whatever settings keys `message` holds; missing keys keep the current values.
	// Always B_OK.
	status_t LoadPrefsFrom(BMessage* message);

	// Plain setters.
	const char* Title() const { return title.c_str(); }
	void SetOwner(ChartViewHolder* holder);   // not owned
	// Takes effect at the next page jump. Negative or non-finite: ignored; above 1: 1.
	void SetPageSize(float size);
	// Recompute the text's antialiasing colour and redraw the text.
	void SetValueAATarget(int16 target);
	void SetTitleAATarget(int16 target);
	// What the general settings page sets. The chart type is used by the next columns (0 is
	// ignored, as in the settings); the orientation redraws a gauge; skip counts below 0 mean
	// none, and the counters run on.
	void SetChartType(int16 type);
	void SetVertical(bool vertical);
	void SetSkipValue(int16 skip);
	void SetValueSkipValue(int16 skip);

	// Whoever keeps this chart's archive (the desktop shelf) learns here that what it holds
	// may have changed: a copy of `notice` goes to `observer` after every setter call (one
	// for a setter that calls others, and also for one that kept the value), drop, text drag,
	// position command, resize and new settings-window archive. A sample alone never sends
	// one (unless the chart follows the desktop colour and that changed). Set it before the
	// chart is attached or with its looper locked. Kez's own window sets none: it archives
	// its charts as it closes.
	void SetSettingsObserver(const BMessenger& observer, const BMessage& notice);

	// The link through which the chart's settings window and its pages reach the chart,
	// made on first use (in the chart's thread); the destructor clears it.
	std::shared_ptr<ChartLink> SettingsLink();

	// Strip chart and repaint.
	void SetMode(int16 mode);
	void SetShowBorder(bool show);
	// Used in place of the platform's ResizeTo: rescales the image too.
	void ResizeTo(float width, float height);
	void Refresh(const Sysinfo* sysinfo, const SysinfoNode* node);
	// The same at the time `now` (system_time() above): the rate limit's clock, given.
	void Refresh(const Sysinfo* sysinfo, const SysinfoNode* node, bigtime_t now);
	void RefreshChart(const Sysinfo* sysinfo, const SysinfoNode* node);
	void Draw();

	// Gauge, texts, colours and fonts.
	void RefreshGauge(const Sysinfo* sysinfo, const SysinfoNode* node);
	void DrawGauge(BRect update);
	void DrawValue(bool erase);
	void DrawTitle(bool erase);
	void DrawBorder();
	rgb_color CalcAA(rgb_color color, int16 target, float value) const;
	// Moves `point` (a text's baseline start) so that the text stays inside the view.
	void ModerateStringCoord(BPoint& point, float width, const font_height* height) const;
	// `length` 0 takes the whole text; otherwise at most `length` bytes of it.
	void SetTitle(const char* text, int32 length);
	void SetShowTitle(bool show);
	void SetShowValue(bool show);
	void SetTitleFont(const FFont* font);
	void SetValueFont(const FFont* font);
	void SetTitleColor(rgb_color color);
	void SetValueColor(rgb_color color);
	void SetBorderColor(rgb_color color);
	// Weights are clamped to [0, 1]; NaN is ignored. 0 turns antialiasing off for the font.
	void SetTitleAAValue(float value);
	void SetValueAAValue(float value);
	// A slot outside 0..7 is ignored.
	void SetChartColor(rgb_color color, int32 slot);
	void SetBackgroundColor(rgb_color color);
	void SetTransparent(bool on);
	void SetLockBgColor(bool on);
	void MySetLowColor(rgb_color color);

	// Sources. `index` negative or past the end appends; a chart never holds more than
	// kMaxSources (further ones are ignored). -1 removes all.
	void AddValueProvider(BMessage* archive, int32 index);
	void RemoveValueProvider(int32 index);
	int32 CountSources() const { return int32(providers.size()); }
	const ValueProvider* SourceAt(int32 index) const;
	const ValueProvider* ValueSource() const { return valueProvider.get(); }

	// The title's and the value's drags (ChartViewPointer.cpp), with the window locked: the
	// text moves to `point`, which is first clamped into the view as ModerateStringCoord does.
	void TrackValue(BPoint& point);
	void TrackTitle(BPoint& point);
	// One step of a replicant's resize: the bottom-right corner goes to `point`, the chart
	// keeping at least kMinResizedSide a side.
	void ResizeToPointer(BPoint& point);
	static constexpr float kMinResizedSide = 20;

	// Subscribing to samples (ChartViewConnection.cpp). Inside Kez the request is posted to the
	// application and the answer is always true; a replicant asks Kez (started minimized
	// when `launch` allows and it is not running) and waits up to 5 s for delivery and 5 s
	// for the reply: true when Kez accepted. Unsubscribing never starts Kez.
	bool Connect(bool subscribe, bool launch);
	// Unsubscribes when pausing and subscribes again when resuming; nothing when the state
	// does not change. The menu's "Pause" mark follows `pause` in every case.
	void Pause(bool pause);
	// Whether a replicant's connector is waiting for Kez to come back.
	bool IsWaitingForKez() const { return connector != nullptr; }

	// What the settings pages, the holder and the tests read.
	ChartViewHolder* Owner() const { return owner; }
	float PageSize() const { return pageSize; }
	float CurrentX() const { return currentX; }
	float TitleAAValue() const { return titleAAValue; }
	float ValueAAValue() const { return valueAAValue; }
	rgb_color LowColor() const { return lowColor; }
	rgb_color ChartColor(int32 slot) const;
	rgb_color BackgroundColor() const { return backgroundColor; }
	rgb_color ValueColor() const { return valueColor; }
	rgb_color ValueAAColor() const { return valueAAColor; }
	rgb_color TitleColor() const { return titleColor; }
	rgb_color TitleAAColor() const { return titleAAColor; }
	rgb_color BorderColor() const { return borderColor; }
	BRect ValueRect() const { return valueRect; }
	BRect TitleRect() const { return titleRect; }
	BPoint ValuePos() const { return valuePos; }
	BPoint TitlePos() const { return titlePos; }
	BPoint LastPoint(int32 slot) const;
	float GaugeEdge(int32 slot) const;
	const FFont& ValueFont() const { return valueFont; }
	const FFont& TitleFont() const { return titleFont; }
	const BMessage& PrefsWindowArchive() const { return prefsWindowArchive; }
	// The slot the settings window clears as it closes; its MSG_STORE_ARCHIVE names it.
	PrefsWindow* const* PrefsWindowSlot() const { return &prefsWindow; }
	// The pop-up menu, once the chart was first attached; null before.
	BPopUpMenu* PopUpMenu() const { return popUpMenu.get(); }
	const char* ValueText() const { return valueText; }
	const BBitmap* Image() const { return bitmap.get(); }
	int16 Mode() const { return mode; }
	int16 ValueAATarget() const { return valueAATarget; }
	int16 TitleAATarget() const { return titleAATarget; }
	int16 SkipValue() const { return skipValue; }
	int16 SkipCounter() const { return skipCounter; }
	int16 ValueSkipValue() const { return valueSkipValue; }
	int16 ValueSkipCounter() const { return valueSkipCounter; }
	int16 ChartType() const { return chartType; }
	bool IsPaused() const { return paused; }
	bool IsReplicant() const { return isReplicant; }
	bool ShowValue() const { return showValue; }
	bool ShowTitle() const { return showTitle; }
	bool ShowBorder() const { return showBorder; }
	bool LockBgColor() const { return lockBgColor; }
	bool IsTransparent() const { return transparent; }
	bool IsVertical() const { return vertical; }

private:
	class SetterLock;

	void initialise();
	// Posts the observer's notice, unless a setter that called this one is still at work.
	void SettingsChanged();
	// The strip-chart image for the current bounds with `bitmapView` attached and filled
	// with `fill`; none when the image would be too large.
	void MakeImage(rgb_color fill);
	// SaveGeneralPrefsTo: an open settings window is asked for its current archive.
	void AskPrefsWindowForArchive() const;
	void LoadGeneralPrefs(BMessage* message);
	void LoadColorPrefs(BMessage* message);
	void LoadProviderPrefs(BMessage* message);
	void LoadFonts(BMessage* message);
	// The bounds, inset by one pixel on every side while the border is shown.
	BRect DrawableRect() const;
	// A chart of height 0 (what the holder gives its last charts when the window has no
	// room for them) draws nothing at all.
	bool HasNoHeight() const;
	// Where erasing the text drawn in `rect` with `font` must reach: its pixels and its
	// glyphs' overhang, inside the bounds.
	BRect InkArea(BRect rect, const FFont& font) const;
	// DrawValue and DrawTitle: the text's fields in, its rectangle updated.
	void DrawText(bool erase, bool show, const char* text, const FFont& font,
		const font_height& height, rgb_color color, rgb_color aaColor, BPoint where,
		BRect& rect);
	// Every pixel of the image equal to `from` (its 32-bit word) becomes `to`.
	void RecolourImage(rgb_color from, rgb_color to);
	// The value's and the title's antialiasing colours, from their colours, targets, weights.
	void UpdateAAColors();
	// The connection (ChartViewConnection.cpp). True when `message` was one of its own.
	bool HandleConnectionMessage(BMessage* message);
	// The menu (ChartViewMenu.cpp): built once, at the first attachment.
	void BuildMenu();
	// "Sources..." (null before the menu exists) and a source's submenu with its "Remove".
	BMenu* SourcesMenu() const;
	static BMenu* MakeSourceMenu(const ValueProvider& source);
	// Adds (`on`) or takes away the separator and the item `command` at the menu's end.
	void ShowPositionItem(uint32 command, const char* label, bool on);
	// The commands (ChartViewCommands.cpp). True when `message` was one of them.
	bool HandleCommand(BMessage* message);
	void AddChart();
	void DeleteChart();
	void SynchronizeOthers();
	// Posts `inner` to the other charts of the holder, wrapped in MSG_SYNC_OTHERS.
	void SendToOthers(BMessage* inner);
	void SetTextPos(BMessage* message, bool isTitle);
	void SetScrollPos(BMessage* message);
	// The image's history stretched (P > currentX) or its newest P columns shifted left.
	void MoveHistoryTo(float pos);
	void PauseFromMenu(BMessage* message);
	void RemoveSourceFromMenu(BMessage* message);
	void AboutRequested();
	// Clicks (ChartViewPointer.cpp).
	bool OnValue(BPoint where) const;
	bool OnTitle(BPoint where) const;
	bool NearResizeCorner(BPoint where) const;
	// The chart's settings window (ChartViewPrefsWindow.cpp): "Preferences..." opens it (or
	// brings it forward); MSG_STORE_ARCHIVE keeps the archive it hands over as it closes.
	void OpenPrefsWindow();
	void StorePrefsWindowArchive(BMessage* message);
	// kMsgWindowGone from the settings window: the pointer is cleared if it names it.
	void PrefsWindowGone(BMessage* message);
	// Drops onto the chart (ChartViewDrops.cpp): true when `message` was one and is handled.
	// `dropPoint` is in the chart's coordinates.
	bool HandleDrop(BMessage* message, BPoint dropPoint);
	// A colour dropped at `where` (chart coordinates) on the value, the title, a source's line
	// or segment, or the background. A colour two slots, or a slot and the background, would
	// share is refused with a beep.
	void ColorDropped(BPoint where, rgb_color color);
	// A font record dropped on the value, the title, or elsewhere (both fonts).
	void FontDropped(BMessage* message);
	void SourcesDropped(BMessage* message, BPoint where);
	void TextDropped(BMessage* message, BPoint where);
	void ColorDroppedOnStrip(BPoint where, rgb_color color);
	void ColorDroppedOnGauge(BPoint where, rgb_color color);
	// Whether a slot other than `except` (-1: any) has `color`.
	bool ColorTaken(rgb_color color, int32 except) const;
	// The warning that the chart has all its sources, unless the last one is still open.
	void AlertTooManySources();
	BMessenger sourcesAlert;
	void PostRequest(bool subscribe);
	bool RequestFromKez(bool subscribe, bool launch);
	// The messenger to subscribe with: this chart in its looper (the one kept since the last
	// subscription when it is the same).
	BMessenger SubscriberNow();
	// Detached: samples come from `team` from now on, and its end is watched.
	void AdoptKez(team_id team);
	void ForgetKez();
	void ReceiveSample(BMessage* message);
	void KezGone(BMessage* message);
	void StartConnector();
	void StopConnector();
	void AlertNoKez();
	// The rectangle of a text that is not on screen.
	static inline const BRect kNoText{1, 1, 0, 0};

	bigtime_t lastRefreshTime = 0;
	char valueText[64] = {};
	std::string title;
	std::unique_ptr<ValueProvider> valueProvider;
	ChartViewHolder* owner = nullptr;          // not owned
	// The chart's settings window: the pointer says "open" and names it in its messages
	// (the window's kMsgWindowGone clears it); the window is reached only through the
	// messenger, never locked by the chart (it may be waiting for this chart's window).
	PrefsWindow* prefsWindow = nullptr;
	BMessenger prefsWindowMessenger;
	std::shared_ptr<ChartLink> settingsLink;
	BMessenger settingsObserver;
	BMessage settingsNotice;
	int32 settersAtWork = 0;                   // SetterLocks alive, with the looper locked
	std::unique_ptr<BBitmap> bitmap;
	BView* bitmapView = nullptr;               // owned by `bitmap`
	std::unique_ptr<BPopUpMenu> popUpMenu;
	BDragger* dragger = nullptr;               // a child view
	// The connection. `subscriber` is the messenger the chart last subscribed with: the
	// request to unsubscribe carries that one, as a chart taken out of its window can no
	// longer make an equal one. `kezTeam`: the Kez a replicant is subscribed to, or -1.
	BMessenger subscriber;
	team_id kezTeam = -1;
	// The connector thread's stop flags (the thread deletes its own wrapper), or null; and the
	// flag the destructor sets so that a connector still under way leaves the chart alone.
	std::shared_ptr<PeriodicThreadControl> connector;
	std::shared_ptr<std::atomic<bool>> chartGone;
	// The sampler's numbers of a local sample, copied under its lock.
	std::unique_ptr<SysinfoSnapshot> snapshot;
	float pageSize = 0.75f;
	float currentX = 0;
	float titleAAValue = 0.25f;
	float valueAAValue = 0.25f;
	rgb_color lowColor = {};
	rgb_color chartColors[kMaxSources] = {};
	rgb_color backgroundColor = {};
	rgb_color valueColor = {};
	rgb_color valueAAColor = {};
	rgb_color titleColor = {};
	rgb_color titleAAColor = {};
	rgb_color borderColor = {};
	font_height valueFontHeight = {};
	font_height titleFontHeight = {};
	BRect valueRect;
	BRect titleRect;
	BPoint valuePos;
	BPoint titlePos;
	BPoint lastPoints[kMaxSources];
	float gaugeEdges[kMaxSources] = {};
	// What the gauge's last refresh drew with. A refresh that finds all of it unchanged
	// repaints only where an edge moved or the value text changed: the rest of the gauge
	// already shows what a whole repaint would draw.
	struct GaugeLook {
		int32 count = 0;
		bool vertical = false;
		bool showValue = false;
		bool showTitle = false;
		BRect drawable;
		rgb_color low{};
		rgb_color colors[kMaxSources] = {};
		rgb_color value{}, valueAA{}, title{}, titleAA{};
		BFont valueFont, titleFont;
		BPoint valuePos, titlePos;
		std::string titleText;
		const ValueProvider* provider = nullptr;
		bool operator==(const GaugeLook&) const = default;
	};
	// Fills `look` in place: the title keeps its buffer, so a refresh allocates nothing.
	void FillGaugeLook(GaugeLook& look, int32 count, BRect drawable) const;
	bool RefreshGaugeAround(const float* oldEdges, int32 count, BRect drawable, bool textChanged);
	GaugeLook gaugeLook;   // none yet (a count of 0) matches no refresh, which has sources
	GaugeLook nextGaugeLook;   // this refresh's, swapped in when it differs
	std::vector<std::unique_ptr<ValueProvider>> providers;
	FFont valueFont;
	FFont titleFont;
	BMessage prefsWindowArchive;
	int16 mode = MODE_CHART;
	int16 valueAATarget = AA_TARGET_AVERAGE;
	int16 titleAATarget = AA_TARGET_AVERAGE;
	int16 skipCounter = 0;
	int16 skipValue = 0;
	int16 valueSkipCounter = 0;
	int16 valueSkipValue = 0;
	int16 chartType = TYPE_SOLID;
	bool paused = false;
	bool isReplicant = false;
	bool showValue = true;
	bool showTitle = true;
	bool showBorder = false;
	bool lockBgColor = false;
	bool transparent = false;
	bool vertical = false;
};

// Makes `handler` the target of every item of `menu` and of its submenus, at any depth;
// nothing for a null menu. The chart's menu and the settings pages' menus use it.
void SetTargetForItemsRecursive(BMenu* menu, BHandler* handler);
