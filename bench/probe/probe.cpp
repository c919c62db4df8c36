// make bench's probe: starts one program on an X server with no compositor
// (the root window then shows the windows' own pixels) and times what a
// player would see of it.
//
//   snoutsum_probe --name NAME [options] -- PROGRAM [ARGS...]
//   snoutsum_probe --caption   prints the game's window caption, as this
//                              build spells it, and nothing else
//
// It forks, notes the steady clock just before exec, and then:
//   without --rect  waits for the window NAME to map and prints where it is
//                   (rect X Y W H), for the runs that follow;
//   with --rect     polls that rectangle of the root as fast as --gap-us lets
//                   it, keeping each poll's time and picture hash, until the
//                   picture has held still for --stable-ms; the first frame
//                   is the earliest poll equal to that final picture. Then
//                   the peak RSS, and as asked:
//   --damage        finds the first frame without polling: the server's
//                   damage reports on the root, each followed by one read of
//                   the rectangle; the first frame is the arrival of the
//                   earliest report after which the rectangle shows its
//                   final picture (first_frame_damage_ms);
//   --idle-s N      N seconds of doing nothing: CPU time and wake-ups;
//   --play-s N      a game: the start key, --presses arrow keys each timed
//                   until the board's pixels change, then random arrows and
//                   Z until N seconds from the start key (a game that ends
//                   is dismissed and another started); CPU and peak RSS;
//   --game-over     the start key alone, then waits for the "GAME OVER"
//                   window to map: the key's and the box's times;
//   --smaps PREFIX  a copy of the program's /proc/PID/smaps wherever a peak
//                   RSS is read, as PREFIX.shown, PREFIX.idle, PREFIX.play
//                   and PREFIX.game-over: where its memory goes, by mapping.
// Results go to standard output as "name value..." lines, times in
// milliseconds unless a name ends in _ns (CLOCK_MONOTONIC, or _real_ns for
// CLOCK_REALTIME).

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/prctl.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "screen/caption.h"
#include "screen/layout.h"

namespace {

using Ns = std::int64_t;

Ns clockNs(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<Ns>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}
Ns now() { return clockNs(CLOCK_MONOTONIC); }
double toMs(Ns ns) { return static_cast<double>(ns) / 1e6; }
void sleepMs(double ms) { std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(ms * 1000))); }

[[noreturn]] void fail(const std::string& why)
{
    std::printf("error %s\n", why.c_str());
    std::fflush(stdout);
    std::exit(1);
}

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

struct Options {
    std::string name;
    std::optional<Rect> rect;
    int stableMs = 1000;
    int timeoutMs = 60000;
    int gapUs = 1000;
    double idleS = 0;
    double playS = 0;
    int presses = 100;
    bool gameOver = false;
    bool damage = false;   // the first frame from the server's damage reports, not from polling
    double releaseMs = 20; // how long the start key is held
    unsigned seed = 1;
    std::string log = "/dev/null";
    std::string samples;
    std::string smaps;
    std::vector<std::string> program;
};

Options parse(int argc, char** argv)
{
    Options o;
    int i = 1;
    auto value = [&](const char* option) -> std::string {
        if (i + 1 >= argc)
            fail(std::string("missing value for ") + option);
        return argv[++i];
    };
    for (; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--") {
            o.program.assign(argv + i + 1, argv + argc);
            break;
        }
        if (a == "--name")
            o.name = value("--name");
        else if (a == "--rect") {
            Rect r;
            if (std::sscanf(value("--rect").c_str(), "%d,%d,%d,%d", &r.x, &r.y, &r.w, &r.h) != 4)
                fail("--rect wants X,Y,W,H");
            o.rect = r;
        } else if (a == "--stable-ms")
            o.stableMs = std::stoi(value("--stable-ms"));
        else if (a == "--timeout-ms")
            o.timeoutMs = std::stoi(value("--timeout-ms"));
        else if (a == "--gap-us")
            o.gapUs = std::stoi(value("--gap-us"));
        else if (a == "--idle-s")
            o.idleS = std::stod(value("--idle-s"));
        else if (a == "--play-s")
            o.playS = std::stod(value("--play-s"));
        else if (a == "--presses")
            o.presses = std::stoi(value("--presses"));
        else if (a == "--release-ms")
            o.releaseMs = std::stod(value("--release-ms"));
        else if (a == "--game-over")
            o.gameOver = true;
        else if (a == "--damage")
            o.damage = true;
        else if (a == "--seed")
            o.seed = static_cast<unsigned>(std::stoul(value("--seed")));
        else if (a == "--log")
            o.log = value("--log");
        else if (a == "--samples")
            o.samples = value("--samples");
        else if (a == "--smaps")
            o.smaps = value("--smaps");
        else
            fail("unknown option " + a);
    }
    if (o.name.empty() || o.program.empty())
        fail("usage: snoutsum_probe --name NAME [options] -- PROGRAM [ARGS...]");
    return o;
}

// --- The program under test -------------------------------------------------

struct Child {
    pid_t pid = -1;
    Ns execNs = 0; // the steady clock in the child just before exec
};

Child launch(const Options& o)
{
    int stamp[2];
    if (pipe2(stamp, O_CLOEXEC) != 0)
        fail("pipe");
    std::vector<char*> argv;
    for (const auto& a : o.program)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const int log = open(o.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);

    Child c;
    c.pid = fork();
    if (c.pid == 0) {
        // Its own group, so that everything it starts ends with it; and it
        // dies with the probe.
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        dup2(devNull, 0);
        dup2(log, 1);
        dup2(log, 2);
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        const Ns ns = static_cast<Ns>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
        if (write(stamp[1], &ns, sizeof ns) != sizeof ns)
            _exit(126);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(stamp[1]);
    close(log);
    close(devNull);
    if (c.pid < 0)
        fail("fork");
    if (read(stamp[0], &c.execNs, sizeof c.execNs) != sizeof c.execNs)
        fail("no exec time from the child");
    close(stamp[0]);
    return c;
}

// How the program ended, once it has: kept so that a run that fails because
// the program went away says how.
std::string endedHow;

bool alive(pid_t pid)
{
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == 0)
        return true;
    if (endedHow.empty())
        endedHow = WIFEXITED(status)     ? "exit status " + std::to_string(WEXITSTATUS(status))
                   : WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                         : "unknown";
    return false;
}

[[noreturn]] void failEnded(const std::string& before) { fail("the program ended (" + endedHow + ") " + before); }

void stop(pid_t pid)
{
    kill(-pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) != 0)
            break;
        sleepMs(20);
    }
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// --- What /proc says about it -----------------------------------------------

std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

long statusField(const std::string& status, const std::string& field)
{
    const auto at = status.find("\n" + field + ":");
    if (at == std::string::npos)
        return -1;
    return std::strtol(status.c_str() + at + field.size() + 2, nullptr, 10);
}

std::vector<std::string> tasks(pid_t pid)
{
    std::vector<std::string> out;
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    if (DIR* d = opendir(dir.c_str())) {
        while (const dirent* e = readdir(d))
            if (e->d_name[0] != '.')
                out.push_back(dir + "/" + e->d_name);
        closedir(d);
    }
    return out;
}

struct CpuSample {
    long ticks = 0;       // utime + stime of the whole process, in clock ticks
    double onCpuMs = 0;   // schedstat's run time over the threads alive now
    long voluntary = 0;   // context switches summed over the threads
    long involuntary = 0; //
    int threads = 0;
};

CpuSample cpu(pid_t pid)
{
    CpuSample s;
    const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
    const auto close = stat.rfind(')');
    if (close != std::string::npos) {
        std::istringstream fields(stat.substr(close + 2));
        std::string f;
        long utime = 0, stime = 0;
        // state is field 3; utime and stime are 14 and 15.
        for (int n = 3; n <= 15 && fields >> f; ++n) {
            if (n == 14)
                utime = std::stol(f);
            if (n == 15)
                stime = std::stol(f);
        }
        s.ticks = utime + stime;
    }
    for (const auto& task : tasks(pid)) {
        const std::string status = "\n" + readFile(task + "/status");
        s.voluntary += std::max(0L, statusField(status, "voluntary_ctxt_switches"));
        s.involuntary += std::max(0L, statusField(status, "nonvoluntary_ctxt_switches"));
        s.onCpuMs += std::strtod(readFile(task + "/schedstat").c_str(), nullptr) / 1e6;
        ++s.threads;
    }
    return s;
}

long peakRssKb(pid_t pid)
{
    return statusField("\n" + readFile("/proc/" + std::to_string(pid) + "/status"), "VmHWM");
}

// The program's mappings at the moment its peak RSS is read, for --smaps.
void saveSmaps(const Options& o, pid_t pid, const char* moment)
{
    if (o.smaps.empty())
        return;
    std::ofstream(o.smaps + "." + moment) << readFile("/proc/" + std::to_string(pid) + "/smaps");
}

void printCpu(const char* phase, const CpuSample& a, const CpuSample& b, Ns elapsed)
{
    const double tickMs = 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
    std::printf("%s_s %.3f\n", phase, toMs(elapsed) / 1000);
    std::printf("%s_cpu_ms %.1f\n", phase, static_cast<double>(b.ticks - a.ticks) * tickMs);
    std::printf("%s_oncpu_ms %.3f\n", phase, b.onCpuMs - a.onCpuMs);
    std::printf("%s_wakeups %ld\n", phase, (b.voluntary - a.voluntary) + (b.involuntary - a.involuntary));
    std::printf("%s_voluntary %ld\n", phase, b.voluntary - a.voluntary);
    std::printf("%s_involuntary %ld\n", phase, b.involuntary - a.involuntary);
    std::printf("%s_threads %d\n", phase, b.threads);
}

// --- The X server -------------------------------------------------------------

int ignoreErrors(Display*, XErrorEvent*) { return 0; } // windows vanish while we look

// A rectangle of the root read through shared memory, and its hash.
class Grabber {
public:
    Grabber(Display* d, const Rect& r) : d_(d), r_(r)
    {
        const int screen = DefaultScreen(d);
        image_ = XShmCreateImage(d, DefaultVisual(d, screen), DefaultDepth(d, screen), ZPixmap, nullptr, &shm_,
                                 r.w, r.h);
        if (!image_)
            fail("XShmCreateImage");
        shm_.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image_->bytes_per_line) * r.h, IPC_CREAT | 0600);
        shm_.shmaddr = image_->data = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
        shm_.readOnly = False;
        if (shm_.shmid < 0 || !XShmAttach(d, &shm_))
            fail("XShmAttach");
        XSync(d, False);
        shmctl(shm_.shmid, IPC_RMID, nullptr); // gone once both sides detach
    }
    ~Grabber()
    {
        XShmDetach(d_, &shm_);
        XDestroyImage(image_);
        shmdt(shm_.shmaddr);
    }
    Grabber(const Grabber&) = delete;
    Grabber& operator=(const Grabber&) = delete;

    // The picture's hash now; the reply has come back when this returns.
    std::uint64_t grab()
    {
        if (!XShmGetImage(d_, DefaultRootWindow(d_), image_, r_.x, r_.y, AllPlanes))
            fail("XShmGetImage");
        // FNV-1a over 64-bit words, then a final mix: fast, and any pixel
        // that changes changes it.
        std::uint64_t h = 1469598103934665603ULL;
        const auto* words = reinterpret_cast<const std::uint64_t*>(image_->data);
        const size_t count = static_cast<size_t>(image_->bytes_per_line) * r_.h / 8;
        for (size_t i = 0; i < count; ++i)
            h = (h ^ words[i]) * 1099511628211ULL;
        h ^= h >> 33;
        return h;
    }

private:
    Display* d_;
    Rect r_;
    XImage* image_ = nullptr;
    XShmSegmentInfo shm_{};
};

class Server {
public:
    Server()
    {
        XSetErrorHandler(ignoreErrors);
        d_ = XOpenDisplay(nullptr);
        if (!d_)
            fail("cannot open the display");
        root_ = DefaultRootWindow(d_);
        int event = 0, error = 0, major = 0, minor = 0;
        if (!XTestQueryExtension(d_, &event, &error, &major, &minor))
            fail("no XTest on the display");
        if (!XShmQueryExtension(d_))
            fail("no MIT-SHM on the display");
        XSelectInput(d_, root_, SubstructureNotifyMask);
        XSync(d_, False);
    }
    ~Server() { XCloseDisplay(d_); }

    // From now on, every drawing on the screen that touches `r` is reported
    // (its arrival time kept until damageSeen takes it).
    void watchDamage(const Rect& r)
    {
        int error = 0;
        if (!XDamageQueryExtension(d_, &damageEvent_, &error))
            fail("no DAMAGE on the display");
        watched_ = r;
        damage_ = XDamageCreate(d_, root_, XDamageReportRawRectangles);
        XSync(d_, False);
    }
    // When the earliest report not yet taken arrived; 0 when none has.
    Ns damageSeen()
    {
        const Ns at = damageAt_;
        damageAt_ = 0;
        return at;
    }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    Display* display() const { return d_; }

    std::string name(Window w) const
    {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* raw = nullptr;
        std::string out;
        if (XGetWindowProperty(d_, w, XInternAtom(d_, "_NET_WM_NAME", False), 0, 1024, False,
                               XInternAtom(d_, "UTF8_STRING", False), &type, &format, &count, &after,
                               &raw) == Success &&
            raw) {
            out.assign(reinterpret_cast<char*>(raw), count);
            XFree(raw);
        }
        if (out.empty()) {
            char* plain = nullptr;
            if (XFetchName(d_, w, &plain) && plain) {
                out = plain;
                XFree(plain);
            }
        }
        return out;
    }

    // Reads what the server has sent: top-level windows mapped, and names
    // given to windows already mapped. A window whose name matches is noted
    // with the time it was first both mapped and so named.
    void pump()
    {
        while (XPending(d_)) {
            XEvent e;
            XNextEvent(d_, &e);
            if (e.type == MapNotify && e.xmap.event == root_) {
                mapped_.insert(e.xmap.window);
                XSelectInput(d_, e.xmap.window, PropertyChangeMask | StructureNotifyMask);
                look(e.xmap.window);
            } else if (e.type == UnmapNotify && e.xunmap.event == root_) {
                mapped_.erase(e.xunmap.window);
            } else if (e.type == PropertyNotify && mapped_.count(e.xproperty.window)) {
                look(e.xproperty.window);
            } else if (damage_ && e.type == damageEvent_ + XDamageNotify) {
                const auto& d = reinterpret_cast<const XDamageNotifyEvent&>(e);
                const bool touches = d.area.x < watched_.x + watched_.w && d.area.x + d.area.width > watched_.x &&
                                     d.area.y < watched_.y + watched_.h && d.area.y + d.area.height > watched_.y;
                if (touches && !damageAt_)
                    damageAt_ = now();
            }
        }
    }

    // Waits for the server to say something, up to `ms`.
    void waitForEvents(int ms)
    {
        if (XPending(d_))
            return;
        pollfd p{ConnectionNumber(d_), POLLIN, 0};
        poll(&p, 1, ms);
    }

    struct Seen {
        Window window = 0;
        Ns at = 0;
    };
    std::optional<Seen> find(const std::string& name) const
    {
        for (const auto& [w, seen] : named_)
            if (seen.first == name)
                return Seen{w, seen.second};
        return std::nullopt;
    }
    // Every window ever seen with that name, in the order they showed.
    std::vector<Seen> findAll(const std::string& name) const
    {
        std::vector<Seen> out;
        for (const auto& [w, seen] : named_)
            if (seen.first == name)
                out.push_back(Seen{w, seen.second});
        std::sort(out.begin(), out.end(), [](const Seen& a, const Seen& b) { return a.at < b.at; });
        return out;
    }

    Rect where(Window w) const
    {
        XWindowAttributes a{};
        XGetWindowAttributes(d_, w, &a);
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(d_, w, root_, 0, 0, &x, &y, &child);
        return Rect{x, y, a.width, a.height};
    }

    void focus(Window w)
    {
        XSetInputFocus(d_, w, RevertToPointerRoot, CurrentTime);
        XSync(d_, False);
    }

    // Presses a key. Its time is taken as the request leaves for the server,
    // just before the flush writes it: a game cannot see the key before
    // then, while a clock read after the write could come late if the probe
    // lost the processor in between.
    struct Press {
        Ns at = 0, real = 0; // CLOCK_MONOTONIC and CLOCK_REALTIME
        Ns flushed = 0;      // CLOCK_MONOTONIC once the write returned
    };
    Press press(KeySym key)
    {
        XTestFakeKeyEvent(d_, XKeysymToKeycode(d_, key), True, CurrentTime);
        Press p;
        p.real = clockNs(CLOCK_REALTIME);
        p.at = now();
        XFlush(d_);
        p.flushed = now();
        return p;
    }
    void release(KeySym key)
    {
        XTestFakeKeyEvent(d_, XKeysymToKeycode(d_, key), False, CurrentTime);
        XFlush(d_);
    }

private:
    void look(Window w)
    {
        if (named_.count(w))
            return;
        const std::string n = name(w);
        if (!n.empty())
            named_[w] = {n, now()};
    }

    Display* d_ = nullptr;
    Window root_ = 0;
    int damageEvent_ = 0;
    Damage damage_ = 0;
    Rect watched_;
    Ns damageAt_ = 0;
    std::set<Window> mapped_;
    std::map<Window, std::pair<std::string, Ns>> named_;
};

// --- The measurements ---------------------------------------------------------

struct Sample {
    Ns at;
    std::uint64_t hash;
};

// Polls the rectangle until the window is mapped and its picture has held
// still for `stableMs`; the first frame is the earliest poll that shows that
// final picture.
Window firstFrame(Server& x, const Options& o, const Child& c, const Rect& rect, int stableMs, bool report)
{
    Grabber grabber(x.display(), rect);
    std::vector<Sample> samples;
    samples.reserve(1 << 16);
    const std::uint64_t before = grabber.grab();
    std::optional<Server::Seen> window;
    Ns stableSince = 0;
    std::uint64_t last = before;
    for (;;) {
        const std::uint64_t h = grabber.grab();
        const Ns t = now();
        samples.push_back({t, h});
        x.pump();
        if (!window)
            window = x.find(o.name);
        if (h != last)
            stableSince = t;
        last = h;
        if (window && h != before && t - stableSince >= static_cast<Ns>(stableMs) * 1'000'000)
            break;
        if (t - c.execNs > static_cast<Ns>(o.timeoutMs) * 1'000'000)
            fail(window ? "the picture never settled" : "the window never mapped");
        if (!alive(c.pid))
            failEnded("before its window settled");
        if (o.gapUs > 0)
            std::this_thread::sleep_for(std::chrono::microseconds(o.gapUs));
    }
    if (!report)
        return window->window;

    const std::uint64_t final = samples.back().hash;
    Ns first = 0, changed = 0;
    for (const auto& s : samples) {
        if (!changed && s.hash != before)
            changed = s.at;
        if (s.hash == final) {
            first = s.at;
            break;
        }
    }
    std::vector<Ns> gaps;
    for (size_t i = 1; i < samples.size(); ++i)
        gaps.push_back(samples[i].at - samples[i - 1].at);
    std::sort(gaps.begin(), gaps.end());
    std::printf("first_frame_ms %.3f\n", toMs(first - c.execNs));
    std::printf("first_change_ms %.3f\n", toMs(changed - c.execNs));
    std::printf("mapped_seen_ms %.3f\n", toMs(window->at - c.execNs));
    std::printf("polls %zu\n", samples.size());
    std::printf("poll_period_median_ms %.3f\n", gaps.empty() ? 0.0 : toMs(gaps[gaps.size() / 2]));
    std::printf("poll_period_max_ms %.3f\n", gaps.empty() ? 0.0 : toMs(gaps.back()));
    if (!o.samples.empty()) {
        if (std::FILE* f = std::fopen(o.samples.c_str(), "w")) {
            for (const auto& s : samples)
                std::fprintf(f, "%.3f %016llx\n", toMs(s.at - c.execNs), static_cast<unsigned long long>(s.hash));
            std::fclose(f);
        }
    }
    return window->window;
}

// The first frame as the server's damage reports tell it: no polling, so
// nothing but the program and the server runs while it starts. After each
// report (one or more drawings that touch the rectangle) the rectangle is
// read once; when it has shown the same picture, with no report, for
// `stableMs` after the window mapped, that picture is the final one, and
// the first frame is the arrival of the earliest report whose read showed it.
Window firstFrameByDamage(Server& x, const Options& o, const Child& c, const Rect& rect, int stableMs)
{
    Grabber grabber(x.display(), rect);
    std::vector<Sample> reads;
    const std::uint64_t before = grabber.grab();
    std::optional<Server::Seen> window;
    Ns quietSince = now();
    for (;;) {
        x.waitForEvents(50);
        x.pump();
        const Ns t = now();
        if (!window)
            window = x.find(o.name);
        if (const Ns at = x.damageSeen()) {
            reads.push_back({at, grabber.grab()});
            quietSince = t;
        }
        if (window && !reads.empty() && reads.back().hash != before &&
            t - quietSince >= static_cast<Ns>(stableMs) * 1'000'000)
            break;
        if (t - c.execNs > static_cast<Ns>(o.timeoutMs) * 1'000'000)
            fail(window ? "the picture never settled" : "the window never mapped");
        if (!alive(c.pid))
            failEnded("before its window settled");
    }
    // Anything drawn after the last report would be a picture no report
    // announced: read once more, and take only a final picture it agrees with.
    const std::uint64_t final = grabber.grab();
    Ns first = 0;
    for (const auto& r : reads)
        if (r.hash == final) {
            first = r.at;
            break;
        }
    if (!first)
        fail("no damage report came before the final picture");
    std::printf("first_frame_damage_ms %.3f\n", toMs(first - c.execNs));
    std::printf("damage_reports %zu\n", reads.size());
    std::printf("mapped_seen_ms %.3f\n", toMs(window->at - c.execNs));
    return window->window;
}

constexpr const char* kGameOver = "GAME OVER";

// The board's area on the screen: the only part that a cursor key changes
// and the climbing pig never does.
Rect boardOnScreen(const Rect& window)
{
    using namespace snoutsum::layout;
    const auto first = tileRect(1, 1);
    return Rect{window.x + first.left, window.y + first.top, kTilePitch * 3 + kTileSize,
                kTilePitch * 4 + kTileSize};
}

void tap(Server& x, KeySym key)
{
    x.press(key);
    sleepMs(10);
    x.release(key);
}

void play(Server& x, const Options& o, const Child& c, const Rect& window, Window game)
{
    std::mt19937 random(o.seed);
    const CpuSample before = cpu(c.pid);
    const Ns start = x.press(XK_space).at;
    sleepMs(20);
    x.release(XK_space);
    sleepMs(500); // the title gives way to the board

    // Arrows that each move the cursor, timed from the press leaving for the
    // server to the first poll of the board that differs.
    Grabber board(x.display(), boardOnScreen(window));
    int column = snoutsum::layout::kCursorAtStart.column, row = snoutsum::layout::kCursorAtStart.row;
    constexpr int kColumns = 4, kLastRow = 4;
    std::vector<double> latencies;
    int missed = 0;
    for (int i = 0; i < o.presses; ++i) {
        std::vector<std::pair<KeySym, std::pair<int, int>>> moves;
        if (column > 1)
            moves.push_back({XK_Left, {-1, 0}});
        if (column < kColumns)
            moves.push_back({XK_Right, {1, 0}});
        if (row > 1)
            moves.push_back({XK_Up, {0, -1}});
        if (row < kLastRow)
            moves.push_back({XK_Down, {0, 1}});
        const auto& [key, step] = moves[random() % moves.size()];
        const std::uint64_t reference = board.grab();
        const Ns pressed = x.press(key).at;
        Ns seen = 0;
        while (now() - pressed < 500'000'000) {
            if (board.grab() != reference) {
                seen = now();
                break;
            }
            if (o.gapUs > 0)
                std::this_thread::sleep_for(std::chrono::microseconds(std::min(o.gapUs, 200)));
        }
        x.release(key);
        if (seen) {
            latencies.push_back(toMs(seen - pressed));
            column += step.first;
            row += step.second;
        } else {
            ++missed; // where the cursor is now is not known for sure
        }
        x.pump();
        sleepMs(20 + static_cast<double>(random() % 20));
    }

    // Then keys at a player's pace until the time is up. A game that ends
    // meanwhile is played on as a player would: Return on the box, then a
    // key on the title for the next game.
    const KeySym keys[] = {XK_Left, XK_Right, XK_Up, XK_Down, XK_z};
    int pressedKeys = 0;
    size_t boxes = 0;
    std::vector<double> gameOvers;
    while (now() - start < static_cast<Ns>(o.playS * 1e9)) {
        tap(x, keys[random() % 5]);
        ++pressedKeys;
        x.pump();
        sleepMs(30 + static_cast<double>(random() % 30));
        x.pump();
        const auto shown = x.findAll(kGameOver);
        if (shown.size() > boxes) {
            boxes = shown.size();
            gameOvers.push_back(toMs(shown.back().at - start));
            sleepMs(200);
            x.focus(shown.back().window);
            tap(x, XK_Return);
            sleepMs(300);
            x.focus(game);
            tap(x, XK_space);
            sleepMs(300);
        }
    }
    x.pump();
    if (!alive(c.pid))
        failEnded("during the play");
    const Ns end = now();
    const CpuSample after = cpu(c.pid);
    std::printf("key_latency_ms");
    for (const double l : latencies)
        std::printf(" %.3f", l);
    std::printf("\nkey_missed %d\n", missed);
    std::printf("random_keys %d\n", pressedKeys);
    printCpu("play", before, after, end - start);
    std::printf("rss_play_kb %ld\n", peakRssKb(c.pid));
    saveSmaps(o, c.pid, "play");
    std::printf("play_game_overs %zu\n", gameOvers.size());
    std::printf("play_game_over_ms");
    for (const double g : gameOvers)
        std::printf(" %.3f", g);
    std::printf("\n");
}

void gameOver(Server& x, const Options& o, const Child& c)
{
    const CpuSample before = cpu(c.pid);
    const Server::Press key = x.press(XK_space);
    const Ns pressed = key.at;
    std::printf("start_key_ns %lld\n", static_cast<long long>(pressed));
    std::printf("start_key_real_ns %lld\n", static_cast<long long>(key.real));
    std::printf("start_key_flush_ms %.3f\n", toMs(key.flushed - key.at));
    std::fflush(stdout);
    sleepMs(o.releaseMs);
    x.release(XK_space);
    std::optional<Server::Seen> box;
    while (!(box = x.find(kGameOver))) {
        if (now() - pressed > static_cast<Ns>(o.timeoutMs) * 1'000'000)
            fail("no GAME OVER window");
        if (!alive(c.pid))
            failEnded("before its game was over");
        x.waitForEvents(100);
        x.pump();
    }
    const CpuSample after = cpu(c.pid);
    std::printf("box_ns %lld\n", static_cast<long long>(box->at));
    std::printf("box_after_key_ms %.3f\n", toMs(box->at - pressed));
    printCpu("climb", before, after, box->at - pressed);
    std::printf("rss_game_over_kb %ld\n", peakRssKb(c.pid));
    saveSmaps(o, c.pid, "game-over");
}

} // namespace

int main(int argc, char** argv)
{
    // The name to wait for is the game's caption as built, version and all.
    if (argc == 2 && std::string(argv[1]) == "--caption") {
        std::printf("%s\n", snoutsum::windowCaption().c_str());
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    const Options o = parse(argc, argv);
    Server x;
    if (o.damage && o.rect)
        x.watchDamage(*o.rect); // before the program can draw anything
    const Child c = launch(o);
    std::printf("pid %d\n", c.pid);

    if (!o.rect) {
        // Where the window is: wait for it, let it settle, look.
        std::optional<Server::Seen> seen;
        while (!(seen = x.find(o.name))) {
            if (now() - c.execNs > static_cast<Ns>(o.timeoutMs) * 1'000'000)
                fail("the window never mapped");
            if (!alive(c.pid))
                failEnded("before its window mapped");
            x.waitForEvents(100);
            x.pump();
        }
        sleepMs(1000);
        const Rect r = x.where(seen->window);
        std::printf("rect %d %d %d %d\n", r.x, r.y, r.w, r.h);
        stop(c.pid);
        return 0;
    }

    const Window window = o.damage ? firstFrameByDamage(x, o, c, *o.rect, o.stableMs)
                                   : firstFrame(x, o, c, *o.rect, o.gameOver ? 500 : o.stableMs, !o.gameOver);
    std::printf("rss_shown_kb %ld\n", peakRssKb(c.pid));
    saveSmaps(o, c.pid, "shown");
    x.focus(window);
    sleepMs(500);
    if (o.idleS > 0) {
        const CpuSample before = cpu(c.pid);
        const Ns start = now();
        sleepMs(o.idleS * 1000);
        if (!alive(c.pid))
            failEnded("while it idled");
        printCpu("idle", before, cpu(c.pid), now() - start);
        std::printf("rss_idle_kb %ld\n", peakRssKb(c.pid));
        saveSmaps(o, c.pid, "idle");
    }
    if (o.playS > 0)
        play(x, o, c, *o.rect, window);
    if (o.gameOver)
        gameOver(x, o, c);
    std::fflush(stdout);
    stop(c.pid);
    return 0;
}
