// ChartView's settings keys: the exact entries, types and order each save function writes
// (against messages built here from the documented layout, font records byte by byte), what
// loading keeps, and hostile settings and archives that must give a sound chart.
#include "charts/ChartView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <vector>

#include "charts/ChartClasses.h"
#include "kit/interface/Bitmap.h"
#include "kit/support/Archivable.h"
#include "sources/ValueProvider.h"

namespace {

constexpr float kQuietNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr type_code kFontType = 0x464F4E74;   // 'FONt'

bool Same(rgb_color a, rgb_color b)
{
	return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

std::string FlatSettings(const BMessage& message)
{
	std::string bytes(size_t(message.FlattenedSize()), '\0');
	EXPECT_EQ(message.Flatten(bytes.data(), ssize_t(bytes.size())), B_OK);
	return bytes;
}

// "name type count" per entry, in order: a readable picture of a layout difference.
std::string Layout(const BMessage& message)
{
	std::ostringstream out;
	const char* name = nullptr;
	type_code type = 0;
	int32 count = 0;
	for (int32 i = 0; message.GetInfo(B_ANY_TYPE, i, &name, &type, &count) == B_OK; i++) {
		out << name << ' ' << char(type >> 24) << char(type >> 16) << char(type >> 8)
			<< char(type) << ' ' << count << '\n';
	}
	return out.str();
}

void ExpectSameMessage(const BMessage& actual, const BMessage& expected)
{
	EXPECT_EQ(Layout(actual), Layout(expected));
	EXPECT_EQ(FlatSettings(actual), FlatSettings(expected));
}

void AddColor(BMessage* message, const char* name, uint8 r, uint8 g, uint8 b, uint8 a)
{
	const uint8 bytes[4] = {r, g, b, a};
	message->AddData(name, B_RAW_TYPE, bytes, 4, true);
}

void PutBig32(uint8* at, uint32 value)
{
	at[0] = uint8(value >> 24);
	at[1] = uint8(value >> 16);
	at[2] = uint8(value >> 8);
	at[3] = uint8(value);
}

// The record of the plain font at `size`, laid out by hand.
std::vector<uint8> PlainFontRecord(float size)
{
	std::vector<uint8> record(152, 0);
	uint32 bits;
	PutBig32(&record[0], 0xFF);
	std::memcpy(&bits, &size, 4);
	PutBig32(&record[4], bits);
	float shear = 90;
	std::memcpy(&bits, &shear, 4);
	PutBig32(&record[8], bits);
	record[20] = 0x00;
	record[21] = 0x40;   // regular face
	record[22] = 2;      // bitmap spacing
	record[23] = 0;      // UTF-8
	std::strcpy(reinterpret_cast<char*>(&record[24]), "DejaVu Sans");
	std::strcpy(reinterpret_cast<char*>(&record[88]), "Book");
	return record;
}

BMessage SettingsSource(int32 target, int32 flags)
{
	BMessage archive;
	archive.AddInt32("Flags", flags);
	archive.AddInt32("Target", target);
	return archive;
}

// One value of every general and colour key, none of them a default.
BMessage Unusual()
{
	BMessage message;
	message.AddRect("_frame", BRect(0, 0, 100, 30));
	message.AddInt16("SkipValue", 3);
	message.AddInt16("ValueSkipValue", 4);
	message.AddInt16("ChartType", 3);
	message.AddFloat("PageSize", 0.5f);
	message.AddBool("ShowValue", false);
	message.AddBool("ShowTitle", false);
	message.AddBool("ShowBorder", true);
	message.AddPoint("ValueCoord", BPoint(20, 25));
	message.AddPoint("TitleCoord", BPoint(3, 14));
	BMessage window('wind');
	window.AddInt32("sw:flags", 5);
	message.AddMessage("PrefsWindowArchive", &window);
	message.AddString("Title", "Memory");
	message.AddInt16("Mode", 2);
	message.AddBool("Vertical", true);
	message.AddInt16("ValueAATarget", 1);
	message.AddInt16("TitleAATarget", 2);
	message.AddFloat("ValueAAValue", 0.5f);
	message.AddFloat("TitleAAValue", 0.75f);
	AddColor(&message, "ChartColor", 200, 10, 10, 255);
	AddColor(&message, "ChartColor", 1, 2, 3, 4);
	AddColor(&message, "BackgroundColor", 0, 90, 90, 0);
	AddColor(&message, "ValueColor", 250, 250, 0, 0);
	AddColor(&message, "TitleColor", 0, 250, 0, 0);
	AddColor(&message, "BorderColor", 9, 8, 7, 6);
	BMessage value = SettingsSource(VPT_USED_MEMORY, 0);
	message.AddMessage("ValueVP", &value);
	for (int32 target : {VPT_USED_MEMORY, VPT_ALLOCATED_PORTS}) {
		BMessage source = SettingsSource(target, VPF_EXP_AVERAGE);
		message.AddMessage("ValueProviders", &source);
	}
	return message;
}

TEST(ChartViewSettingsTest, GeneralGroupLayout)
{
	BMessage unusual = Unusual();
	ChartView chart(&unusual);
	BMessage saved;
	ASSERT_EQ(chart.SaveGeneralPrefsTo(&saved), B_OK);

	std::vector<uint8> font = PlainFontRecord(15);
	BMessage expected;
	expected.AddInt16("SkipValue", 3);
	expected.AddInt16("ValueSkipValue", 4);
	expected.AddInt16("ChartType", 3);
	expected.AddFloat("PageSize", 0.5f);
	expected.AddBool("ShowValue", false);
	expected.AddBool("ShowTitle", false);
	expected.AddBool("ShowBorder", true);
	expected.AddPoint("ValueCoord", BPoint(20, 25));
	expected.AddPoint("TitleCoord", BPoint(3, 14));
	BMessage window('wind');
	window.AddInt32("sw:flags", 5);
	expected.AddMessage("PrefsWindowArchive", &window);
	expected.AddBool("LockBgColor", false);
	expected.AddString("Title", "Memory");
	expected.AddInt16("Mode", 2);
	expected.AddBool("Transparent", false);
	expected.AddBool("Vertical", true);
	expected.AddData("ValueFont", kFontType, font.data(), 152, true);
	expected.AddData("TitleFont", kFontType, font.data(), 152, true);
	ExpectSameMessage(saved, expected);
}

TEST(ChartViewSettingsTest, ColorGroupLayout)
{
	BMessage unusual = Unusual();
	ChartView chart(&unusual);
	BMessage saved;
	ASSERT_EQ(chart.SaveColorPrefsTo(&saved), B_OK);

	BMessage expected;
	expected.AddInt16("ValueAATarget", 1);
	expected.AddInt16("TitleAATarget", 2);
	expected.AddFloat("ValueAAValue", 0.5f);
	expected.AddFloat("TitleAAValue", 0.75f);
	AddColor(&expected, "ChartColor", 200, 10, 10, 255);
	AddColor(&expected, "ChartColor", 1, 2, 3, 4);
	for (int32 i = 2; i < 8; i++)
		AddColor(&expected, "ChartColor", uint8(100 + 8 * i), uint8(100 + 8 * i),
			uint8(220 + 8 * i), 255);
	AddColor(&expected, "BackgroundColor", 0, 90, 90, 0);
	AddColor(&expected, "ValueColor", 250, 250, 0, 0);
	AddColor(&expected, "TitleColor", 0, 250, 0, 0);
	AddColor(&expected, "BorderColor", 9, 8, 7, 6);
	ExpectSameMessage(saved, expected);
}

TEST(ChartViewSettingsTest, ProviderGroupLayout)
{
	BMessage unusual = Unusual();
	ChartView chart(&unusual);
	BMessage saved;
	ASSERT_EQ(chart.SaveProviderPrefsTo(&saved), B_OK);

	BMessage expected;
	BMessage value;
	value.AddInt32("Flags", 0);
	value.AddInt32("Target", 2053);
	expected.AddMessage("ValueVP", &value);
	for (int32 target : {2053, 2065}) {
		BMessage source;
		source.AddInt32("Flags", 2);
		source.AddInt32("Target", target);
		expected.AddMessage("ValueProviders", &source);
	}
	ExpectSameMessage(saved, expected);

	// SavePrefsTo is the three groups in order.
	BMessage all;
	ASSERT_EQ(chart.SavePrefsTo(&all), B_OK);
	BMessage groups;
	chart.SaveGeneralPrefsTo(&groups);
	chart.SaveColorPrefsTo(&groups);
	chart.SaveProviderPrefsTo(&groups);
	ExpectSameMessage(all, groups);
}

TEST(ChartViewSettingsTest, LoadingKeepsWhatTheMessageLacks)
{
	BMessage unusual = Unusual();
	ChartView chart(&unusual);

	// Zeros count as missing; no "ValueProviders" keeps the sources.
	BMessage zeros;
	zeros.AddInt16("Mode", 0);
	zeros.AddInt16("ChartType", 0);
	zeros.AddFloat("PageSize", 0);
	zeros.AddFloat("ValueAAValue", 0);
	zeros.AddInt16("ValueAATarget", 0);
	chart.LoadPrefsFrom(&zeros);
	EXPECT_EQ(chart.Mode(), ChartView::MODE_GAUGE);
	EXPECT_EQ(chart.ChartType(), ChartView::TYPE_POINT);
	EXPECT_FLOAT_EQ(chart.PageSize(), 0.5f);
	EXPECT_FLOAT_EQ(chart.ValueAAValue(), 0.5f);
	EXPECT_EQ(chart.ValueAATarget(), ChartView::AA_TARGET_CHART);
	EXPECT_EQ(chart.CountSources(), 2);
	// ... except the settings window's archive, which a message without it empties.
	EXPECT_TRUE(chart.PrefsWindowArchive().IsEmpty());

	// One stored source leaves exactly that one.
	BMessage one;
	BMessage source = SettingsSource(VPT_FREE_MEMORY, 0);
	one.AddMessage("ValueProviders", &source);
	chart.LoadPrefsFrom(&one);
	ASSERT_EQ(chart.CountSources(), 1);
	EXPECT_EQ(chart.SourceAt(0)->Target(), VPT_FREE_MEMORY);
}

struct HostileCase {
	const char* name;
	std::function<void(BMessage*)> build;
	std::function<void(const ChartView&)> check;
	// What it saves loads back to the same; not so for a weight clamped to 0, which the
	// settings treat as missing.
	bool stable = true;
};

void AddFloatKey(BMessage* message, const char* name, float value)
{
	message->AddFloat(name, value);
}

std::vector<HostileCase> HostileCases()
{
	std::vector<HostileCase> cases = {
		{"twelve sources: the first eight are loaded",
			[](BMessage* m) {
				for (int32 i = 0; i < 12; i++) {
					BMessage source = SettingsSource(1 + i, 0);
					m->AddMessage("ValueProviders", &source);
				}
			},
			[](const ChartView& c) {
				ASSERT_EQ(c.CountSources(), 8);
				for (int32 i = 0; i < 8; i++)
					EXPECT_EQ(c.SourceAt(i)->Target(), 1 + i);
			}},
		{"colour items shorter than four bytes are ignored",
			[](BMessage* m) {
				const uint8 bytes[5] = {9, 8, 7, 6, 5};
				m->AddData("ChartColor", B_RAW_TYPE, bytes, 3, false);
				m->AddData("ChartColor", B_RAW_TYPE, bytes, 4, false);
				m->AddData("BackgroundColor", B_RAW_TYPE, bytes, 2, false);
				m->AddData("ValueColor", B_RAW_TYPE, bytes, 0, false);
				m->AddData("BorderColor", B_RAW_TYPE, bytes, 5, false);
			},
			[](const ChartView& c) {
				EXPECT_TRUE(Same(c.ChartColor(0), rgb_color{100, 100, 220, 0}));
				EXPECT_TRUE(Same(c.ChartColor(1), rgb_color{9, 8, 7, 6}));
				EXPECT_TRUE(Same(c.ChartColor(2), rgb_color{116, 116, 236, 255}));
				EXPECT_TRUE(Same(c.BackgroundColor(), rgb_color{0, 0, 0, 0}));
				EXPECT_TRUE(Same(c.ValueColor(), rgb_color{216, 216, 216, 0}));
				EXPECT_TRUE(Same(c.BorderColor(), rgb_color{9, 8, 7, 6}));
			}},
		{"colours of another type are ignored",
			[](BMessage* m) {
				m->AddInt32("ChartColor", 0x11223344);
				m->AddColor("BackgroundColor", rgb_color{1, 2, 3, 4});
			},
			[](const ChartView& c) {
				EXPECT_TRUE(Same(c.ChartColor(0), rgb_color{100, 100, 220, 0}));
				EXPECT_TRUE(Same(c.BackgroundColor(), rgb_color{0, 0, 0, 0}));
			}},
		{"weights outside [0, 1] are clamped",
			[](BMessage* m) {
				AddFloatKey(m, "ValueAAValue", 7);
				AddFloatKey(m, "TitleAAValue", -3);
			},
			[](const ChartView& c) {
				EXPECT_EQ(c.ValueAAValue(), 1);
				EXPECT_EQ(c.TitleAAValue(), 0);
				EXPECT_TRUE(Same(c.ValueAAColor(), c.ValueColor()));
			},
			false},
		{"weights NaN or infinite",
			[](BMessage* m) {
				AddFloatKey(m, "ValueAAValue", kQuietNaN);
				AddFloatKey(m, "TitleAAValue", -kInf);
			},
			[](const ChartView& c) {
				EXPECT_FLOAT_EQ(c.ValueAAValue(), 0.25f);
				EXPECT_EQ(c.TitleAAValue(), 0);
			},
			false},
		{"page size negative", [](BMessage* m) { AddFloatKey(m, "PageSize", -0.5f); },
			[](const ChartView& c) { EXPECT_FLOAT_EQ(c.PageSize(), 0.75f); }},
		{"page size NaN", [](BMessage* m) { AddFloatKey(m, "PageSize", kQuietNaN); },
			[](const ChartView& c) { EXPECT_FLOAT_EQ(c.PageSize(), 0.75f); }},
		{"page size infinite", [](BMessage* m) { AddFloatKey(m, "PageSize", kInf); },
			[](const ChartView& c) { EXPECT_FLOAT_EQ(c.PageSize(), 0.75f); }},
		{"page size above 1", [](BMessage* m) { AddFloatKey(m, "PageSize", 3); },
			[](const ChartView& c) { EXPECT_EQ(c.PageSize(), 1); }},
		{"positions outside the view are clamped",
			[](BMessage* m) {
				m->AddPoint("ValueCoord", BPoint(-50, 1e9f));
				m->AddPoint("TitleCoord", BPoint(1e30f, -1e30f));
			},
			[](const ChartView& c) {
				EXPECT_EQ(c.ValuePos(), BPoint(0, 30));
				EXPECT_EQ(c.TitlePos(), BPoint(100, 0));
			}},
		{"positions not finite are ignored",
			[](BMessage* m) {
				m->AddPoint("ValueCoord", BPoint(kQuietNaN, 5));
				m->AddPoint("TitleCoord", BPoint(4, kInf));
			},
			[](const ChartView& c) {
				ChartView fresh;
				EXPECT_EQ(c.ValuePos(), fresh.ValuePos());
				EXPECT_EQ(c.TitlePos(), fresh.TitlePos());
			}},
		{"unknown antialiasing targets are kept and drawn as the average",
			[](BMessage* m) {
				m->AddInt16("ValueAATarget", 9);
				m->AddInt16("TitleAATarget", -4);
			},
			[](const ChartView& c) {
				EXPECT_EQ(c.ValueAATarget(), 9);
				EXPECT_EQ(c.TitleAATarget(), -4);
				BMessage saved;
				c.SaveColorPrefsTo(&saved);
				EXPECT_EQ(saved.GetInt16("ValueAATarget", 0), 9);
				EXPECT_EQ(saved.GetInt16("TitleAATarget", 0), -4);
				EXPECT_TRUE(Same(c.ValueAAColor(), rgb_color{91, 91, 136, 0}));
				EXPECT_TRUE(Same(c.TitleAAColor(), rgb_color{91, 91, 136, 0}));
			}},
		{"negative skip counts mean none",
			[](BMessage* m) {
				m->AddInt16("SkipValue", -5);
				m->AddInt16("ValueSkipValue", -32768);
			},
			[](const ChartView& c) {
				EXPECT_EQ(c.SkipValue(), 0);
				EXPECT_EQ(c.SkipCounter(), 0);
				EXPECT_EQ(c.ValueSkipValue(), 0);
			}},
		{"keys of the wrong type are ignored",
			[](BMessage* m) {
				m->AddInt32("PageSize", 5);
				m->AddInt16("Title", 3);
				m->AddString("Mode", "gauge");
				m->AddInt32("ValueProviders", 1);
			},
			[](const ChartView& c) {
				EXPECT_FLOAT_EQ(c.PageSize(), 0.75f);
				EXPECT_STREQ(c.Title(), ChartView::kDefaultTitle);
				EXPECT_EQ(c.Mode(), ChartView::MODE_CHART);
				EXPECT_EQ(c.CountSources(), 0);
			}},
		{"font records short or of another type keep the plain font",
			[](BMessage* m) {
				const char bytes[10] = {};
				m->AddData("ValueFont", kFontType, bytes, sizeof bytes, true);
				m->AddData("TitleFont", B_RAW_TYPE, bytes, sizeof bytes, true);
			},
			[](const ChartView& c) {
				EXPECT_EQ(c.ValueFont().Size(), 15);
				EXPECT_EQ(c.TitleFont().Size(), 15);
			}},
		{"an image past the byte limit: no image",
			[](BMessage* m) {
				m->RemoveName("_frame");
				m->AddRect("_frame", BRect(0, 0, 16383, 1100));
			},
			[](const ChartView& c) { EXPECT_EQ(c.Image(), nullptr); }},
		{"a view past the largest side: no image, no crash",
			[](BMessage* m) {
				m->RemoveName("_frame");
				m->AddRect("_frame", BRect(0, 0, 16384, 16384));
			},
			[](const ChartView& c) {
				EXPECT_EQ(c.Image(), nullptr);
				EXPECT_LE(c.Bounds().Width(), 16384);
			}},
		{"the largest image side",
			[](BMessage* m) {
				m->RemoveName("_frame");
				m->AddRect("_frame", BRect(0, 0, 16383, 9));
			},
			[](const ChartView& c) {
				ASSERT_NE(c.Image(), nullptr);
				EXPECT_EQ(c.Image()->Bounds(), BRect(0, 0, 16383, 9));
			}},
		{"views smuggled into the archive are dropped",
			[](BMessage* m) {
				BView view(BRect(0, 0, 10, 10), "stowaway", B_FOLLOW_NONE, 0);
				BMessage child;
				view.Archive(&child);
				m->AddMessage("_views", &child);
				m->AddMessage("_views", &child);
			},
			[](const ChartView& c) {
				EXPECT_EQ(c.CountChildren(), 1);
				EXPECT_EQ(c.FindView("stowaway"), nullptr);
			}},
	};
	return cases;
}

TEST(ChartViewSettingsTest, HostileSettingsGiveASoundChart)
{
	RegisterChartClasses();
	for (const HostileCase& hostile : HostileCases()) {
		SCOPED_TRACE(hostile.name);
		BMessage archive;
		archive.AddString("class", "ChartView");
		archive.AddRect("_frame", BRect(0, 0, 100, 30));
		hostile.build(&archive);
		std::unique_ptr<BArchivable> object(instantiate_object(&archive));
		auto* chart = dynamic_cast<ChartView*>(object.get());
		ASSERT_NE(chart, nullptr);
		hostile.check(*chart);
		BMessage again;
		ASSERT_EQ(chart->Archive(&again), B_OK);
		std::unique_ptr<BArchivable> second(instantiate_object(&again));
		auto* restored = dynamic_cast<ChartView*>(second.get());
		ASSERT_NE(restored, nullptr);
		BMessage first, next;
		chart->SavePrefsTo(&first);
		restored->SavePrefsTo(&next);
		if (hostile.stable) {
			EXPECT_EQ(Layout(first) + FlatSettings(first), Layout(next) + FlatSettings(next));
		}
	}
}

// Settings pages call the setters with what the user typed: the same bounds hold.
TEST(ChartViewSettingsTest, SettersKeepValuesSound)
{
	ChartView chart;
	chart.SetPageSize(-1);
	chart.SetPageSize(kQuietNaN);
	EXPECT_FLOAT_EQ(chart.PageSize(), 0.75f);
	chart.SetPageSize(1.5f);
	EXPECT_EQ(chart.PageSize(), 1);
	chart.SetValueAAValue(kQuietNaN);
	EXPECT_FLOAT_EQ(chart.ValueAAValue(), 0.25f);
	chart.SetValueAAValue(4);
	EXPECT_EQ(chart.ValueAAValue(), 1);
	chart.SetChartColor(rgb_color{1, 2, 3, 4}, 8);
	chart.SetChartColor(rgb_color{1, 2, 3, 4}, -1);
	EXPECT_TRUE(Same(chart.ChartColor(7), rgb_color{156, 156, 20, 255}));
	BMessage source = SettingsSource(VPT_FREE_MEMORY, 0);
	for (int32 i = 0; i < 10; i++)
		chart.AddValueProvider(&source, -1);
	EXPECT_EQ(chart.CountSources(), 8);
}

}  // namespace
