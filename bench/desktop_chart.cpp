// What one chart costs on the desktop, in the shelf, against the same chart in Kez's main
// window, side by side in one run of SECONDS (the first argument, or $BENCH_SECONDS; 60 by
// default), each on a private X server with Kez's default sampling period:
//   in Kez:  Kez whose main window holds just that chart;
//   shelf:   Kez whose main window holds no chart, and the shelf holding the chart;
//   none:    Kez whose main window holds no chart (what both have in common).
// The chart is Kez's first default one. A chart's cost is its run's CPU (Kez, the shelf, the
// X server: utime + stime) less the "none" run's; the goal is a desktop chart costing at most
// 1.5 times the chart in the main window.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "bench/KezProcess.h"
#include "kit/app/Message.h"
#include "kit/app/MessageFlatten.h"
#include "shelf/ShelfStore.h"

namespace {

std::string ConfigFolder(const bench::PrivateFolders& folders)
{
	for (const std::string& entry : folders.Environment(""))
		if (entry.rfind("XDG_CONFIG_HOME=", 0) == 0)
			return entry.substr(16);
	return {};
}

bool ReadMessage(const std::string& path, BMessage* message)
{
	std::ifstream in(path, std::ios::binary);
	std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	return kit::UnflattenMessage(bytes.data(), bytes.size(), message) == B_OK;
}

bool WriteMessage(const std::string& path, const BMessage& message)
{
	std::vector<char> bytes;
	if (kit::FlattenMessage(message, &bytes) != B_OK)
		return false;
	std::ofstream out(path, std::ios::binary | std::ios::trunc);
	out.write(bytes.data(), std::streamsize(bytes.size()));
	return bool(out);
}

// Kez's user settings with `keep` of its charts (0 or 1, the first), and that first chart.
bool UserSettings(const BMessage& user, int keep, BMessage* settings, BMessage* chart)
{
	BMessage window, holder;
	if (user.FindMessage("MainWindow", &window) != B_OK
		|| window.FindMessage("ChartViewHolder", &holder) != B_OK
		|| holder.FindMessage("Chart", 0, chart) != B_OK)
		return false;
	holder.RemoveName("Chart");
	if (keep > 0)
		holder.AddMessage("Chart", chart);
	window.ReplaceMessage("ChartViewHolder", &holder);
	*settings = user;
	settings->ReplaceMessage("MainWindow", &window);
	return true;
}

struct Setup {
	explicit Setup(const char* label) : name(label) {}

	const char* name;
	bench::XServer server;
	bench::PrivateFolders folders;
	std::vector<pid_t> programs;
	std::vector<bench::ProcessCounters> before, after;
	bench::ProcessCounters serverBefore, serverAfter;

	double Cpu() const
	{
		double total = serverAfter.cpuSeconds - serverBefore.cpuSeconds;
		for (size_t i = 0; i < programs.size(); i++)
			total += after[i].cpuSeconds - before[i].cpuSeconds;
		return total;
	}
};

}  // namespace

int main(int argc, char** argv)
{
	const char* given = argc > 1 ? argv[1] : std::getenv("BENCH_SECONDS");
	int seconds = given != nullptr ? std::max(1, std::atoi(given)) : 60;

	// A first Kez writes the default settings the runs start from.
	BMessage user;
	{
		bench::XServer server;
		bench::PrivateFolders folders;
		pid_t kez = bench::Spawn({bench::KezPath()}, folders.Environment(server.Name()));
		bench::ScreenWatch watch(server.Name());
		if (bench::WaitForFirstFrame(watch, bench::Clock::now()).chartsMs < 0) {
			std::fprintf(stderr, "Kez never drew its charts\n");
			return 1;
		}
		bench::Stop(kez);
		if (!ReadMessage(ConfigFolder(folders) + "/x-vnd.ovu-Kez.user", &user)) {
			std::fprintf(stderr, "Kez wrote no settings\n");
			return 1;
		}
	}

	Setup inKez("chart in Kez's window");
	Setup onDesktop("chart in the shelf");
	Setup none("no chart");
	BMessage chart;
	for (Setup* setup : {&inKez, &onDesktop, &none}) {
		BMessage settings;
		if (!UserSettings(user, setup == &inKez ? 1 : 0, &settings, &chart)
			|| !WriteMessage(ConfigFolder(setup->folders) + "/x-vnd.ovu-Kez.user", settings)) {
			std::fprintf(stderr, "cannot write the settings of \"%s\"\n", setup->name);
			return 1;
		}
		setup->programs.push_back(
			bench::Spawn({bench::KezPath()}, setup->folders.Environment(setup->server.Name())));
	}
	// The shelf's file, written the shelf's way, with the chart at 100, 100.
	setenv("XDG_CONFIG_HOME", ConfigFolder(onDesktop.folders).c_str(), 1);
	{
		std::vector<ShelfEntry> entries(1);
		entries[0].archive = chart;
		BRect frame;
		chart.FindRect("_frame", &frame);
		entries[0].frame = frame.OffsetToCopy(100, 100);
		ShelfStore store;
		if (store.Save(entries) != B_OK) {
			std::fprintf(stderr, "cannot write the shelf's file\n");
			return 1;
		}
	}
	// Kez registered first, so that the shelf's chart subscribes to it rather than start one.
	std::this_thread::sleep_for(std::chrono::seconds(2));
	onDesktop.programs.push_back(bench::Spawn({bench::BinFolder() + "/kezshelf"},
		onDesktop.folders.Environment(onDesktop.server.Name())));
	// Past the starts' own work.
	std::this_thread::sleep_for(std::chrono::seconds(3));

	for (Setup* setup : {&inKez, &onDesktop, &none}) {
		for (pid_t pid : setup->programs)
			setup->before.push_back(bench::CountersOf(pid));
		setup->serverBefore = bench::CountersOf(setup->server.Pid());
	}
	auto begin = bench::Clock::now();
	std::this_thread::sleep_for(std::chrono::seconds(seconds));
	for (Setup* setup : {&inKez, &onDesktop, &none}) {
		for (pid_t pid : setup->programs)
			setup->after.push_back(bench::CountersOf(pid));
		setup->serverAfter = bench::CountersOf(setup->server.Pid());
	}
	double elapsed = std::chrono::duration<double>(bench::Clock::now() - begin).count();
	bool shelfRan = kill(onDesktop.programs[1], 0) == 0;
	for (Setup* setup : {&inKez, &onDesktop, &none}) {
		for (auto it = setup->programs.rbegin(); it != setup->programs.rend(); ++it)
			bench::Stop(*it);
	}
	if (!shelfRan) {
		std::fprintf(stderr, "the shelf did not keep running\n");
		return 1;
	}

	std::printf("one chart over %.1f s at Kez's default period\n", elapsed);
	std::printf("%-24s %10s %10s %10s %10s\n", "", "Kez ms", "shelf ms", "X ms", "total ms");
	for (const Setup* setup : {&inKez, &onDesktop, &none}) {
		double kez = setup->after[0].cpuSeconds - setup->before[0].cpuSeconds;
		double shelf = setup->programs.size() > 1
			? setup->after[1].cpuSeconds - setup->before[1].cpuSeconds : 0;
		double server = setup->serverAfter.cpuSeconds - setup->serverBefore.cpuSeconds;
		std::printf("%-24s %10.0f %10.0f %10.0f %10.0f\n", setup->name, kez * 1000,
			shelf * 1000, server * 1000, setup->Cpu() * 1000);
	}
	double chartInKez = inKez.Cpu() - none.Cpu();
	double chartOnDesktop = onDesktop.Cpu() - none.Cpu();
	std::printf("chart_in_kez_ms %.0f  chart_on_desktop_ms %.0f\n", chartInKez * 1000,
		chartOnDesktop * 1000);
	// A clock tick is 10 ms: a difference below a few ticks says nothing.
	if (chartInKez > 0.03)
		std::printf("ratio_desktop_to_kez %.2f (goal: at most 1.5)\n", chartOnDesktop / chartInKez);
	else
		std::printf("the chart in Kez's window costs under a few clock ticks: no ratio\n");
	return 0;
}
