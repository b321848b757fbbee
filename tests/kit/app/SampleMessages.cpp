// The shared sample messages (see SampleMessages.h). Field names and types follow what Kez
// writes into its settings files, so the seeds look like real input to the fuzzer.
#include "tests/kit/app/SampleMessages.h"

#include <cstring>

#include <gtest/gtest.h>

#include "kit/app/Messenger.h"
#include "kit/support/GraphicsDefs.h"

namespace sample {

namespace {

void AddColorRecord(BMessage* message, const char* name, rgb_color color)
{
	message->AddData(name, B_RAW_TYPE, &color, sizeof(color), true);
}

void AddFontRecord(BMessage* message, const char* name, uint8 seed)
{
	char record[152];
	for (size_t i = 0; i < sizeof(record); i++)
		record[i] = char(seed + i);
	message->AddData(name, 'FONt', record, sizeof(record), true);
}

BMessage ValueProvider(int32 target, int32 flags)
{
	BMessage provider;
	provider.AddString("class", "ValueProvider");
	provider.AddInt32("Target", target);
	provider.AddInt32("Flags", flags);
	return provider;
}

BMessage Chart(int index)
{
	BMessage chart;
	chart.AddString("class", "ChartView");
	chart.AddString("class", "ChartView");
	chart.AddString("add_on", "application/x-vnd.ovu-Kez");
	chart.AddRect("_frame", BRect(0, 40.0f * index, 199, 40.0f * index + 39));
	chart.AddString("_name", "ChartView");
	chart.AddInt32("_resize_mode", 0x1234);
	chart.AddString("Title", index == 0 ? "CPU" : "Memory");
	chart.AddInt16("Mode", 1);
	chart.AddInt16("ChartType", int16(1 + index % 3));
	chart.AddFloat("PageSize", 0.25f);
	chart.AddBool("ShowBorder", index % 2 == 0);
	chart.AddBool("ShowTitle", true);
	chart.AddPoint("ValueCoord", BPoint(4, 12));
	chart.AddPoint("TitleCoord", BPoint(-1, -1));
	AddFontRecord(&chart, "ValueFont", uint8(index));
	for (int i = 0; i < 8; i++)
		AddColorRecord(&chart, "ChartColor", make_color(uint8(32 * i), 200, uint8(255 - i)));
	AddColorRecord(&chart, "BackgroundColor", make_color(0, 0, 0));
	BMessage valueProvider = ValueProvider(index, 1);
	chart.AddMessage("ValueVP", &valueProvider);
	for (int i = 0; i <= index; i++) {
		BMessage provider = ValueProvider(100 + i, 2);
		chart.AddMessage("ValueProviders", &provider);
	}
	return chart;
}

}  // namespace

BMessage UserSettings()
{
	BMessage settings('pref');
	settings.AddString("Version", "0.3.0");

	BMessage holder;
	holder.AddString("class", "ChartViewHolder");
	for (int i = 0; i < 3; i++) {
		BMessage chart = Chart(i);
		holder.AddMessage("_views", &chart);
	}
	BMessage window;
	window.AddString("class", "MainWindow");
	window.AddString("class", "SmartWindow");
	window.AddRect("_frame", BRect(100, 80, 419, 379));
	window.AddString("_title", "Kez");
	window.AddInt32("_look", 1);
	window.AddInt32("_feel", 0);
	window.AddInt32("_flags", 0x40000);
	window.AddInt32("sw:flags", 0);
	window.AddMessage("Holder", &holder);
	settings.AddMessage("MainWindow", &window);

	BMessage sampler;
	sampler.AddInt64("Delay", 184650);
	sampler.AddInt16("NodesToKeep", 10);
	settings.AddMessage("Sysinfo", &sampler);
	return settings;
}

BMessage CommonSettings()
{
	BMessage settings('pref');
	char uptimes[160];
	for (size_t i = 0; i < sizeof(uptimes); i++)
		uptimes[i] = char(i * 7);
	settings.AddData("Uptimes", B_RAW_TYPE, uptimes, sizeof(uptimes), true);
	settings.AddInt32("BootCount", 42);
	settings.AddInt64("UptimeSum", 987654321012);
	settings.AddInt64("USLastBoot", 1700000000000000);
	settings.AddInt64("USLastUptime", 3600000000);
	return settings;
}

BMessage EveryType()
{
	BMessage message('ever');
	message.AddBool("bool", true);
	message.AddBool("bool", false);
	message.AddInt8("int8", -8);
	message.AddUInt8("uint8", 200);
	message.AddInt16("int16", -1600);
	message.AddUInt16("uint16", 60000);
	message.AddInt32("int32", -320000);
	message.AddInt32("int32", 7);
	message.AddUInt32("uint32", 4000000000u);
	message.AddInt64("int64", -6400000000000);
	message.AddUInt64("uint64", 18000000000000000000ull);
	message.AddFloat("float", 1.5f);
	message.AddDouble("double", -2.25);
	message.AddString("string", "hello");
	message.AddString("string", "");
	message.AddString("string", "quote \" and \n newline");
	message.AddPoint("point", BPoint(1.5f, -2));
	message.AddRect("rect", BRect(1, 2, 3, 4));
	message.AddColor("color", make_color(1, 2, 3, 4));
	message.AddMessenger("messenger", kit::MessengerPrivate::FromAddress({12, 34, 56}));
	BMessage nested('nest');
	nested.AddString("inner", "value");
	message.AddMessage("message", &nested);
	char raw[5] = {1, 2, 3, 4, 5};
	message.AddData("raw fixed", B_RAW_TYPE, raw, 4, true);
	message.AddData("raw fixed", B_RAW_TYPE, raw + 1, 4, true);
	message.AddData("raw variable", B_RAW_TYPE, raw, 5, false);
	message.AddData("raw variable", B_RAW_TYPE, raw, 1, false);
	message.AddData("text/plain", B_MIME_TYPE, "text without NUL", 16, false);
	int64 when = 1234567;
	message.AddData("time", B_TIME_TYPE, &when, sizeof(when));
	message.AddData("off_t", B_OFF_T_TYPE, &when, sizeof(when));
	message.AddData("char", B_CHAR_TYPE, "c", 1);

	kit::MessageHeader& header = kit::MessagePrivate::Header(message);
	header.replyTo = kit::Address{100, 200, 300};
	header.wasDropped = true;
	header.dropPoint = BPoint(640, 480);
	header.dropOffset = BPoint(3, 4);
	return message;
}

BMessage Nested(int depth)
{
	BMessage message('nest');
	message.AddInt32("depth", 0);
	for (int level = 1; level < depth; level++) {
		BMessage outer('nest');
		outer.AddInt32("depth", level);
		outer.AddMessage("inner", &message);
		message = outer;
	}
	return message;
}

std::vector<Seed> Seeds()
{
	std::vector<Seed> seeds;
	seeds.push_back({"x-vnd.ovu-Kez.user", UserSettings()});
	seeds.push_back({"x-vnd.ovu-Kez.common", CommonSettings()});
	seeds.push_back({"every-type.msg", EveryType()});
	seeds.push_back({"nested-16.msg", Nested(16)});
	seeds.push_back({"empty.msg", BMessage()});
	return seeds;
}

std::vector<char> Flat(const BMessage& message)
{
	std::vector<char> bytes(size_t(std::max<ssize_t>(message.FlattenedSize(), 0)));
	EXPECT_EQ(message.Flatten(bytes.data(), ssize_t(bytes.size())), B_OK);
	return bytes;
}

}  // namespace sample
