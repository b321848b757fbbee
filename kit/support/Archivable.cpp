// BArchivable and the class registry behind instantiate_object. The registry lives in a
// function-local static so that registrars in other files' static initialisers can use it
// whatever the initialisation order.
#include "kit/support/Archivable.h"

#include <cxxabi.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <typeinfo>

#include "kit/app/Message.h"

namespace {

class Registry {
public:
	static Registry& Get()
	{
		static Registry registry;
		return registry;
	}

	bool Add(const char* className, instantiation_func func)
	{
		std::lock_guard lock(fLock);
		auto [it, inserted] = fFunctions.emplace(className, func);
		return inserted || it->second == func;
	}

	instantiation_func Find(const char* className)
	{
		std::lock_guard lock(fLock);
		auto it = fFunctions.find(className);
		return it == fFunctions.end() ? nullptr : it->second;
	}

private:
	std::mutex fLock;
	std::map<std::string, instantiation_func, std::less<>> fFunctions;
};

}  // namespace

BArchivable::BArchivable() = default;

BArchivable::BArchivable(BMessage* from) {}

BArchivable::~BArchivable() = default;

status_t BArchivable::Archive(BMessage* into, bool deep) const
{
	if (into == nullptr)
		return B_BAD_VALUE;
	return into->AddString(B_CLASS_FIELD, kit::ArchiveClassName(*this));
}

BArchivable* BArchivable::Instantiate(BMessage* from)
{
	return nullptr;
}

BArchivable* instantiate_object(BMessage* from)
{
	if (from == nullptr)
		return nullptr;
	const char* className = nullptr;
	for (int32 i = 0; from->FindString(B_CLASS_FIELD, i, &className) == B_OK; i++) {
		if (instantiation_func func = find_instantiation_func(className))
			return func(from);
	}
	return nullptr;
}

bool validate_instantiation(BMessage* from, const char* className)
{
	if (from == nullptr || className == nullptr)
		return false;
	const char* name = nullptr;
	for (int32 i = 0; from->FindString(B_CLASS_FIELD, i, &name) == B_OK; i++) {
		if (std::strcmp(name, className) == 0)
			return true;
	}
	return false;
}

instantiation_func find_instantiation_func(const char* className)
{
	if (className == nullptr)
		return nullptr;
	return Registry::Get().Find(className);
}

namespace kit {

bool RegisterArchivable(const char* className, instantiation_func func)
{
	if (className == nullptr || func == nullptr)
		return false;
	return Registry::Get().Add(className, func);
}

std::string ArchiveClassName(const BArchivable& object)
{
	const char* mangled = typeid(object).name();
	int status = 0;
	std::unique_ptr<char, decltype(&std::free)> demangled(
		abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
	return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

}  // namespace kit
