// Snoutsum.exe's window at the DPIs Windows runs at, under Wine: the system
// DPI set where this Wine reads it (HKCU\Control Panel\Desktop\LogPixels,
// read when a process starts, so each start here sees the value set before
// it), then the window's drawing area measured and read from the screen:
// the layout times the whole factor, the sprite as exact blocks, the lines
// on whole blocks, the title's text hard-edged. A change of DPI is sent as
// Windows sends it when the window is dragged onto another monitor.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <thread>

#include "host/title_panel.h"
#include "host/win32/gdi.h"
#include "screen/art/pictures.h"
#include "screen/colours.h"
#include "screen/layout.h"
#include "screen/title_screen.h"
#include "tests/win32/exe_process.h"

namespace snoutsum::test {
namespace {

using namespace std::chrono_literals;

constexpr wchar_t kGameWindowClass[] = L"Snoutsum.Form1";
constexpr auto kStartLimit = 30s;

std::uint32_t pack(Rgb c)
{
    return static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 |
           static_cast<std::uint32_t>(c.b);
}

// The system DPI for the programs started from now on.
void setSystemDpi(DWORD dpi)
{
    ASSERT_EQ(
        RegSetKeyValueW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", L"LogPixels", REG_DWORD, &dpi, sizeof dpi),
        ERROR_SUCCESS);
}

SIZE clientSize(HWND w)
{
    RECT r{};
    GetClientRect(w, &r);
    return {r.right - r.left, r.bottom - r.top};
}

// The drawing area as the screen shows it.
struct Shot {
    std::unique_ptr<win32::gdi::Surface> surface;
    std::uint32_t at(int x, int y) const { return surface->pixel(x, y) & 0xFFFFFFu; }
    int width() const { return surface->width(); }
    int height() const { return surface->height(); }
};

Shot shoot(HWND w)
{
    const SIZE size = clientSize(w);
    POINT origin{0, 0};
    ClientToScreen(w, &origin);
    Shot shot{std::make_unique<win32::gdi::Surface>(size.cx, size.cy)};
    HDC screen = GetDC(nullptr);
    BitBlt(shot.surface->dc(), 0, 0, size.cx, size.cy, screen, origin.x, origin.y, SRCCOPY);
    ReleaseDC(nullptr, screen);
    return shot;
}

// Every colour the title screen is drawn in: its background and its texts,
// from the title script itself, and the panel's border.
class ColourRecorder : public TitlePanel {
public:
    std::set<std::uint32_t> used{pack(colours::kGrey)};
    void setPanelHeight(int) override {}
    void setPanelWidth(int) override {}
    void movePanel(int, int) override {}
    void setBackColour(Rgb c) override { used.insert(pack(c)); }
    void setFontPoints(double) override {}
    void setBold(bool) override {}
    void setItalic(bool) override {}
    void setTextColour(Rgb c) override { used.insert(pack(c)); }
    void setDrawingPosition(int, int) override {}
    void drawText(const std::string&) override {}
};

// The title: only the script's own colours, no blend of two (hard edges),
// and some of each text colour (the texts are there).
void expectHardEdgedTitle(const Shot& shot)
{
    ColourRecorder recorder;
    drawTitleScreen(recorder);
    std::map<std::uint32_t, int> seen;
    int blended = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const std::uint32_t c = shot.at(x, y);
            ++seen[c];
            blended += recorder.used.count(c) ? 0 : 1;
        }
    EXPECT_EQ(blended, 0) << "pixels of the title in colours the script does not draw in";
    for (const Rgb c : {colours::kNamePink, colours::kShadow, colours::kWhite})
        EXPECT_GT(seen[pack(c)], 0) << "no text in " << std::hex << pack(c);
}

// The board, at factor s: the tiles' shared lines, the pole's edges and the
// sprite each on whole s x s blocks.
void expectBoardOnWholeBlocks(const Shot& shot, int s)
{
    const std::uint32_t border = pack(colours::kTileBorder);
    // Lines between the columns, read beside the top row of tiles, clear of
    // the digits; each exactly s pixels wide.
    const int y = (layout::kTileOriginTop + 3) * s;
    for (int column = 0; column <= kColumns; ++column) {
        const int x = (layout::kTileOriginLeft + column * layout::kTilePitch) * s;
        for (int i = 0; i < s; ++i)
            EXPECT_EQ(shot.at(x + i, y), border) << "column line " << column << ", pixel " << i;
        EXPECT_NE(shot.at(x - 1, y), border) << "column line " << column << " starts early";
        EXPECT_NE(shot.at(x + s, y), border) << "column line " << column << " is wider than " << s;
    }
    const int x = (layout::kTileOriginLeft + 3) * s;
    for (int row = 0; row <= kRows; ++row) {
        const int top = (layout::kTileOriginTop + row * layout::kTilePitch) * s;
        for (int i = 0; i < s; ++i)
            EXPECT_EQ(shot.at(x, top + i), border) << "row line " << row << ", pixel " << i;
        EXPECT_NE(shot.at(x, top - 1), border) << "row line " << row << " starts early";
        EXPECT_NE(shot.at(x, top + s), border) << "row line " << row << " is wider than " << s;
    }
    // The pole near its top, where the pig never is.
    const int poleLeft = (layout::kPoleX - layout::kPoleWidth / 2) * s;
    const int poleRight = poleLeft + layout::kPoleWidth * s; // one past
    const int poleY = (layout::kPoleTop + 1) * s;
    EXPECT_EQ(shot.at(poleLeft - 1, poleY), pack(colours::kBlack));
    EXPECT_EQ(shot.at(poleLeft, poleY), pack(colours::kGrey));
    EXPECT_EQ(shot.at(poleRight - 1, poleY), pack(colours::kGrey));
    EXPECT_EQ(shot.at(poleRight, poleY), pack(colours::kBlack));
    EXPECT_EQ(shot.at(poleLeft, layout::kPoleTop * s - 1), pack(colours::kBlack));
    EXPECT_EQ(shot.at(poleLeft, layout::kPoleTop * s), pack(colours::kGrey));

    // The pig, wherever the game has put it: each of its pixels an s x s
    // block, the whole sprite on the block grid.
    const Picture& hog = hogPicture();
    bool found = false;
    for (int top = 0; top + hog.height * s <= shot.height() && !found; ++top)
        for (int left = 0; left + hog.width * s <= shot.width() && !found; ++left) {
            bool all = true;
            for (int py = 0; py < hog.height * s && all; ++py)
                for (int px = 0; px < hog.width * s && all; ++px)
                    all = shot.at(left + px, top + py) == pack(hog.at(px / s, py / s));
            found = all && left % s == 0 && top % s == 0;
        }
    EXPECT_TRUE(found) << "no exact sprite of " << s << " x " << s << " blocks on the block grid";
}

struct Opened {
    std::unique_ptr<ExeProcess> process;
    HWND window = nullptr;
};

Opened open(std::vector<std::wstring> arguments)
{
    Opened o{std::make_unique<ExeProcess>(arguments, ExeProcess::Handles::Pipes)};
    if (const auto w = o.process->waitForWindow(kGameWindowClass, kStartLimit))
        o.window = w->handle;
    std::this_thread::sleep_for(500ms); // painted and on the screen
    return o;
}

void closeGame(Opened& o)
{
    PostMessageW(o.window, WM_CLOSE, 0, 0);
    const auto status = o.process->wait(10s);
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, 0u);
}

void startPlaying(HWND w)
{
    PostMessageW(w, WM_KEYDOWN, VK_SPACE, 0);
    std::this_thread::sleep_for(500ms);
}

struct SizeCase {
    DWORD dpi;
    std::vector<std::wstring> arguments;
    int scale; // the factor the window must draw at
};

class Win32Dpi : public ::testing::Test {
protected:
    void TearDown() override { setSystemDpi(96); }
};

TEST_F(Win32Dpi, TheDrawingAreaIsTheLayoutTimesTheWholeFactor)
{
    const std::vector<SizeCase> cases = {
        {96, {}, 1},
        {120, {}, 1}, // 125 % rounds down
        {144, {}, 2}, // 150 % rounds up, as on Qt
        {192, {}, 2},
        {288, {}, 3},
        {192, {L"--scale", L"1"}, 1},
        {96, {L"--scale", L"3"}, 3},
        {192, {L"--scale", L"3"}, 3},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "DPI " << c.dpi << (c.arguments.empty() ? "" : ", --scale given"));
        setSystemDpi(c.dpi);
        Opened o = open(c.arguments);
        ASSERT_TRUE(o.window) << "no game window";
        const SIZE size = clientSize(o.window);
        EXPECT_EQ(size.cx, layout::kClientWidth * c.scale);
        EXPECT_EQ(size.cy, layout::kClientHeight * c.scale);
        closeGame(o);
    }
}

TEST_F(Win32Dpi, At192TheTitleIsHardEdgedAndTheBoardOnWholeBlocks)
{
    setSystemDpi(192);
    Opened o = open({});
    ASSERT_TRUE(o.window) << "no game window";
    expectHardEdgedTitle(shoot(o.window));
    startPlaying(o.window);
    expectBoardOnWholeBlocks(shoot(o.window), 2);
    closeGame(o);
}

// Windows sends WM_DPICHANGED with the DPI and the place it suggests: the
// window takes the new factor and stays on the screen, and the game goes on.
TEST_F(Win32Dpi, AChangeOfDpiRescalesTheWindowAndTheGameGoesOn)
{
    setSystemDpi(96);
    Opened o = open({});
    ASSERT_TRUE(o.window) << "no game window";
    startPlaying(o.window);
    for (const int dpi : {192, 288, 96}) {
        SCOPED_TRACE(testing::Message() << "to DPI " << dpi);
        const int s = dpi / 96;
        RECT suggested{2000, 2000, 2100, 2100}; // off the screen: the window must stay on it
        SendMessageW(o.window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        std::this_thread::sleep_for(500ms);
        const SIZE size = clientSize(o.window);
        EXPECT_EQ(size.cx, layout::kClientWidth * s);
        EXPECT_EQ(size.cy, layout::kClientHeight * s);
        RECT outer{};
        GetWindowRect(o.window, &outer);
        EXPECT_LE(outer.right, GetSystemMetrics(SM_CXSCREEN));
        EXPECT_LE(outer.bottom, GetSystemMetrics(SM_CYSCREEN));
        EXPECT_GE(outer.left, 0);
        EXPECT_GE(outer.top, 0);
        expectBoardOnWholeBlocks(shoot(o.window), s);
    }
    EXPECT_FALSE(o.process->wait(0ms)) << "the game ended";
    closeGame(o);
}

} // namespace
} // namespace snoutsum::test
