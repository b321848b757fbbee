// The floor `make compare` measures Kez against: the counters Kez samples, read whole with no
// parsing, once a period (the first argument, in microseconds; 200000 by default).
#include <cstdlib>

#include "bench/BareReads.h"

int main(int argc, char** argv)
{
	long micros = argc > 1 ? std::atol(argv[1]) : 200000;
	BareReads().ReadEvery((micros > 0 ? micros : 200000) * 1000L);
}
