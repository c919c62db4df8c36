#include "host/web/page_input.h"

#include <array>
#include <utility>

#include "host/number_text.h"
#include "host/virtual_keys.h"

namespace snoutsum::web {

namespace {

constexpr std::array<std::pair<std::string_view, std::int16_t>, 10> kNamedKeys{{
    {"ArrowLeft", key::Left},
    {"ArrowUp", key::Up},
    {"ArrowRight", key::Right},
    {"ArrowDown", key::Down},
    {" ", key::Space},
    {"Enter", key::Return},
    {"Escape", key::Escape},
    {"Shift", key::Shift},
    {"Control", key::Control},
    {"Alt", key::Alt},
}};

// application/x-www-form-urlencoded: "+" is a space, "%HH" a byte; a "%"
// without two hex digits stays as it is, as browsers leave it.
std::string percentDecoded(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 && hexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

std::int16_t virtualKeyCode(std::string_view keyName)
{
    for (const auto& [name, code] : kNamedKeys)
        if (keyName == name)
            return code;
    if (keyName.size() == 1) {
        const char c = keyName[0];
        if (c >= 'a' && c <= 'z')
            return static_cast<std::int16_t>(c - 'a' + 'A');
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            return static_cast<std::int16_t>(c);
    }
    return key::Unlisted;
}

bool scrollsPage(std::string_view keyName)
{
    for (const std::string_view k :
         {"ArrowLeft", "ArrowUp", "ArrowRight", "ArrowDown", " ", "PageUp", "PageDown", "Home", "End"})
        if (keyName == k)
            return true;
    return false;
}

std::vector<std::string> seedArguments(std::string_view query)
{
    if (!query.empty() && query[0] == '?')
        query.remove_prefix(1);
    std::vector<std::string> arguments;
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view parameter = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        const std::size_t eq = parameter.find('=');
        if (percentDecoded(parameter.substr(0, eq)) != "seed")
            continue;
        arguments.emplace_back("--seed");
        if (eq != std::string_view::npos)
            arguments.push_back(percentDecoded(parameter.substr(eq + 1)));
    }
    return arguments;
}

} // namespace snoutsum::web
