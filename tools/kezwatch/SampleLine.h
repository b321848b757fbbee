// SampleLine: the one line kezwatch prints for a sample: "Name: text" pairs joined by " | ",
// the busy fraction of every processor first, then the other quantities in table order.
#pragma once

#include <string>

class Sysinfo;
class SysinfoNode;

// The line for a ghost pair (or any sampler and its newest node).
std::string FormatSampleLine(const Sysinfo& sysinfo, const SysinfoNode& node);
