// Snoutsum in a browser: start-up. Reads the seed from the page's address
// as the desktop reads --seed, builds the host on the page's canvas, puts the
// game on it and leaves the rest to the page's events. A seed the game does
// not take puts one line on the page instead of the game.

#include <emscripten/emscripten.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/session.h"
#include "host/web/page_input.h"
#include "host/web/web_host.h"
#include "screen/caption.h"

extern "C" {
// page.js: the address's query, the caption, a line instead of the game.
int snoutsum_page_query(char* buffer, int size);
void snoutsum_page_caption(const char* caption);
void snoutsum_page_error(const char* line);
}

namespace {

std::string pageQuery()
{
    const int size = snoutsum_page_query(nullptr, 0);
    std::string query(static_cast<std::size_t>(size), '\0');
    snoutsum_page_query(query.data(), size + 1);
    return query;
}

// A page has no standard streams: the address takes no --help, and a wrong
// seed is said on the page.
class PageOutput : public snoutsum::StartUpOutput {
public:
    bool answer(const std::string&) override { return false; }
    void complain(const std::string& line) override { snoutsum_page_error(line.c_str()); }
};

// The game and its host live as long as the page: main returns, the page's
// events go on.
struct Program {
    snoutsum::web::WebHost host;
    snoutsum::Session session{host};
    explicit Program(snoutsum::ClockRandom random) : host(random) {}
};

} // namespace

int main()
{
    snoutsum_page_caption(snoutsum::windowCaption().c_str());

    const std::vector<std::string> arguments = snoutsum::web::seedArguments(pageQuery());
    const std::vector<std::string_view> views(arguments.begin(), arguments.end());
    PageOutput output;
    const snoutsum::StartUp startUp = snoutsum::readCommandLine(views, output);
    if (!startUp.play)
        return startUp.exitStatus;
    static Program program(snoutsum::randomSource(*startUp.play));
    program.host.show();
    return 0;
}
