#pragma once
// The two ways the game turns a whole number into text, and the one way it
// reads a digit back (the art's colours, the page's address).

#include <string>

namespace snoutsum {

// Shortest decimal form: "3", "12", "-4".
std::string decimalText(long long n);

// Number with a sign place: a space stands where a minus sign would, " 3", "-4".
std::string signedText(long long n);

// The value of one hexadecimal digit, either case; -1 for any other character.
constexpr int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace snoutsum
