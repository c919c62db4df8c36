#include "tests/e2e/x_properties.h"

// Kept apart from every Qt header: Xlib defines macros (None, Bool, Status)
// that collide with them.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

namespace rw {

namespace {

// One connection per question: the test asks few, and each stands alone.
class Connection {
public:
    explicit Connection(const std::string& display) : display_(XOpenDisplay(display.c_str())) {}
    ~Connection()
    {
        if (display_ != nullptr)
            XCloseDisplay(display_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Display* get() const { return display_; }
    explicit operator bool() const { return display_ != nullptr; }

private:
    Display* display_;
};

struct XFreeDeleter {
    void operator()(void* p) const
    {
        if (p != nullptr)
            XFree(p);
    }
};

// A property's items in the format X delivers them (32-bit items come as
// longs); empty when the property is missing or of another type.
std::vector<unsigned long> longProperty(Display* d, Window w, const char* name, Atom type)
{
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* raw = nullptr;
    const Atom property = XInternAtom(d, name, False);
    if (XGetWindowProperty(d, w, property, 0, 1024, False, type, &actualType, &format, &count, &after, &raw) !=
        Success)
        return {};
    const std::unique_ptr<unsigned char, XFreeDeleter> owned(raw);
    if (raw == nullptr || format != 32 || (type != AnyPropertyType && actualType != type))
        return {};
    const auto* items = reinterpret_cast<const unsigned long*>(raw);
    return std::vector<unsigned long>(items, items + count);
}

} // namespace

std::optional<ScreenRect> windowOnScreen(const std::string& display, unsigned long window)
{
    const Connection c(display);
    if (!c)
        return std::nullopt;
    XWindowAttributes a{};
    if (XGetWindowAttributes(c.get(), window, &a) == 0)
        return std::nullopt;
    int x = 0, y = 0;
    Window child = 0;
    if (XTranslateCoordinates(c.get(), window, a.root, 0, 0, &x, &y, &child) == 0)
        return std::nullopt;
    return ScreenRect{x, y, a.width, a.height};
}

std::optional<FrameExtents> frameExtents(const std::string& display, unsigned long window)
{
    const Connection c(display);
    if (!c)
        return std::nullopt;
    const auto v = longProperty(c.get(), window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    if (v.size() != 4)
        return std::nullopt;
    return FrameExtents{static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
                        static_cast<int>(v[3])};
}

std::optional<SizeBounds> sizeBounds(const std::string& display, unsigned long window)
{
    const Connection c(display);
    if (!c)
        return std::nullopt;
    XSizeHints hints{};
    long supplied = 0;
    if (XGetWMNormalHints(c.get(), window, &hints, &supplied) == 0)
        return std::nullopt;
    SizeBounds b;
    if (hints.flags & PMinSize)
        b.min = std::pair{hints.min_width, hints.min_height};
    if (hints.flags & PMaxSize)
        b.max = std::pair{hints.max_width, hints.max_height};
    return b;
}

std::optional<MotifHints> motifHints(const std::string& display, unsigned long window)
{
    const Connection c(display);
    if (!c)
        return std::nullopt;
    const Atom type = XInternAtom(c.get(), "_MOTIF_WM_HINTS", False);
    const auto v = longProperty(c.get(), window, "_MOTIF_WM_HINTS", type);
    if (v.size() < 3)
        return std::nullopt;
    // flags, functions, decorations, input mode, status
    constexpr unsigned long kHasFunctions = 1, kHasDecorations = 2;
    MotifHints h;
    if (v[0] & kHasFunctions)
        h.functions = v[1];
    if (v[0] & kHasDecorations)
        h.decorations = v[2];
    return h;
}

std::vector<std::string> atomList(const std::string& display, unsigned long window, const std::string& property)
{
    const Connection c(display);
    if (!c)
        return {};
    std::vector<std::string> names;
    for (const unsigned long atom : longProperty(c.get(), window, property.c_str(), XA_ATOM)) {
        const std::unique_ptr<char, XFreeDeleter> name(XGetAtomName(c.get(), atom));
        if (name)
            names.emplace_back(name.get());
    }
    return names;
}

std::optional<std::string> utf8Name(const std::string& display, unsigned long window)
{
    const Connection c(display);
    if (!c)
        return std::nullopt;
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* raw = nullptr;
    const Atom utf8 = XInternAtom(c.get(), "UTF8_STRING", False);
    if (XGetWindowProperty(c.get(), window, XInternAtom(c.get(), "_NET_WM_NAME", False), 0, 1024, False, utf8,
                           &actualType, &format, &count, &after, &raw) != Success)
        return std::nullopt;
    const std::unique_ptr<unsigned char, XFreeDeleter> owned(raw);
    if (raw == nullptr || actualType != utf8 || format != 8)
        return std::nullopt;
    return std::string(reinterpret_cast<const char*>(raw), count);
}

std::optional<unsigned long> transientFor(const std::string& display, unsigned long window)
{
    const Connection c(display);
    if (!c)
        return std::nullopt;
    Window owner = 0;
    if (XGetTransientForHint(c.get(), window, &owner) == 0)
        return std::nullopt;
    return owner;
}

std::optional<long> windowPid(const std::string& display, unsigned long window)
{
    const Connection c(display);
    if (!c)
        return std::nullopt;
    const auto v = longProperty(c.get(), window, "_NET_WM_PID", XA_CARDINAL);
    if (v.size() != 1)
        return std::nullopt;
    return static_cast<long>(v.front());
}

bool windowViewable(const std::string& display, unsigned long window)
{
    const Connection c(display);
    if (!c)
        return false;
    XWindowAttributes a{};
    return XGetWindowAttributes(c.get(), window, &a) != 0 && a.map_state == IsViewable;
}

bool windowManagerRunning(const std::string& display)
{
    const Connection c(display);
    if (!c)
        return false;
    const auto check = longProperty(c.get(), DefaultRootWindow(c.get()), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    return !check.empty() && check.front() != 0;
}

} // namespace rw
