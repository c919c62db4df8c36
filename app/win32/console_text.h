#pragma once
// Where a windowed program's help, version and command-line errors go: the
// standard handle when the player redirected it to a file or a pipe, else
// the console the program was started from (Command Prompt, PowerShell),
// else, with no console at all (a shortcut, Explorer), a message box.

#include <string>

namespace snoutsum {

enum class TextKind { Answer, Error };

// The text, UTF-8, with its final newline. False when it could not be
// written (a full disk, a closed pipe).
bool showConsoleText(const std::string& text, TextKind kind);

} // namespace snoutsum
