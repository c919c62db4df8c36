#include "host/win32/form1.h"

#include <algorithm>

#include "host/win32/wide_text.h"
#include "screen/caption.h"
#include "screen/layout.h"

namespace snoutsum {

namespace {

constexpr wchar_t kClassName[] = L"Snoutsum.Form1";
// Fixed single border with a caption, the system menu and its close box; no
// sizing frame, no minimise or maximise box.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kExStyle = 0;
constexpr int kIconResource = 1;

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

Form1::Form1(HINSTANCE instance) :
    scene_(chooseTileFace(), chooseTitleFace()), backBuffer_(layout::kClientWidth, layout::kClientHeight)
{
    registerClass(instance, windowProc);
    RECT outer{0, 0, layout::kClientWidth, layout::kClientHeight};
    AdjustWindowRectEx(&outer, kStyle, FALSE, kExStyle);
    const std::wstring caption = toWide(windowCaption());
    window_ =
        CreateWindowExW(kExStyle, kClassName, caption.c_str(), kStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                        outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr, instance, this);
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

void Form1::changed() const
{
    if (window_)
        InvalidateRect(window_, nullptr, FALSE);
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
}

void Form1::paint()
{
    PAINTSTRUCT ps;
    HDC screen = BeginPaint(window_, &ps);
    scene_.paint(backBuffer_.dc());
    BitBlt(screen, 0, 0, layout::kClientWidth, layout::kClientHeight, backBuffer_.dc(), 0, 0, SRCCOPY);
    EndPaint(window_, &ps);
}

} // namespace snoutsum
