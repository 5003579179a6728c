// Helpers of the tests that drive a real terminal through tmux.
#pragma once

#include <functional>
#include <string>

// Runs a shell command and returns what it wrote on standard output.
std::string RunShellCommand(const std::string& command);

// Polls `condition` for up to five seconds.
bool Eventually(const std::function<bool()>& condition);
