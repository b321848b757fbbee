// BArchivable and the class registry: "class" names the most derived class first, the first
// registered name instantiates, and unknown or missing classes give null.
#include "kit/support/Archivable.h"

#include <memory>

#include <gtest/gtest.h>

#include "kit/app/Message.h"

// At global scope so that the demangled names are plain.
class ArchivableTestWidget : public BArchivable {
public:
	explicit ArchivableTestWidget(int32 value) : value(value) {}
	explicit ArchivableTestWidget(BMessage* archive)
		: BArchivable(archive), value(archive->GetInt32("value", -1)) {}

	status_t Archive(BMessage* into, bool deep = true) const override
	{
		status_t status = BArchivable::Archive(into, deep);
		if (status != B_OK)
			return status;
		// As a window base class does: its own name after the platform's.
		into->AddString("class", "ArchivableTestWidget");
		return into->AddInt32("value", value);
	}

	static BArchivable* Instantiate(BMessage* archive)
	{
		if (!validate_instantiation(archive, "ArchivableTestWidget"))
			return nullptr;
		return new ArchivableTestWidget(archive);
	}

	int32 value;
};

// Not registered: instantiate_object falls back to its registered base.
class ArchivableTestGadget : public ArchivableTestWidget {
public:
	using ArchivableTestWidget::ArchivableTestWidget;
};

namespace {

kit::ArchivableRegistrar sWidgetRegistrar("ArchivableTestWidget",
	&ArchivableTestWidget::Instantiate);

BArchivable* Refuse(BMessage*)
{
	return nullptr;
}

}  // namespace

TEST(Archivable, ArchiveNamesTheMostDerivedClassFirst)
{
	ArchivableTestGadget gadget(7);
	BMessage archive;
	ASSERT_EQ(gadget.Archive(&archive), B_OK);
	const char* name = nullptr;
	EXPECT_EQ(archive.FindString("class", 0, &name), B_OK);
	EXPECT_STREQ(name, "ArchivableTestGadget");
	EXPECT_EQ(archive.FindString("class", 1, &name), B_OK);
	EXPECT_STREQ(name, "ArchivableTestWidget");
	EXPECT_EQ(kit::ArchiveClassName(gadget), "ArchivableTestGadget");
	EXPECT_EQ(gadget.BArchivable::Archive(nullptr), B_BAD_VALUE);
}

TEST(Archivable, InstantiateObjectUsesTheFirstRegisteredClass)
{
	ArchivableTestWidget widget(42);
	BMessage archive;
	ASSERT_EQ(widget.Archive(&archive), B_OK);
	std::unique_ptr<BArchivable> object(instantiate_object(&archive));
	auto* rebuilt = dynamic_cast<ArchivableTestWidget*>(object.get());
	ASSERT_NE(rebuilt, nullptr);
	EXPECT_EQ(rebuilt->value, 42);

	// The gadget is not registered; its registered base rebuilds it.
	ArchivableTestGadget gadget(5);
	BMessage gadgetArchive;
	ASSERT_EQ(gadget.Archive(&gadgetArchive), B_OK);
	object.reset(instantiate_object(&gadgetArchive));
	ASSERT_NE(dynamic_cast<ArchivableTestWidget*>(object.get()), nullptr);
	EXPECT_EQ(dynamic_cast<ArchivableTestWidget*>(object.get())->value, 5);
}

TEST(Archivable, UnknownOrMissingClassesGiveNull)
{
	BMessage unknown;
	unknown.AddString("class", "NoSuchClass");
	unknown.AddString("add_on", "application/x-vnd.nobody");
	EXPECT_EQ(instantiate_object(&unknown), nullptr);

	BMessage noClass;
	noClass.AddInt32("value", 1);
	EXPECT_EQ(instantiate_object(&noClass), nullptr);

	BMessage wrongType;
	wrongType.AddInt32("class", 1);
	EXPECT_EQ(instantiate_object(&wrongType), nullptr);

	EXPECT_EQ(instantiate_object(nullptr), nullptr);
	EXPECT_EQ(BArchivable::Instantiate(&unknown), nullptr);
	EXPECT_EQ(ArchivableTestWidget::Instantiate(&unknown), nullptr);
}

TEST(Archivable, ValidateInstantiationLooksAtEveryClassName)
{
	BMessage archive;
	archive.AddString("class", "MainWindow");
	archive.AddString("class", "SmartWindow");
	EXPECT_TRUE(validate_instantiation(&archive, "MainWindow"));
	EXPECT_TRUE(validate_instantiation(&archive, "SmartWindow"));
	EXPECT_FALSE(validate_instantiation(&archive, "ChartView"));
	EXPECT_FALSE(validate_instantiation(&archive, nullptr));
	EXPECT_FALSE(validate_instantiation(nullptr, "MainWindow"));
}

TEST(Archivable, RegistryRefusesConflictsAndNulls)
{
	EXPECT_EQ(find_instantiation_func("ArchivableTestWidget"), &ArchivableTestWidget::Instantiate);
	EXPECT_EQ(find_instantiation_func("NoSuchClass"), nullptr);
	EXPECT_EQ(find_instantiation_func(nullptr), nullptr);

	EXPECT_TRUE(kit::RegisterArchivable("ArchivableTestWidget", &ArchivableTestWidget::Instantiate));
	EXPECT_FALSE(kit::RegisterArchivable("ArchivableTestWidget", &Refuse));
	EXPECT_EQ(find_instantiation_func("ArchivableTestWidget"), &ArchivableTestWidget::Instantiate);
	EXPECT_FALSE(kit::RegisterArchivable(nullptr, &Refuse));
	EXPECT_FALSE(kit::RegisterArchivable("ArchivableTestRefused", nullptr));

	EXPECT_TRUE(kit::RegisterArchivable("ArchivableTestRefused", &Refuse));
	BMessage archive;
	archive.AddString("class", "ArchivableTestRefused");
	EXPECT_EQ(instantiate_object(&archive), nullptr);
}
