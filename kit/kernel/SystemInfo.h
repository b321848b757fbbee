// system_info: the machine's counters as one fixed 508-byte record. The record travels
// byte for byte inside sample messages to other processes, so its layout is fixed (packed to
// 4 bytes, little-endian as the build) and checked below; nothing in it is a pointer.
// get_system_info (OS.h) fills it from /proc.
#pragma once

#include <cstddef>

#include "kit/support/SupportDefs.h"

// Processors whose busy time fits in the record; machines with more report them all through
// the kit's get_system_info overload (OS.h), and cpu_count is the real count.
inline constexpr int32 B_MAX_CPU_COUNT = 8;

#pragma pack(push, 4)

struct cpu_info {
	bigtime_t active_time;   // microseconds busy since boot
};

struct system_info {
	int32 id[2];             // machine id; 0 here
	bigtime_t boot_time;     // real_time_clock_usecs() at boot
	int32 cpu_count;         // processors the machine can have (fixed for the process)
	int32 cpu_type;
	int32 cpu_revision;
	cpu_info cpu_infos[B_MAX_CPU_COUNT];   // the first eight processors
	int64 cpu_clock_speed;
	int64 bus_clock_speed;
	int32 platform_type;
	int32 max_pages;         // physical memory, 4096-byte pages
	int32 used_pages;
	int32 page_faults;       // low 32 bits; wraps
	int32 max_sems;
	int32 used_sems;
	int32 max_ports;         // open file handles stand for ports
	int32 used_ports;
	int32 max_threads;
	int32 used_threads;
	int32 max_teams;
	int32 used_teams;
	char kernel_name[256];
	char kernel_build_date[32];
	char kernel_build_time[32];
	int64 kernel_version;
	bigtime_t _busy_wait_time;
	int32 pad[4];
};

#pragma pack(pop)

static_assert(sizeof(system_info) == 508);
static_assert(offsetof(system_info, cpu_count) == 16);
static_assert(offsetof(system_info, cpu_infos) == 28);
static_assert(sizeof(cpu_info) == 8);
static_assert(offsetof(system_info, max_pages) == 112);
static_assert(offsetof(system_info, used_pages) == 116);
static_assert(offsetof(system_info, page_faults) == 120);
static_assert(offsetof(system_info, max_sems) == 124);
static_assert(offsetof(system_info, used_sems) == 128);
static_assert(offsetof(system_info, max_ports) == 132);
static_assert(offsetof(system_info, used_ports) == 136);
static_assert(offsetof(system_info, max_threads) == 140);
static_assert(offsetof(system_info, used_threads) == 144);
static_assert(offsetof(system_info, max_teams) == 148);
static_assert(offsetof(system_info, used_teams) == 152);
