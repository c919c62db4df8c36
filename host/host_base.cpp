#include "host/host_base.h"

#include "screen/colours.h"
#include "screen/title_screen.h"

namespace snoutsum {

int HostBase::wake()
{
    const int reached = ticker_.deliverDue(now());
    scheduleWake(ticker_.nextDue());
    return reached;
}

void HostBase::setTimerInterval(TimerId timer, int milliseconds)
{
    ticker_.setInterval(timer, milliseconds, now());
    scheduleWake(ticker_.nextDue());
}

void HostBase::showMessage(const std::string& prompt, const std::string& title)
{
    gate_.setMessageOpen(true);
    if (openMessage(prompt, title) == MessageEnd::Dismissed)
        gate_.setMessageOpen(false);
}

// A change that leaves the window as it was asks for no paint.
void HostBase::setTileText(int index, const std::string& text)
{
    if (scene_.setTileText(index, text))
        sceneChanged();
}

void HostBase::setTileColour(int index, TileColour colour)
{
    if (scene_.setTileColour(index, colours::tileRgb(colour)))
        sceneChanged();
}

void HostBase::setScoreText(const std::string& text)
{
    if (scene_.setScoreText(text)) {
        sceneChanged();
        scoreChanged();
    }
}

void HostBase::moveSprite(int left, int top)
{
    if (scene_.moveHog(left, top))
        sceneChanged();
}

void HostBase::setTitleVisible(bool visible)
{
    if (scene_.title().setVisible(visible))
        sceneChanged();
}

void HostBase::drawTitle()
{
    drawTitleScreen(scene_.title());
    sceneChanged();
}

} // namespace snoutsum
