// Drops from other programs (the display's DataDropped events) reach views as the kit's own
// drops of the same data: text as B_MIME_TYPE "text/plain", colours as B_PASTE "RGBColor",
// dropped at the screen point, to the view under it.
#include "kit/interface/ForeignDrop.h"

#include <cstring>

#include "kit/interface/TextControl.h"
#include "tests/kit/interface/ControlTestSupport.h"

namespace kit::test {
namespace {

// Keeps a copy of each dropped message.
class DropRecorder : public BView {
public:
	explicit DropRecorder(BRect frame) : BView(frame, "recorder", B_FOLLOW_NONE, B_WILL_DRAW) {}
	void MessageReceived(BMessage* message) override
	{
		if (!message->WasDropped()) {
			BView::MessageReceived(message);
			return;
		}
		std::lock_guard<std::mutex> guard(fMutex);
		fDrops.push_back(*message);
	}
	std::vector<BMessage> Drops()
	{
		std::lock_guard<std::mutex> guard(fMutex);
		return fDrops;
	}

private:
	std::mutex fMutex;
	std::vector<BMessage> fDrops;
};

class ForeignDropTest : public ControlTest {
protected:
	void Drop(DroppedData kind, const std::string& bytes, BView* view, BPoint local)
	{
		DisplayEvent event;
		event.type = DisplayEventType::DataDropped;
		event.window = fId;
		event.dropped = kind;
		event.bytes = bytes;
		event.screenWhere = Locked([&] { return view->ConvertToScreen(local); });
		fDisplay->Inject(event);
		Sync();
	}
};

TEST_F(ForeignDropTest, TextAndColoursArriveAsKitDropsAtTheViewUnderThePoint)
{
	MakeWindow(300, 100);
	auto* field = Add(new BTextControl(BRect(10, 10, 250, 30), "t", "Title: ", "CPU",
		new BMessage('entr')));
	auto* recorder = Add(new DropRecorder(BRect(10, 50, 110, 90)));
	ShowWindow();

	Drop(DroppedData::Text, "load", field, BPoint(230, 10));
	EXPECT_EQ(Locked([&] { return std::string(field->Text()); }), "CPUload");
	EXPECT_TRUE(recorder->Drops().empty());

	Drop(DroppedData::Text, "Disk \xc3\xa9", recorder, BPoint(20, 5));
	Drop(DroppedData::Color, std::string("\x0a\xc8\x1e\x80", 4), recorder, BPoint(90, 30));
	std::vector<BMessage> drops = recorder->Drops();
	ASSERT_EQ(drops.size(), 2u);
	const BMessage& text = drops[0];
	EXPECT_EQ(text.what, uint32(B_MIME_TYPE));
	const void* data = nullptr;
	ssize_t size = 0;
	ASSERT_EQ(text.FindData("text/plain", B_MIME_TYPE, &data, &size), B_OK);
	EXPECT_EQ(std::string(static_cast<const char*>(data), size_t(size)), "Disk \xc3\xa9");
	EXPECT_EQ(text.DropPoint(), Locked([&] { return recorder->ConvertToScreen(BPoint(20, 5)); }));
	EXPECT_FALSE(text.IsSourceRemote());

	const BMessage& color = drops[1];
	EXPECT_EQ(color.what, uint32(B_PASTE));
	ASSERT_EQ(color.FindData("RGBColor", B_RGB_COLOR_TYPE, &data, &size), B_OK);
	ASSERT_EQ(size, 4);
	EXPECT_EQ(memcmp(data, "\x0a\xc8\x1e\x80", 4), 0);
	EXPECT_EQ(color.DropPoint(), Locked([&] { return recorder->ConvertToScreen(BPoint(90, 30)); }));
}

TEST(ForeignDropMessageTest, AColourOfTheWrongSizeCarriesNoColour)
{
	BMessage drop = ForeignDropMessage(DroppedData::Color, "abc", BPoint(1, 2));
	EXPECT_EQ(drop.what, uint32(B_PASTE));
	EXPECT_TRUE(drop.WasDropped());
	EXPECT_FALSE(drop.HasData("RGBColor", B_RGB_COLOR_TYPE));
}

}  // namespace
}  // namespace kit::test
