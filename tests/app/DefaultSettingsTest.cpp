// The built-in defaults as Kez carries them (this test program embeds the same file as its
// 'ANYT' resource "Defaults"): their bytes and every value, checked against figures written
// out here rather than taken from the code that builds them; a first start that takes them;
// the file fallback for a missing or damaged resource; and the sampler, windows and charts
// they restore.
#include "app/DefaultSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "charts/ChartView.h"
#include "kit/display/Display.h"
#include "kit/display/headless/HeadlessDisplay.h"
#include "kit/interface/Window.h"
#include "kit/storage/AppPath.h"
#include "kit/storage/Path.h"
#include "kit/storage/Resources.h"
#include "kit/support/TypeConstants.h"
#include "sampler/Sysinfo.h"
#include "sources/ValueProvider.h"
#include "tests/sampler/SysinfoTestSupport.h"
#include "tests/support/TempDir.h"

namespace {

using ColorBytes = std::array<uint8, 4>;

// "00 FF FF 00, 6F 74 AE 00": colours as the tables write them.
std::vector<ColorBytes> Colors(const char* text)
{
	std::vector<ColorBytes> colors;
	std::istringstream in(text);
	while (in) {
		ColorBytes color{};
		for (uint8& byte : color) {
			unsigned value = 0;
			if (!(in >> std::hex >> value))
				return colors;
			byte = uint8(value);
		}
		colors.push_back(color);
		in.ignore(1, ',');
	}
	return colors;
}

ColorBytes Only(const char* text)
{
	std::vector<ColorBytes> colors = Colors(text);
	EXPECT_EQ(colors.size(), 1u) << text;
	return colors.empty() ? ColorBytes{} : colors[0];
}

ColorBytes BytesOf(rgb_color color)
{
	return {color.red, color.green, color.blue, color.alpha};
}

// A new chart's slot colour: slot 0 is (100, 100, 220, 0); each further slot adds 8 times its
// number to red, green and blue, wrapping, with alpha 255.
ColorBytes DefaultSlot(int slot)
{
	if (slot == 0)
		return {100, 100, 220, 0};
	return {uint8(100 + 8 * slot), uint8(100 + 8 * slot), uint8(220 + 8 * slot), 255};
}

struct Source {
	int32 target;
	int32 flags;
};

struct ExpectedChart {
	const char* title;
	int16 chartType;
	int16 mode;
	float pageSize;
	int16 skipValue;
	int16 valueSkipValue;
	bool showValue;
	bool showBorder;
	std::vector<Source> sources;
	Source value;
	const char* usedColors;
	const char* valueColor;
	const char* titleColor;
	const char* borderColor;
	int16 valueAATarget;
	float valueAAValue;
	int16 titleAATarget;
	float titleAAValue;
	float titleX;
	BRect prefsWindowFrame;
};

const ExpectedChart kCharts[] = {
	{"CPUs peek", 2, 1, 0.75f, 0, 3, true, true, {{2051, 0}}, {2051, 0},
		"00 FF FF 00", "D8 D8 D8 00", "D8 D8 D8 00", "5E 5F 5F 00", 2, 0.25f, 2, 0.25f, 40,
		BRect(457, 154, 897, 434)},
	{"CPUs (exp) + CPUs peek", 1, 2, 0.75f, 0, 3, true, false, {{2051, 2}, {2051, 0}},
		{2051, 3}, "00 98 C5 00, 6F 74 AE 00", "EE D2 FF 00", "70 E3 E6 00", "FF FF FF 00", 3,
		0.29f, 2, 0.44f, 63, BRect(141, 250, 581, 530)},
	{"CPUs (exp)", 2, 1, 0.75f, 0, 3, true, true, {{2051, 2}}, {2051, 2}, "F7 F9 C6 00",
		"00 E2 EF 00", "00 E2 C4 00", "63 63 64 00", 2, 0.25f, 2, 0.25f, 91,
		BRect(467, 28, 907, 308)},
	{"Used memory", 2, 1, 1.0f, 5, 0, true, false, {{2053, 0}}, {2053, 0}, "64 FF DC 00",
		"AC 99 F1 00", "96 C5 CF 00", "FF FF FF 00", 2, 0.25f, 2, 0.25f, 122,
		BRect(297, 23, 737, 303)},
	{"Free horsepower", 1, 1, 1.0f, 5, 0, false, true, {{2052, 0}, {2050, 2}}, {2062, 0},
		"9A 94 80 00, DD AC BD 00", "BC E3 9F 00", "DD EE 97 00", "65 65 65 00", 3, 0.42f, 3,
		0.38f, 151, BRect(234, 272, 674, 552)},
	{"Global resources", 1, 1, 1.0f, 10, 0, false, false,
		{{2052, 0}, {2058, 0}, {2061, 0}, {2055, 0}, {2064, 0}, {2050, 2}}, {2062, 0},
		"83 8C B5 00, 4D 8A 65 00, 7C 61 8B 00, 72 7B 32 00, 72 91 94 00, 91 9F 91 00",
		"BC E3 9F 00", "FF FF FF 00", "65 65 65 00", 3, 0.42f, 3, 0.38f, 174,
		BRect(449, 249, 889, 529)},
};

// Chart 4 colours four of its free slots itself.
const char* const kChart4Slots2To5 = "7C 61 8B 00, 72 7B 32 00, 72 91 94 00, 9B 61 60 00";

std::vector<ColorBytes> ExpectedSlots(size_t chart)
{
	std::vector<ColorBytes> slots = Colors(kCharts[chart].usedColors);
	for (int slot = int(slots.size()); slot < 8; slot++)
		slots.push_back(DefaultSlot(slot));
	if (chart == 4) {
		std::vector<ColorBytes> own = Colors(kChart4Slots2To5);
		std::copy(own.begin(), own.end(), slots.begin() + 2);
	}
	return slots;
}

std::string ReadFile(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string DefaultsFilePath()
{
	BPath folder;
	EXPECT_EQ(get_executable_directory(&folder), B_OK);
	return std::string(folder.Path()) + "/defaults";
}

std::string EmbeddedBytes()
{
	size_t size = 0;
	const void* data = kit::AppResources()->LoadResource(B_ANY_TYPE, "Defaults", &size);
	EXPECT_NE(data, nullptr);
	return data == nullptr ? std::string() : std::string(static_cast<const char*>(data), size);
}

BMessage Embedded()
{
	std::string bytes = EmbeddedBytes();
	BMessage defaults;
	EXPECT_EQ(defaults.Unflatten(bytes.data(), ssize_t(bytes.size())), B_OK);
	return defaults;
}

BMessage Sub(const BMessage& message, const char* name, int32 index = 0)
{
	BMessage sub;
	EXPECT_EQ(message.FindMessage(name, index, &sub), B_OK) << name;
	return sub;
}

uint32 U32(const std::string& bytes, size_t at)
{
	uint32 value = 0;
	for (int i = 3; i >= 0; i--)
		value = value << 8 | uint8(bytes[at + size_t(i)]);
	return value;
}

// A window archive for the kit's archive constructor: frame, title and size limits.
void ExpectWindow(const BMessage& archive, BRect frame, const char* title, float minWidth,
	float maxWidth, float minHeight, float maxHeight)
{
	auto* window = new BWindow(const_cast<BMessage*>(&archive));   // deleted by Quit
	EXPECT_EQ(window->Frame(), frame);
	EXPECT_STREQ(window->Title(), title);
	// The limits are stored as written; a kit window is at most 16384 a side.
	const float stored[4] = {minWidth, maxWidth, minHeight, maxHeight};
	float limits[4] = {};
	window->GetSizeLimits(&limits[0], &limits[1], &limits[2], &limits[3]);
	for (int32 i = 0; i < 4; i++) {
		float item = 0;
		EXPECT_EQ(archive.FindFloat("_sizel", i, &item), B_OK);
		EXPECT_EQ(item, stored[i]) << "limit " << i;
		EXPECT_EQ(limits[i], std::min(stored[i], 16384.0f)) << "limit " << i;
	}
	window->Quit();

	// The self-archiving window's own entries: its class after the concrete one, its flags,
	// no workspaces (it opens on the current one).
	const char* last = nullptr;
	EXPECT_EQ(archive.FindString("class", 1, &last), B_OK);
	EXPECT_STREQ(last, "SmartWindow");
	int32 flags = -1;
	EXPECT_EQ(archive.FindInt32("sw:flags", &flags), B_OK);
	EXPECT_EQ(flags, 0);
	EXPECT_FALSE(archive.HasData("_wspace", B_ANY_TYPE));
}

class DefaultsWindowTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		kit::Display::SetDefault(std::make_unique<kit::HeadlessDisplay>(1280, 1024));
	}
	void TearDown() override { kit::Display::SetDefault(nullptr); }
};

}  // namespace

// The resource is a flattened message of the settings file format, and the file beside the
// executable holds the same bytes.
TEST(DefaultsTest, ResourceIsOneFlatMessageLikeTheFileBesideKez)
{
	std::string bytes = EmbeddedBytes();
	ASSERT_GE(bytes.size(), 24u);
	EXPECT_EQ(bytes.substr(0, 8), std::string("KMSG\x01\x00\x00\x00", 8));
	EXPECT_EQ(U32(bytes, 8), uint32('pref'));
	EXPECT_EQ(U32(bytes, 12), 0u);
	EXPECT_EQ(U32(bytes, 16), 5u);
	EXPECT_EQ(U32(bytes, 20), bytes.size());

	// The top-level fields: name, type, fixed-size flag, one item each.
	struct Field {
		const char* name;
		uint32 type;
		bool fixed;
	};
	const Field fields[] = {{"Sysinfo", 'MSGG', false}, {"MainWindow", 'MSGG', false},
		{"Version", 'CSTR', false}, {"GlobalPrefsWindow", 'MSGG', false},
		{"UpTimeSum", 'LLNG', true}};
	size_t at = 24;
	for (const Field& field : fields) {
		SCOPED_TRACE(field.name);
		ASSERT_LE(at + 16, bytes.size());
		size_t nameLength = uint8(bytes[at]) | size_t(uint8(bytes[at + 1])) << 8;
		EXPECT_EQ(bytes.substr(at + 16, nameLength), field.name);
		EXPECT_EQ(uint8(bytes[at + 2]) & 1, field.fixed ? 1 : 0);
		EXPECT_EQ(U32(bytes, at + 4), field.type);
		EXPECT_EQ(U32(bytes, at + 8), 1u);
		size_t dataLength = U32(bytes, at + 12);
		at += 16 + nameLength + dataLength;
	}
	EXPECT_EQ(at, bytes.size());
	// The last field's item: 54792931 as a little-endian int64.
	EXPECT_EQ(bytes.substr(bytes.size() - 8), std::string("\xE3\x12\x44\x03\0\0\0\0", 8));

	EXPECT_EQ(ReadFile(DefaultsFilePath()), bytes);
}

TEST(DefaultsTest, SamplerVersionAndUptimeEntries)
{
	BMessage defaults = Embedded();
	BMessage sampler = Sub(defaults, "Sysinfo");
	int64 delay = 0;
	int16 nodes = 0;
	EXPECT_EQ(sampler.FindInt64("Delay", &delay), B_OK);
	EXPECT_EQ(delay, 184650);
	EXPECT_EQ(sampler.FindInt16("NodesToKeep", &nodes), B_OK);
	EXPECT_EQ(nodes, 10);
	EXPECT_EQ(sampler.CountNames(B_ANY_TYPE), 2);

	const char* version = nullptr;
	EXPECT_EQ(defaults.FindString("Version", &version), B_OK);
	EXPECT_STREQ(version, "0.3.0");
	int64 sum = 0;
	EXPECT_EQ(defaults.FindInt64("UpTimeSum", &sum), B_OK);
	EXPECT_EQ(sum, 54792931);
}

// A first start: empty user settings get the defaults, and the sampler made then runs at
// their period with their history.
TEST(DefaultsTest, FirstStartGetsTheDefaultsAndTheSamplerTakesThem)
{
	test::UserSettings settings;
	ASSERT_TRUE(settings.Store()->IsEmpty());
	ASSERT_EQ(LoadDefaultSettings(settings.Store()), B_OK);
	BMessage holder = Sub(Sub(*settings.Store(), "MainWindow"), "ChartViewHolder");
	type_code type = 0;
	int32 charts = 0;
	EXPECT_EQ(holder.GetInfo("Chart", &type, &charts), B_OK);
	EXPECT_EQ(charts, 6);
	EXPECT_TRUE(settings.Store()->HasMessage("GlobalPrefsWindow"));

	Sysinfo sysinfo(10, Sysinfo::Cycles::kManual);
	EXPECT_EQ(sysinfo.SamplingDelay(), 184650);
	EXPECT_EQ(sysinfo.NodesToKeep(), 10);
}

// The resource wins while it is whole; missing or damaged, the file beside the executable
// stands in; with neither, the settings keep what they had.
TEST(DefaultsTest, MissingOrDamagedResourceFallsBackToTheFile)
{
	test::UserSettings settings;
	TempDir folder;
	std::string file = folder.Child("defaults");
	{
		BMessage fallback('pref');
		fallback.AddString("Version", "from the file");
		std::string flat(size_t(fallback.FlattenedSize()), '\0');
		ASSERT_EQ(fallback.Flatten(flat.data(), ssize_t(flat.size())), B_OK);
		std::ofstream(file, std::ios::binary) << flat;
	}
	const std::string whole = EmbeddedBytes();
	std::string badMagic = whole;
	badMagic[0] = 'X';
	struct Case {
		const char* name;
		const std::string* bytes;   // null: no resource
		size_t size;
		const char* version;        // the Version the settings end up with
	};
	const Case cases[] = {
		{"whole", &whole, whole.size(), "0.3.0"},
		{"missing", nullptr, 0, "from the file"},
		{"empty", &whole, 0, "from the file"},
		{"cut short", &whole, whole.size() - 1, "from the file"},
		{"header only", &whole, 24, "from the file"},
		{"bad magic", &badMagic, whole.size(), "from the file"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		settings.Store()->MakeEmpty();
		const void* data = c.bytes != nullptr ? c.bytes->data() : nullptr;
		EXPECT_EQ(LoadDefaultSettings(settings.Store(), data, c.size, file.c_str()), B_OK);
		const char* version = nullptr;
		EXPECT_EQ(settings.Store()->FindString("Version", &version), B_OK);
		EXPECT_STREQ(version, c.version);
	}

	settings.Store()->MakeEmpty();
	settings.Store()->AddString("Kept", "yes");
	EXPECT_NE(LoadDefaultSettings(settings.Store(), badMagic.data(), badMagic.size(),
				  folder.Child("none").c_str()),
		B_OK);
	EXPECT_TRUE(settings.Store()->HasString("Kept"));
}

TEST_F(DefaultsWindowTest, WindowsReopenAtTheirFramesWithTheirLimits)
{
	BMessage defaults = Embedded();
	BMessage main = Sub(defaults, "MainWindow");
	ExpectWindow(main, BRect(38, 222, 422, 429), "Kez", 100, 4000, 100, 4000);
	const char* first = nullptr;
	EXPECT_EQ(main.FindString("class", 0, &first), B_OK);
	EXPECT_STREQ(first, "MainWindow");
	BRect frame;
	EXPECT_EQ(main.FindRect("WindowFrameWithCharts", &frame), B_OK);
	EXPECT_EQ(frame, BRect(110, 195, 494, 402));
	EXPECT_EQ(main.FindRect("WindowFrame", &frame), B_OK);
	EXPECT_EQ(frame, BRect(117, 103, 460, 345));
	int32 page = -1;
	EXPECT_EQ(main.FindInt32("Selection", &page), B_OK);
	EXPECT_EQ(page, 1);

	ExpectWindow(Sub(defaults, "GlobalPrefsWindow"), BRect(50, 50, 450, 290),
		"Global preferences", 400, 100000, 240, 100000);

	BMessage holder = Sub(main, "ChartViewHolder");
	for (int32 i = 0; i < 6; i++) {
		SCOPED_TRACE(i);
		ExpectWindow(Sub(Sub(holder, "Chart", i), "PrefsWindowArchive"),
			kCharts[i].prefsWindowFrame, "Chart preferences", 440, 100000, 280, 100000);
	}
}

// The fonts: 15-point "Swis721 BT" "Roman" records with every attribute, stored as written.
TEST(DefaultsTest, FontRecordsNameTheFamilyAsWritten)
{
	BMessage holder = Sub(Sub(Embedded(), "MainWindow"), "ChartViewHolder");
	std::string record("\x00\x00\x00\xFF" "\x41\x70\x00\x00" "\x42\xB4\x00\x00"
		"\x00\x00\x00\x00" "\x00\x00\x00\x00" "\x00\x40\x02\x00", 24);
	record += std::string("Swis721 BT") + std::string(64 - 10, '\0');
	record += std::string("Roman") + std::string(64 - 5, '\0');
	for (int32 i = 0; i < 6; i++) {
		BMessage chart = Sub(holder, "Chart", i);
		for (const char* key : {"ValueFont", "TitleFont"}) {
			SCOPED_TRACE(std::to_string(i) + key);
			const void* data = nullptr;
			ssize_t size = 0;
			ASSERT_EQ(chart.FindData(key, B_FONT_TYPE, &data, &size), B_OK);
			EXPECT_EQ(std::string(static_cast<const char*>(data), size_t(size)), record);
		}
	}
}

// Each "Chart" becomes a real chart with the tables' titles, sources, colours and texts.
TEST(DefaultsTest, ChartsLoadWithTheirTitlesSourcesAndColours)
{
	BMessage holder = Sub(Sub(Embedded(), "MainWindow"), "ChartViewHolder");
	BRect bounds;
	EXPECT_EQ(holder.FindRect("Rect", &bounds), B_OK);
	EXPECT_EQ(bounds, BRect(0, 0, 376, 159));
	int32 count = 0;
	type_code type = 0;
	EXPECT_EQ(holder.GetInfo("Chart", &type, &count), B_OK);
	EXPECT_EQ(count, 6);

	for (size_t i = 0; i < std::size(kCharts); i++) {
		const ExpectedChart& expected = kCharts[i];
		SCOPED_TRACE(expected.title);
		BMessage archive = Sub(holder, "Chart", int32(i));
		int32 colorItems = 0;
		EXPECT_EQ(archive.GetInfo("ChartColor", &type, &colorItems), B_OK);
		EXPECT_EQ(type, B_RAW_TYPE);
		EXPECT_EQ(colorItems, 8);

		ChartView chart(&archive);
		EXPECT_STREQ(chart.Title(), expected.title);
		EXPECT_EQ(chart.ChartType(), expected.chartType);
		EXPECT_EQ(chart.Mode(), expected.mode);
		EXPECT_EQ(chart.PageSize(), expected.pageSize);
		EXPECT_EQ(chart.SkipValue(), expected.skipValue);
		EXPECT_EQ(chart.ValueSkipValue(), expected.valueSkipValue);
		EXPECT_EQ(chart.ShowValue(), expected.showValue);
		EXPECT_EQ(chart.ShowBorder(), expected.showBorder);
		EXPECT_TRUE(chart.ShowTitle());
		EXPECT_FALSE(chart.IsTransparent());
		EXPECT_FALSE(chart.IsVertical());
		EXPECT_FALSE(chart.LockBgColor());

		ASSERT_EQ(chart.CountSources(), int32(expected.sources.size()));
		for (int32 s = 0; s < chart.CountSources(); s++) {
			EXPECT_EQ(chart.SourceAt(s)->Target(), expected.sources[size_t(s)].target);
			EXPECT_EQ(chart.SourceAt(s)->Flags(), expected.sources[size_t(s)].flags);
		}
		EXPECT_EQ(chart.ValueSource()->Target(), expected.value.target);
		EXPECT_EQ(chart.ValueSource()->Flags(), expected.value.flags);

		std::vector<ColorBytes> slots = ExpectedSlots(i);
		for (int32 slot = 0; slot < 8; slot++)
			EXPECT_EQ(BytesOf(chart.ChartColor(slot)), slots[size_t(slot)]) << "slot " << slot;
		EXPECT_EQ(BytesOf(chart.BackgroundColor()), Only("00 00 00 00"));
		EXPECT_EQ(BytesOf(chart.ValueColor()), Only(expected.valueColor));
		EXPECT_EQ(BytesOf(chart.TitleColor()), Only(expected.titleColor));
		EXPECT_EQ(BytesOf(chart.BorderColor()), Only(expected.borderColor));
		EXPECT_EQ(chart.ValueAATarget(), expected.valueAATarget);
		EXPECT_EQ(chart.ValueAAValue(), expected.valueAAValue);
		EXPECT_EQ(chart.TitleAATarget(), expected.titleAATarget);
		EXPECT_EQ(chart.TitleAAValue(), expected.titleAAValue);

		EXPECT_EQ(chart.ValuePos(), BPoint(290, 18.462402f));
		EXPECT_EQ(chart.TitlePos(), BPoint(expected.titleX, 15.443359f));
		for (const FFont* font : {&chart.ValueFont(), &chart.TitleFont()}) {
			font_family family;
			font_style style;
			font->GetFamilyAndStyle(&family, &style);
			EXPECT_STREQ(family, "Swis721 BT");
			EXPECT_STREQ(style, "Roman");
			EXPECT_EQ(font->Size(), 15);
		}
	}
}
