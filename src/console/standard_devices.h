// The devices of a real run over the process's standard streams.
#pragma once

#include <memory>

#include "console/console_device.h"

// The drawn terminal when standard output is a terminal that can address
// the cursor, otherwise the plain transcript on standard output. Keys come
// from standard input either way: decoded from the terminal in raw mode,
// or one byte a key from a file or pipe.
std::unique_ptr<ConsoleDevice> OpenStandardDevice();

// Puts the terminal back as it was found; safe to call from a signal
// handler and more than once.
void RestoreTerminalModes();
