// Snoutsum in a browser: start-up. Reads the seed from the page's address
// as the desktop reads --seed, builds the host on the page's canvas, binds
// the game to it and leaves the rest to the page's events. A seed the game
// does not take puts one line on the page instead of the game.

#include <emscripten/emscripten.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "host/web/page_input.h"
#include "host/web/web_host.h"
#include "rules/game.h"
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

// The game and its host live as long as the page: main returns, the page's
// events go on.
struct Program {
    snoutsum::web::WebHost host;
    snoutsum::Game game{host};
    explicit Program(snoutsum::ClockRandom random) : host(random) { host.bind(game); }
};

} // namespace

int main()
{
    snoutsum_page_caption(snoutsum::windowCaption().c_str());

    const std::vector<std::string> arguments = snoutsum::web::seedArguments(pageQuery());
    const std::vector<std::string_view> views(arguments.begin(), arguments.end());
    const snoutsum::ParsedCommandLine parsed = snoutsum::parseCommandLine(views);
    if (!parsed.options) {
        snoutsum_page_error(parsed.error.c_str());
        return 1;
    }
    const auto& seed = parsed.options->seed;
    static Program program(seed ? snoutsum::ClockRandom(*seed) : snoutsum::ClockRandom());
    program.game.Form_Load(); // deals and draws the title before the window shows
    program.host.show();
    return 0;
}
