// SPDX-License-Identifier: GPL-3.0-or-later
// Time from process start to the main window shown and painted, and the peak
// memory up to then, of the program against a minimal Qt window of the same
// shape, both under X (an Xvfb of our own when DISPLAY is not set). Runs
// alternate between the two so that a change in the machine's load falls on
// both alike. Goal: within 1.15 times the minimal window's time and within
// 5 MB of its peak memory.
//
// Both programs write "shown <monotonic ns> <cpu ns> <peak kB>" and quit when
// TELVORIN_SHOWN_MARK is set; the time runs from just before the spawn. The
// processor time (all threads, up to the first paint) is given beside it: on
// a machine busy with other work the wall time is mostly waiting for a turn.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct Sample {
    double ms = 0;
    double cpuMs = 0;
    double peakMb = 0;
};

long long MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Spawns `args` with `env`, its descriptor `childFd` writing into a pipe
// whose reading end is returned in `readEnd`.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, int childFd, int* readEnd) {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], childFd);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    *readEnd = pipeFds[0];
    return pid;
}

// What the child writes until it ends, or until 20 s have passed (a start
// that waits on a dialog, for one).
std::string ReadAll(int fd, bool* timedOut) {
    std::string text;
    char buffer[4096];
    const long long deadline = MonotonicNs() + 20'000'000'000LL;
    *timedOut = false;
    for (;;) {
        pollfd wait{fd, POLLIN, 0};
        const long long left = (deadline - MonotonicNs()) / 1'000'000;
        if (left <= 0 || poll(&wait, 1, static_cast<int>(left)) == 0) {
            *timedOut = true;
            break;
        }
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0)
            text.append(buffer, static_cast<size_t>(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    close(fd);
    return text;
}

// One start of `program`; false when it did not report its window.
bool RunOnce(const std::string& program, const std::vector<std::string>& env, Sample* sample) {
    int fd = -1;
    const long long start = MonotonicNs();
    const pid_t pid = Spawn({program}, env, STDERR_FILENO, &fd);
    if (pid < 0) {
        std::fprintf(stderr, "cannot start %s\n", program.c_str());
        return false;
    }
    bool timedOut = false;
    const std::string output = ReadAll(fd, &timedOut);
    if (timedOut)
        kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    const size_t mark = output.rfind("shown ");
    long long shownNs = 0;
    long long cpuNs = 0;
    long peakKib = 0;
    if (mark == std::string::npos ||
        std::sscanf(output.c_str() + mark, "shown %lld %lld %ld", &shownNs, &cpuNs, &peakKib) != 3) {
        std::fprintf(stderr, "%s did not report its window:\n%s\n", program.c_str(), output.c_str());
        return false;
    }
    sample->ms = static_cast<double>(shownNs - start) / 1e6;
    sample->cpuMs = static_cast<double>(cpuNs) / 1e6;
    sample->peakMb = static_cast<double>(peakKib) / 1024.0;
    return true;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// An X server of our own on a free display; its number goes to `display`.
pid_t StartXvfb(std::string* display) {
    int fd = -1;
    const pid_t pid = Spawn({"/usr/bin/Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
                            {}, 3, &fd);
    if (pid < 0)
        return -1;
    std::string number;
    char c;
    while (read(fd, &c, 1) == 1 && c != '\n')
        number += c;
    close(fd);
    if (number.empty()) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return -1;
    }
    *display = ":" + number;
    return pid;
}

}  // namespace

int main(int argc, char** argv) {
    // bench_startup [runs [program]]: another build of the program can be
    // measured against the same minimal window.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const std::string program = argc > 2 ? argv[2] : TELVORIN_CONTROLLER;

    pid_t xvfb = 0;
    std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    if (display.empty()) {
        xvfb = StartXvfb(&display);
        if (xvfb < 0) {
            std::fprintf(stderr, "no DISPLAY and Xvfb did not start\n");
            return 1;
        }
    }

    // A home of its own, so that no settings or favourites of the user's are
    // read and none are left behind; no phone is asked for.
    char homeTemplate[] = "/tmp/bench_startup_XXXXXX";
    const std::string home = mkdtemp(homeTemplate);
    std::vector<std::string> env = {"HOME=" + home,
                                    "XDG_CONFIG_HOME=" + home + "/.config",
                                    "XDG_DATA_HOME=" + home + "/.local/share",
                                    "XDG_CACHE_HOME=" + home + "/.cache",
                                    "DISPLAY=" + display,
                                    "QT_QPA_PLATFORM=xcb",
                                    "TELVORIN_SHOWN_MARK=1"};
    for (const char* keep : {"PATH", "LANG", "LC_ALL", "XDG_RUNTIME_DIR"})
        if (const char* value = std::getenv(keep))
            env.push_back(std::string(keep) + "=" + value);

    const std::string programs[2] = {program, MINIMAL_WINDOW};
    const char* names[2] = {"telvorin-controller", "minimal window"};
    std::vector<double> ms[2], cpu[2], peak[2];
    bool ok = true;
    // The first start of each fills the disk cache and is not counted.
    for (int run = -1; run < runs && ok; ++run)
        for (int p = 0; p < 2 && ok; ++p) {
            Sample sample;
            ok = RunOnce(programs[p], env, &sample);
            if (ok && run >= 0) {
                ms[p].push_back(sample.ms);
                cpu[p].push_back(sample.cpuMs);
                peak[p].push_back(sample.peakMb);
            }
        }

    if (xvfb > 0) {
        kill(xvfb, SIGTERM);
        waitpid(xvfb, nullptr, 0);
    }
    std::system(("rm -rf '" + home + "'").c_str());
    if (!ok)
        return 1;

    std::printf("%d runs each under X display %s\n", runs, display.c_str());
    std::printf("%-20s %10s %10s %10s %10s\n", "", "median ms", "min ms", "cpu ms", "peak MB");
    for (int p = 0; p < 2; ++p)
        std::printf("%-20s %10.1f %10.1f %10.1f %10.1f\n", names[p], Median(ms[p]),
                    *std::min_element(ms[p].begin(), ms[p].end()), Median(cpu[p]), Median(peak[p]));
    std::printf("time ratio %.2f (goal 1.15), processor time ratio %.2f, extra peak memory %.1f MB (goal 5)\n",
                Median(ms[0]) / Median(ms[1]), Median(cpu[0]) / Median(cpu[1]), Median(peak[0]) - Median(peak[1]));
    return 0;
}
