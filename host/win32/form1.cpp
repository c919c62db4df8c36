#include "host/win32/form1.h"

#include <algorithm>

#include "host/win32/wide_text.h"
#include "screen/caption.h"
#include "screen/layout.h"

namespace snoutsum::win32 {

namespace {

constexpr wchar_t kClassName[] = L"Snoutsum.Form1";
// Fixed single border with a caption, the system menu and its close box; no
// sizing frame, no minimise or maximise box.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kExStyle = 0;
constexpr int kIconResource = 1;
// Wakes modal loops to look at the grid: the shortest interval Windows
// grants; the grid, not this timer, sets the pace.
constexpr UINT_PTR kModalWakeTimer = 1;
// The DPI at which a layout pixel is a device pixel.
constexpr UINT kBaseDpi = USER_DEFAULT_SCREEN_DPI;

// Windows 10 1607 and later answer per window and per DPI; before, the
// whole system has one DPI. Looked up at run time, so the program still
// starts where they are missing.
template <typename Function> Function systemFunction(const char* name)
{
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    return user32 ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name))) : nullptr;
}

UINT dpiOf(HWND window)
{
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = systemFunction<GetDpiForWindowFn>("GetDpiForWindow");
    if (getDpiForWindow && window)
        if (const UINT dpi = getDpiForWindow(window))
            return dpi;
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : kBaseDpi;
}

RECT frameFor(RECT client, UINT dpi)
{
    using AdjustForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    static const auto adjustForDpi = systemFunction<AdjustForDpiFn>("AdjustWindowRectExForDpi");
    if (!adjustForDpi || !adjustForDpi(&client, kStyle, FALSE, kExStyle, dpi))
        AdjustWindowRectEx(&client, kStyle, FALSE, kExStyle);
    return client;
}

void registerClass(HINSTANCE instance, WNDPROC proc)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kIconResource));
    wc.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kIconResource), IMAGE_ICON,
                                               GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    wc.hbrBackground = nullptr;                                 // the whole area is painted every time
    wc.lpszClassName = kClassName;
    RegisterClassExW(&wc);
}

} // namespace

Form1::Form1(HINSTANCE instance, std::optional<int> scale) :
    fixedScale_(scale), tileFace_(chooseTileFace()), titleFace_(chooseTitleFace())
{
    registerClass(instance, windowProc);
    const std::wstring caption = toWide(windowCaption());
    // Made at the layout's size, then sized for the DPI of the monitor it
    // opened on, which only the window itself can tell.
    const SIZE first = outerSize(kBaseDpi);
    window_ = CreateWindowExW(kExStyle, kClassName, caption.c_str(), kStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                              first.cx, first.cy, nullptr, nullptr, instance, this);
    if (!window_)
        return;
    const UINT dpi = dpiOf(window_);
    rescale(dpi);
    const SIZE outer = outerSize(dpi);
    SetWindowPos(window_, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form1::rescale(UINT dpi)
{
    const int scale =
        std::clamp(fixedScale_ ? *fixedScale_ : layout::wholeScaleFactor(static_cast<double>(dpi) / kBaseDpi),
                   layout::kMinScale, layout::kMaxScale);
    if (painter_ && scale == scale_)
        return;
    scale_ = scale;
    // The painter first: it paints into the old buffer's device context.
    painter_.reset();
    backBuffer_ = std::make_unique<gdi::Surface>(layout::kClientWidth * scale_, layout::kClientHeight * scale_);
    painter_ = std::make_unique<GdiPainter>(backBuffer_->dc(), scale_, tileFace_, titleFace_);
}

// The outer size for a drawing area of the layout's size times the factor.
SIZE Form1::outerSize(UINT dpi) const
{
    const RECT outer = frameFor(RECT{0, 0, layout::kClientWidth * scale_, layout::kClientHeight * scale_}, dpi);
    return {outer.right - outer.left, outer.bottom - outer.top};
}

Form1::~Form1()
{
    if (window_)
        DestroyWindow(window_);
}

LRESULT CALLBACK Form1::windowProc(HWND window, UINT message, WPARAM w, LPARAM l)
{
    if (message == WM_NCCREATE) {
        auto* self = static_cast<Form1*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Form1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return self ? self->handle(message, w, l) : DefWindowProcW(window, message, w, l);
}

LRESULT Form1::handle(UINT message, WPARAM w, LPARAM l)
{
    switch (message) {
    case WM_KEYDOWN:
        if (onKeyDown)
            onKeyDown(static_cast<std::int16_t>(w & 0xFFFF));
        return 0;
    case WM_TIMER:
        if (onWake)
            onWake();
        return 0;
    case WM_ENTERSIZEMOVE:
    case WM_ENTERMENULOOP: enterModalLoop(); break;
    case WM_EXITSIZEMOVE:
    case WM_EXITMENULOOP: leaveModalLoop(); break;
    case WM_DPICHANGED: {
        // Dragged onto a monitor of another DPI (or the DPI changed under
        // it): the new factor, and the frame, whose size changes with the
        // DPI even when the factor does not. Placed where Windows suggests,
        // kept on that monitor's work area. The game goes on untouched.
        // The factor from the DPI the message brings; the frame from the
        // window's own, which Windows has already changed to it.
        rescale(LOWORD(w));
        const SIZE outer = outerSize(dpiOf(window_));
        const RECT& suggested = *reinterpret_cast<const RECT*>(l);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromRect(&suggested, MONITOR_DEFAULTTONEAREST), &monitor);
        const RECT& work = monitor.rcWork;
        const int left = std::max<int>(work.left, std::min<int>(suggested.left, work.right - outer.cx));
        const int top = std::max<int>(work.top, std::min<int>(suggested.top, work.bottom - outer.cy));
        SetWindowPos(window_, nullptr, left, top, outer.cx, outer.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        InvalidateRect(window_, nullptr, FALSE);
        return 0;
    }
    case WM_ERASEBKGND: return 1; // WM_PAINT covers every pixel
    case WM_PAINT: paint(); return 0;
    case WM_DESTROY:
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        window_ = nullptr;
        PostQuitMessage(0);
        return 0;
    default: break;
    }
    return DefWindowProcW(window_, message, w, l);
}

void Form1::setModalWake(bool on)
{
    wakeWanted_ = on;
    updateModalTimer();
}

void Form1::enterModalLoop()
{
    ++modalLoops_;
    updateModalTimer();
}

void Form1::leaveModalLoop()
{
    modalLoops_ = std::max(0, modalLoops_ - 1);
    updateModalTimer();
}

void Form1::updateModalTimer()
{
    if (!window_)
        return;
    // Changed only when it must: each call is a trip to the system.
    const bool wanted = wakeWanted_ && modalLoops_ > 0;
    if (wanted == modalTimerRunning_)
        return;
    modalTimerRunning_ = wanted;
    if (wanted)
        SetTimer(window_, kModalWakeTimer, USER_TIMER_MINIMUM, nullptr);
    else
        KillTimer(window_, kModalWakeTimer);
}

// A tick changes several controls; the window is invalidated once for all of
// them, until it has painted.
void Form1::changed() const
{
    stale_ = true;
    if (window_ && modalLoops_ > 0 && !paintPending_)
        paintPending_ = InvalidateRect(window_, nullptr, FALSE) != 0;
}

void Form1::showChanges()
{
    if (!stale_ || !window_ || !shown_)
        return;
    stale_ = false;
    HDC screen = GetDC(window_);
    paintOnto(screen);
    ReleaseDC(window_, screen);
}

void Form1::centreOnScreen()
{
    RECT outer;
    GetWindowRect(window_, &outer);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& work = monitor.rcWork;
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    // On a screen smaller than the window the title bar stays reachable.
    const int left = std::max(work.left, work.left + (work.right - work.left - width) / 2);
    const int top = std::max(work.top, work.top + (work.bottom - work.top - height) / 2);
    SetWindowPos(window_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form1::show()
{
    ShowWindow(window_, SW_SHOW);
    UpdateWindow(window_);
    shown_ = true;
}

void Form1::paint()
{
    PAINTSTRUCT ps;
    paintPending_ = false;
    stale_ = false;
    HDC screen = BeginPaint(window_, &ps);
    paintOnto(screen);
    EndPaint(window_, &ps);
}

void Form1::paintOnto(HDC screen)
{
    scene_.paint(*painter_);
    BitBlt(screen, 0, 0, backBuffer_->width(), backBuffer_->height(), backBuffer_->dc(), 0, 0, SRCCOPY);
}

} // namespace snoutsum::win32
