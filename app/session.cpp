#include "app/session.h"

#include "screen/caption.h"
#ifdef SNOUTSUM_TICK_TRACE
#include "bench/tick_trace/tick_trace.h" // make bench's builds only
#endif

namespace snoutsum {

StartUp readCommandLine(std::span<const std::string_view> arguments, StartUpOutput& output)
{
    const ParsedCommandLine parsed = parseCommandLine(arguments);
    if (!parsed.options) {
        output.complain(parsed.error);
        return {std::nullopt, kUsageStatus};
    }
    const Options& options = *parsed.options;
    if (options.action == Options::Action::Play)
        return {options, 0};
    const std::string text = options.action == Options::Action::Help ? helpText() : versionLine() + "\n";
    if (output.answer(text))
        return {std::nullopt, 0};
    // A script that sent --help to a full disk or a closed pipe hears of it.
    output.complain("snoutsum: cannot write to standard output");
    return {std::nullopt, kFailureStatus};
}

ClockRandom randomSource(const Options& options)
{
    return options.seed ? ClockRandom(*options.seed) : ClockRandom();
}

Session::Session(HostBase& host) : game_(host)
{
#ifdef SNOUTSUM_TICK_TRACE
    // make bench's own builds time every key and tick on its way in.
    host.bind(traced(game_));
#else
    host.bind(game_);
#endif
    game_.Form_Load(); // deals and draws the title before anything shows
}

} // namespace snoutsum
