// Resources: the table embedded in this test executable (see tests/CMakeLists.txt), and the
// parser's refusal of damaged tables built in memory.
#include "kit/storage/Resources.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct TestResource {
	type_code type;
	int32 id;
	std::string name;
	std::string data;
};

void PutU32(std::vector<uint8>* bytes, size_t at, uint32 value)
{
	for (int i = 0; i < 4; i++)
		(*bytes)[at + size_t(i)] = uint8(value >> (8 * i));
}

// Lays out a table as kez_add_resources does: header, entries, then each name and data.
std::vector<uint8> BuildTable(const std::vector<TestResource>& resources)
{
	std::vector<uint8> bytes(kit::kResourceHeaderSize
		+ resources.size() * kit::kResourceEntrySize);
	PutU32(&bytes, 0, kit::kResourceTableMagic);
	PutU32(&bytes, 4, kit::kResourceTableVersion);
	PutU32(&bytes, 8, uint32(resources.size()));
	for (size_t i = 0; i < resources.size(); i++) {
		const TestResource& r = resources[i];
		size_t entry = kit::kResourceHeaderSize + i * kit::kResourceEntrySize;
		PutU32(&bytes, entry, r.type);
		PutU32(&bytes, entry + 4, uint32(r.id));
		PutU32(&bytes, entry + 8, uint32(bytes.size()));
		PutU32(&bytes, entry + 12, uint32(r.name.size()));
		bytes.insert(bytes.end(), r.name.begin(), r.name.end());
		bytes.push_back(0);
		PutU32(&bytes, entry + 16, uint32(bytes.size()));
		PutU32(&bytes, entry + 20, uint32(r.data.size()));
		bytes.insert(bytes.end(), r.data.begin(), r.data.end());
	}
	bytes.resize((bytes.size() + 7) & ~size_t(7));
	PutU32(&bytes, 12, uint32(bytes.size()));
	return bytes;
}

std::string Load(const BResources& resources, type_code type, const char* name)
{
	size_t size = 0;
	const void* data = resources.LoadResource(type, name, &size);
	return data != nullptr ? std::string(static_cast<const char*>(data), size) : "<none>";
}

const std::vector<TestResource> kSample = {
	{'TEST', 1, "First", "one"},
	{'ANYT', 5, "Defaults", std::string("\0flat\xff", 6)},
};

}   // namespace

TEST(Resources, TheExecutableCarriesItsOwnTable)
{
	const BResources* resources = kit::AppResources();
	ASSERT_NE(resources, nullptr);
	ASSERT_EQ(resources->InitCheck(), B_OK);
	EXPECT_EQ(Load(*resources, 'TEST', "Greeting"), "Hello from the resource table.\n");
	size_t size = 99;
	EXPECT_NE(resources->LoadResource('TEST', 1, &size), nullptr);
	EXPECT_EQ(size, 31u);
	EXPECT_TRUE(resources->HasResource(B_ANY_TYPE, "Defaults"));
	EXPECT_EQ(Load(*resources, B_ANY_TYPE, "Defaults"), "");   // an empty file is a resource

	EXPECT_FALSE(resources->HasResource('TEST', "Missing"));
	EXPECT_FALSE(resources->HasResource('NONE', "Greeting"));
	EXPECT_FALSE(resources->HasResource('TEST', 2));
	EXPECT_EQ(resources->LoadResource('TEST', "Missing", &size), nullptr);
	EXPECT_EQ(resources->LoadResource('TEST', static_cast<const char*>(nullptr), nullptr), nullptr);
	EXPECT_EQ(kit::AppResources(), resources);   // parsed once
}

TEST(Resources, LookupByTypeIdAndNameInATableFromMemory)
{
	std::vector<uint8> table = BuildTable(kSample);
	BResources resources(table.data(), table.size());
	ASSERT_EQ(resources.InitCheck(), B_OK);
	ASSERT_EQ(resources.CountResources(), 2);
	EXPECT_EQ(Load(resources, 'ANYT', "Defaults"), kSample[1].data);
	EXPECT_EQ(Load(resources, 'TEST', "Defaults"), "<none>");
	EXPECT_TRUE(resources.HasResource('ANYT', 5));
	EXPECT_FALSE(resources.HasResource('ANYT', 1));

	type_code type;
	int32 id;
	const char* name;
	size_t length;
	ASSERT_TRUE(resources.GetResourceInfo(0, &type, &id, &name, &length));
	EXPECT_EQ(type, uint32('TEST'));
	EXPECT_EQ(id, 1);
	EXPECT_STREQ(name, "First");
	EXPECT_EQ(length, 3u);
	EXPECT_FALSE(resources.GetResourceInfo(2, &type, &id, &name, &length));
	EXPECT_FALSE(resources.GetResourceInfo(-1, nullptr, nullptr, nullptr, nullptr));
}

TEST(Resources, TablesBackToBackAreOneSet)
{
	std::vector<uint8> bytes = BuildTable({kSample[0]});
	std::vector<uint8> second = BuildTable({kSample[1]});
	bytes.insert(bytes.end(), second.begin(), second.end());
	BResources resources(bytes.data(), bytes.size());
	ASSERT_EQ(resources.InitCheck(), B_OK);
	EXPECT_EQ(Load(resources, 'TEST', "First"), "one");
	EXPECT_EQ(Load(resources, 'ANYT', "Defaults"), kSample[1].data);
	EXPECT_EQ(BResources(nullptr, 0).InitCheck(), B_OK);   // no resources at all
}

TEST(Resources, DamagedTablesGiveErrorsAndNoResources)
{
	const std::vector<uint8> good = BuildTable(kSample);
	const size_t entry0 = kit::kResourceHeaderSize;
	const size_t entry1 = entry0 + kit::kResourceEntrySize;
	struct Case {
		const char* what;
		size_t at;          // where to put `value`, or SIZE_MAX to only truncate
		uint32 value;
		size_t keepBytes;   // bytes of the table passed to the parser
	};
	const Case cases[] = {
		{"bad magic", 0, 0x12345678, good.size()},
		{"newer version", 4, 2, good.size()},
		{"count beyond the table", 8, 1000, good.size()},
		{"huge count", 8, 0xFFFFFFFF, good.size()},
		{"table size past the bytes", 12, uint32(good.size() + 8), good.size()},
		{"table size below the header", 12, 4, good.size()},
		{"name offset past the end", entry0 + 8, uint32(good.size()), good.size()},
		{"name offset wraps", entry0 + 8, 0xFFFFFFF0, good.size()},
		{"name without its NUL", entry0 + 12, 6, good.size()},
		{"name length wraps", entry0 + 12, 0xFFFFFFFF, good.size()},
		{"data past the end", entry1 + 20, 1000, good.size()},
		{"data offset wraps", entry1 + 16, 0xFFFFFFFF, good.size()},
		{"truncated header", SIZE_MAX, 0, 10},
		{"truncated data", SIZE_MAX, 0, good.size() - 8},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		std::vector<uint8> bad = good;
		if (c.at != SIZE_MAX)
			PutU32(&bad, c.at, c.value);
		bad.resize(c.keepBytes);
		BResources resources(bad.data(), bad.size());
		EXPECT_EQ(resources.InitCheck(), B_BAD_DATA);
		EXPECT_EQ(resources.CountResources(), 0);
		EXPECT_FALSE(resources.HasResource('TEST', "First"));
	}

	std::vector<uint8> nulInName = good;
	nulInName[good[entry0 + 8] + 1] = '\0';   // "F\0rst"
	EXPECT_EQ(BResources(nulInName.data(), nulInName.size()).InitCheck(), B_BAD_DATA);
}
