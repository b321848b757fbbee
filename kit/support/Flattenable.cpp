// BFlattenable's non-pure members.
#include "kit/support/Flattenable.h"

BFlattenable::~BFlattenable() = default;

bool BFlattenable::AllowsTypeCode(type_code code) const
{
	return code == TypeCode();
}
