// OneParamFunctionObject: binds a free function to one argument, kept by value. With a
// shared_ptr argument the function object keeps what it points to alive for as long as a
// thread may still call it.
#pragma once

#include <utility>

#include "sampler/FunctionObject.h"

template<typename Argument>
class OneParamFunctionObject : public FunctionObject {
public:
	using Function = void (*)(Argument);

	OneParamFunctionObject(Function function, Argument argument)
		:
		function(function),
		argument(std::move(argument))
	{
	}

	void operator()() override { function(argument); }

private:
	Function function;
	Argument argument;
};
