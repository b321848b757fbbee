// Kez run for real, for the benchmarks that measure it from outside: a private X server,
// private settings folders (a first start), the counters /proc keeps for a process, and the
// moment the six default charts reach the server.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace bench {

using Clock = std::chrono::steady_clock;

inline std::string BinFolder()
{
	return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

inline std::string KezPath()
{
	return BinFolder() + "/kez";
}

// Starts ARGV with the environment plus OVERRIDES ("NAME=value", replacing NAME), its output
// (and with QUIET its errors too) dropped; the child dies with the benchmark, however it ends.
inline pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& overrides,
	bool quiet = false)
{
	std::vector<std::string> env;
	for (char** entry = environ; *entry != nullptr; entry++) {
		std::string line = *entry;
		bool replaced = false;
		for (const std::string& over : overrides)
			replaced |= line.compare(0, over.find('=') + 1, over, 0, over.find('=') + 1) == 0;
		if (!replaced)
			env.push_back(line);
	}
	env.insert(env.end(), overrides.begin(), overrides.end());
	std::vector<char*> args, envp;
	for (const std::string& arg : argv)
		args.push_back(const_cast<char*>(arg.c_str()));
	for (const std::string& line : env)
		envp.push_back(const_cast<char*>(line.c_str()));
	args.push_back(nullptr);
	envp.push_back(nullptr);
	pid_t parent = getpid();
	pid_t pid = fork();
	if (pid == 0) {
		prctl(PR_SET_PDEATHSIG, SIGKILL);
		if (getppid() != parent)
			_exit(127);
		int null = open("/dev/null", O_WRONLY);
		dup2(null, STDOUT_FILENO);
		if (quiet)
			dup2(null, STDERR_FILENO);
		execve(args[0], args.data(), envp.data());
		_exit(127);
	}
	if (pid < 0)
		throw std::runtime_error("fork failed");
	return pid;
}

inline void Stop(pid_t pid)
{
	if (pid <= 0)
		return;
	kill(pid, SIGTERM);
	int status = 0;
	waitpid(pid, &status, 0);
}

// A fresh home with empty settings, data, cache, state and runtime folders.
class PrivateFolders {
public:
	PrivateFolders()
	{
		char pattern[] = "/tmp/kez-bench-XXXXXX";
		if (mkdtemp(pattern) == nullptr)
			throw std::runtime_error("no scratch folder");
		fRoot = pattern;
		for (const char* name : {"home", "config", "data", "cache", "state", "tmp"})
			std::filesystem::create_directory(fRoot + "/" + name);
		std::filesystem::create_directory(fRoot + "/runtime");
		std::filesystem::permissions(fRoot + "/runtime", std::filesystem::perms::owner_all);
	}
	~PrivateFolders() { std::filesystem::remove_all(fRoot); }
	PrivateFolders(const PrivateFolders&) = delete;
	PrivateFolders& operator=(const PrivateFolders&) = delete;

	std::vector<std::string> Environment(const std::string& display) const
	{
		return {"DISPLAY=" + display, "HOME=" + fRoot + "/home",
			"XDG_CONFIG_HOME=" + fRoot + "/config", "XDG_DATA_HOME=" + fRoot + "/data",
			"XDG_CACHE_HOME=" + fRoot + "/cache", "XDG_STATE_HOME=" + fRoot + "/state",
			"XDG_RUNTIME_DIR=" + fRoot + "/runtime", "TMPDIR=" + fRoot + "/tmp"};
	}

private:
	std::string fRoot;
};

// A private Xvfb on a display number it picks itself; EXTRA are further server arguments. Its
// complaints about the numbers it tried first are dropped: a server that does not start is
// reported here.
class XServer {
public:
	explicit XServer(std::vector<std::string> extra = {})
	{
		int fds[2];
		if (pipe(fds) != 0)
			throw std::runtime_error("no pipe");
		std::vector<std::string> argv = {"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]),
			"-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"};
		argv.insert(argv.end(), extra.begin(), extra.end());
		fPid = Spawn(argv, {}, true);
		close(fds[1]);
		char buffer[32] = {};
		ssize_t got = 0;
		while (got < ssize_t(sizeof buffer) - 1) {
			ssize_t n = read(fds[0], buffer + got, sizeof buffer - 1 - size_t(got));
			if (n <= 0 || std::strchr(buffer, '\n') != nullptr)
				break;
			got += n;
		}
		close(fds[0]);
		if (buffer[0] == '\0')
			throw std::runtime_error("Xvfb did not start");
		fDisplay = ":" + std::string(buffer, std::strcspn(buffer, "\n"));
	}
	~XServer() { Stop(fPid); }
	XServer(const XServer&) = delete;
	XServer& operator=(const XServer&) = delete;

	const std::string& Name() const { return fDisplay; }
	pid_t Pid() const { return fPid; }

private:
	pid_t fPid = -1;
	std::string fDisplay;
};

// The X traffic of the clients that connect to it: it listens on a display number of its own
// (an abstract socket, which Xlib tries first) and forwards every byte to SERVER's, counting.
class XTrafficCounter {
public:
	explicit XTrafficCounter(const std::string& server)
		: fServer(std::stoi(server.substr(1)))
	{
		for (int number = 200; number < 400 && fListener < 0; number++) {
			int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
			sockaddr_un address{};
			socklen_t length = AbstractAddress(number, &address);
			if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 && listen(fd, 4) == 0) {
				fListener = fd;
				fName = ":" + std::to_string(number);
			} else {
				close(fd);
			}
		}
		if (fListener < 0 || pipe2(fStop, O_CLOEXEC) != 0)
			throw std::runtime_error("no display number for the traffic counter");
		fThread = std::thread([this] { Run(); });
	}
	~XTrafficCounter()
	{
		char byte = 0;
		(void)!write(fStop[1], &byte, 1);
		fThread.join();
		close(fListener);
		close(fStop[0]);
		close(fStop[1]);
	}
	XTrafficCounter(const XTrafficCounter&) = delete;
	XTrafficCounter& operator=(const XTrafficCounter&) = delete;

	const std::string& Name() const { return fName; }
	unsigned long long Bytes() const { return fToServer + fFromServer; }

private:
	static socklen_t AbstractAddress(int number, sockaddr_un* address)
	{
		address->sun_family = AF_UNIX;
		std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
		std::memcpy(address->sun_path + 1, path.data(), path.size());
		return socklen_t(offsetof(sockaddr_un, sun_path) + 1 + path.size());
	}

	static bool Forward(int from, int to, std::atomic<unsigned long long>& count)
	{
		char buffer[64 * 1024];
		ssize_t got = read(from, buffer, sizeof buffer);
		if (got <= 0)
			return false;
		for (ssize_t sent = 0; sent < got;) {
			ssize_t n = write(to, buffer + sent, size_t(got - sent));
			if (n <= 0)
				return false;
			sent += n;
		}
		count += static_cast<unsigned long long>(got);
		return true;
	}

	void Run()
	{
		std::vector<std::pair<int, int>> pairs;  // client, server
		for (;;) {
			std::vector<pollfd> fds = {{fStop[0], POLLIN, 0}, {fListener, POLLIN, 0}};
			for (auto [client, server] : pairs) {
				fds.push_back({client, POLLIN, 0});
				fds.push_back({server, POLLIN, 0});
			}
			if (poll(fds.data(), nfds_t(fds.size()), -1) < 0)
				continue;
			if (fds[0].revents != 0)
				break;
			for (size_t i = 0; i < pairs.size(); i++) {
				auto [client, server] = pairs[i];
				bool open = true;
				if (fds[2 + 2 * i].revents != 0)
					open = Forward(client, server, fToServer);
				if (open && fds[3 + 2 * i].revents != 0)
					open = Forward(server, client, fFromServer);
				if (!open) {
					close(client);
					close(server);
					pairs[i] = {-1, -1};
				}
			}
			std::erase(pairs, std::pair<int, int>(-1, -1));
			if (fds[1].revents != 0) {
				int client = accept4(fListener, nullptr, nullptr, SOCK_CLOEXEC);
				int server = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
				sockaddr_un address{};
				socklen_t length = AbstractAddress(fServer, &address);
				if (client >= 0
					&& connect(server, reinterpret_cast<sockaddr*>(&address), length) == 0) {
					pairs.emplace_back(client, server);
				} else {
					close(client);
					close(server);
				}
			}
		}
		for (auto [client, server] : pairs) {
			close(client);
			close(server);
		}
	}

	int fServer;
	int fListener = -1;
	int fStop[2] = {-1, -1};
	std::string fName;
	std::atomic<unsigned long long> fToServer{0}, fFromServer{0};
	std::thread fThread;
};

// What /proc says of a process at one moment.
struct ProcessCounters {
	double cpuSeconds = 0;  // utime + stime
	long threads = 0;
	long rssKiB = 0;
	long peakRssKiB = 0;
};

inline ProcessCounters CountersOf(pid_t pid)
{
	ProcessCounters counters;
	std::string base = "/proc/" + std::to_string(pid);
	std::ifstream statFile(base + "/stat");
	std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
	size_t close = stat.rfind(')');
	if (close == std::string::npos)
		return counters;
	// After the name: state is field 3; utime, stime are 14 and 15; num_threads is 20.
	std::istringstream fields(stat.substr(close + 2));
	std::vector<std::string> field(1 + 2);  // fields 1 and 2 are before the cut
	std::string word;
	while (fields >> word)
		field.push_back(word);
	if (field.size() > 20) {
		double ticks = double(sysconf(_SC_CLK_TCK));
		counters.cpuSeconds = (std::stod(field[14]) + std::stod(field[15])) / ticks;
		counters.threads = std::stol(field[20]);
	}
	std::ifstream status(base + "/status");
	std::string line;
	while (std::getline(status, line)) {
		if (line.rfind("VmRSS:", 0) == 0)
			counters.rssKiB = std::stol(line.substr(6));
		else if (line.rfind("VmHWM:", 0) == 0)
			counters.peakRssKiB = std::stol(line.substr(6));
	}
	return counters;
}

// Watches a server for Kez's main window and the first frame of its six default charts.
class ScreenWatch {
public:
	explicit ScreenWatch(const std::string& display)
		: fDisplay(XOpenDisplay(display.c_str()))
	{
		if (fDisplay == nullptr)
			throw std::runtime_error("cannot open " + display);
		// A window that goes away or is not yet viewable between two calls is no reason to exit.
		XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
	}
	~ScreenWatch() { XCloseDisplay(fDisplay); }
	ScreenWatch(const ScreenWatch&) = delete;
	ScreenWatch& operator=(const ScreenWatch&) = delete;

	// The viewable top-level window of class "Kez" (no window manager: a child of the root).
	Window MainWindow()
	{
		Window root, parent, *children = nullptr, found = 0;
		unsigned int count = 0;
		if (!XQueryTree(fDisplay, DefaultRootWindow(fDisplay), &root, &parent, &children, &count))
			return 0;
		for (unsigned int i = 0; i < count && found == 0; i++) {
			XClassHint hint{};
			if (!XGetClassHint(fDisplay, children[i], &hint))
				continue;
			XWindowAttributes attributes;
			if (std::strcmp(hint.res_name, "kez") == 0
				&& XGetWindowAttributes(fDisplay, children[i], &attributes)
				&& attributes.map_state == IsViewable)
				found = children[i];
			XFree(hint.res_name);
			XFree(hint.res_class);
		}
		XFree(children);
		return found;
	}

	// True once the server holds every default chart drawn: each chart's middle line has the
	// chart's black and a label's coloured pixel on it. The charts are the defaults' six rows
	// of the Charts page, 25 pixels apart from y 64.
	bool ChartsDrawn(Window window)
	{
		XWindowAttributes attributes;
		if (!XGetWindowAttributes(fDisplay, window, &attributes))
			return false;
		int width = attributes.width;
		if (width < 100 || attributes.height < 200)
			return false;
		for (int row = 0; row < 6; row++) {
			int y = 64 + 25 * row;
			XImage* image = XGetImage(fDisplay, window, 0, y, unsigned(width), 1, AllPlanes, ZPixmap);
			if (image == nullptr)
				return false;
			int black = 0, coloured = 0;
			for (int x = 0; x < width; x++) {
				unsigned long pixel = XGetPixel(image, x, 0) & 0xffffff;
				unsigned r = pixel >> 16, g = (pixel >> 8) & 0xff, b = pixel & 0xff;
				if (pixel == 0)
					black++;
				else if (!(r == g && g == b))
					coloured++;
				else if (r > 230)
					coloured++;  // white labels
			}
			XDestroyImage(image);
			if (black < width / 4 || coloured == 0)
				return false;
		}
		return true;
	}

private:
	::Display* fDisplay;
};

struct FirstFrame {
	double windowMs = -1;  // the main window viewable
	double chartsMs = -1;  // every chart drawn on the server
};

// Polls every millisecond from START until the charts are drawn or the deadline passes.
inline FirstFrame WaitForFirstFrame(ScreenWatch& watch, Clock::time_point start,
	std::chrono::seconds deadline = std::chrono::seconds(20))
{
	FirstFrame result;
	auto since = [&] { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); };
	Window window = 0;
	while (Clock::now() - start < deadline) {
		if (window == 0 && (window = watch.MainWindow()) != 0)
			result.windowMs = since();
		if (window != 0 && watch.ChartsDrawn(window)) {
			result.chartsMs = since();
			break;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	return result;
}

}  // namespace bench
