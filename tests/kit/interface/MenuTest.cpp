// BMenu and BMenuItem without a screen: adding and removing at an index, ownership of
// submenus, searching by label and command, marks and radio mode, the superitem's label
// following the mark, enabled state through the menu tree, and what Invoke sends.
#include "kit/interface/PopUpMenu.h"
#include "kit/interface/SeparatorItem.h"
#include "tests/kit/interface/MenuFixture.h"

namespace kit::test {
namespace {

std::vector<std::string> Labels(const BMenu& menu)
{
	std::vector<std::string> labels;
	for (int32 i = 0; i < menu.CountItems(); i++)
		labels.push_back(menu.ItemAt(i)->Label());
	return labels;
}

TEST(MenuItems, InsertAndRemoveAtAnIndex)
{
	BMenu menu("menu");
	EXPECT_TRUE(menu.AddItem(new BMenuItem("b", nullptr)));
	EXPECT_TRUE(menu.AddItem(new BMenuItem("a", nullptr), 0));
	EXPECT_TRUE(menu.AddItem(new BMenuItem("c", nullptr), 2));
	EXPECT_EQ(Labels(menu), (std::vector<std::string>{"a", "b", "c"}));

	// Bad indexes and second owners are refused; the caller keeps the item.
	auto* loose = new BMenuItem("x", nullptr);
	EXPECT_FALSE(menu.AddItem(loose, 4));
	EXPECT_FALSE(menu.AddItem(loose, -1));
	EXPECT_FALSE(menu.AddItem(static_cast<BMenuItem*>(nullptr)));
	BMenuItem* b = menu.ItemAt(1);
	EXPECT_FALSE(menu.AddItem(b));
	EXPECT_EQ(menu.CountItems(), 3);
	delete loose;

	std::unique_ptr<BMenuItem> removed(menu.RemoveItem(1));
	EXPECT_EQ(removed.get(), b);
	EXPECT_EQ(removed->Menu(), nullptr);
	EXPECT_EQ(menu.RemoveItem(7), nullptr);
	EXPECT_FALSE(menu.RemoveItem(removed.get()));
	EXPECT_EQ(Labels(menu), (std::vector<std::string>{"a", "c"}));
	EXPECT_EQ(menu.IndexOf(menu.FindItem("c")), 1);
	EXPECT_EQ(menu.IndexOf(removed.get()), -1);

	EXPECT_TRUE(menu.RemoveItems(0, 10, true));
	EXPECT_EQ(menu.CountItems(), 0);
}

TEST(MenuItems, SubmenusAreOwnedByTheirItem)
{
	BMenu menu("menu");
	auto* sources = new BMenu("Sources...");
	ASSERT_TRUE(menu.AddItem(sources));
	BMenuItem* super = menu.ItemAt(0);
	EXPECT_STREQ(super->Label(), "Sources...");
	EXPECT_EQ(super->Submenu(), sources);
	EXPECT_EQ(sources->Superitem(), super);
	EXPECT_EQ(sources->Supermenu(), &menu);
	EXPECT_EQ(menu.SubmenuAt(0), sources);
	EXPECT_EQ(menu.IndexOf(sources), 0);

	// A menu can not be its own ancestor.
	EXPECT_FALSE(sources->AddItem(&menu));

	// Removing by submenu deletes the item and gives the submenu back.
	EXPECT_TRUE(menu.RemoveItem(sources));
	EXPECT_EQ(sources->Superitem(), nullptr);
	EXPECT_EQ(menu.CountItems(), 0);
	delete sources;
}

TEST(MenuItems, FindItemByLabelAndCommandSearchesSubmenus)
{
	BMenu menu("menu");
	menu.AddItem(new BMenuItem("Pause", new BMessage('paus')));
	auto* sources = new BMenu("Sources...");
	auto* cpu = new BMenu("CPU");
	cpu->AddItem(new BMenuItem("Remove", new BMessage('rmsr')));
	sources->AddItem(cpu);
	menu.AddItem(sources);
	menu.AddItem(new BMenuItem("Plain", nullptr));

	EXPECT_EQ(menu.FindItem("Pause"), menu.ItemAt(0));
	EXPECT_EQ(menu.FindItem("CPU"), sources->ItemAt(0));
	EXPECT_EQ(menu.FindItem('rmsr'), cpu->ItemAt(0));
	EXPECT_EQ(menu.FindItem('paus'), menu.ItemAt(0));
	// An item without a message has no command, even code 0.
	EXPECT_EQ(menu.FindItem(uint32(0)), nullptr);
	EXPECT_EQ(menu.FindItem("nothing"), nullptr);
	EXPECT_EQ(menu.FindItem(static_cast<const char*>(nullptr)), nullptr);
}

TEST(MenuItems, RadioModeMovesTheMarkAndTheSuperitemLabelFollows)
{
	BMenu top("top");
	auto* mode = new BPopUpMenu("");   // radio, label from marked
	auto* chart = new BMenuItem("Chart", new BMessage('chrt'));
	auto* gauge = new BMenuItem("Gauge", new BMessage('gaug'));
	mode->AddItem(chart);
	mode->AddItem(gauge);
	top.AddItem(mode);
	BMenuItem* button = top.ItemAt(0);
	EXPECT_STREQ(button->Label(), "");

	chart->SetMarked(true);
	EXPECT_EQ(mode->FindMarked(), chart);
	EXPECT_STREQ(button->Label(), "Chart");
	gauge->SetMarked(true);
	EXPECT_FALSE(chart->IsMarked());
	EXPECT_EQ(mode->FindMarkedIndex(), 1);
	EXPECT_STREQ(button->Label(), "Gauge");

	// Unmarking leaves no mark and the last label.
	gauge->SetMarked(false);
	EXPECT_EQ(mode->FindMarked(), nullptr);
	EXPECT_STREQ(button->Label(), "Gauge");

	// Adding a marked item to a radio menu takes the mark from the others.
	chart->SetMarked(true);
	auto* third = new BMenuItem("Third", nullptr);
	third->SetMarked(true);
	mode->AddItem(third);
	EXPECT_FALSE(chart->IsMarked());
	EXPECT_STREQ(button->Label(), "Third");
}

TEST(MenuItems, WithoutRadioModeMarksAreIndependent)
{
	BPopUpMenu menu("menu", false, false);
	auto* a = new BMenuItem("a", nullptr);
	auto* b = new BMenuItem("b", nullptr);
	menu.AddItem(a);
	menu.AddItem(b);
	a->SetMarked(true);
	b->SetMarked(true);
	EXPECT_TRUE(a->IsMarked());
	EXPECT_EQ(menu.FindMarked(), a);
	// Turning radio mode on keeps the first mark only.
	menu.SetRadioMode(true);
	EXPECT_TRUE(a->IsMarked());
	EXPECT_FALSE(b->IsMarked());
}

TEST(MenuItems, EnabledFollowsTheMenuTree)
{
	BMenu top("top");
	auto* sub = new BMenu("sub");
	auto* deep = new BMenuItem("deep", nullptr);
	sub->AddItem(deep);
	top.AddItem(sub);
	BSeparatorItem separator;
	separator.SetEnabled(true);
	EXPECT_FALSE(separator.IsEnabled());

	EXPECT_TRUE(deep->IsEnabled());
	top.SetEnabled(false);
	EXPECT_FALSE(deep->IsEnabled());
	EXPECT_FALSE(sub->IsEnabled());
	top.SetEnabled(true);
	sub->SetEnabled(false);
	EXPECT_FALSE(top.ItemAt(0)->IsEnabled());   // the superitem follows its submenu
	EXPECT_FALSE(deep->IsEnabled());
}

using MenuInvokeTest = MenuTest;

TEST_F(MenuInvokeTest, InvokeSendsSourceIndexAndWhenAndMarksInRadioMode)
{
	BPopUpMenu menu("menu");
	auto* a = new BMenuItem("a", new BMessage('aaaa'));
	auto* b = new BMenuItem("b", new BMessage('bbbb'));
	menu.AddItem(a);
	menu.AddItem(b);
	EXPECT_EQ(menu.SetTargetForItems(fLog), B_OK);
	a->SetMarked(true);

	ASSERT_EQ(b->Invoke(), B_OK);
	ASSERT_TRUE(fLog->WaitFor(1));
	BMessage sent = fLog->Messages()[0];
	EXPECT_EQ(sent.what, uint32('bbbb'));
	void* source = nullptr;
	EXPECT_EQ(sent.FindPointer("source", &source), B_OK);
	EXPECT_EQ(source, b);
	EXPECT_EQ(sent.GetInt32("index", -1), 1);
	EXPECT_TRUE(sent.HasInt64("when"));
	EXPECT_TRUE(b->IsMarked());
	EXPECT_FALSE(a->IsMarked());
	// The model message is not changed by invoking.
	EXPECT_FALSE(b->Message()->HasData("source", B_POINTER_TYPE));

	b->SetEnabled(false);
	EXPECT_EQ(b->Invoke(), B_ERROR);
	auto* silent = new BMenuItem("silent", nullptr);
	menu.AddItem(silent);
	EXPECT_EQ(silent->Invoke(), B_BAD_VALUE);
	// A loose pop-up menu has no window to fall back on.
	auto* untargeted = new BMenuItem("untargeted", new BMessage('untg'));
	menu.AddItem(untargeted);
	EXPECT_EQ(untargeted->Invoke(), B_BAD_PORT_ID);
}

}  // namespace
}  // namespace kit::test
