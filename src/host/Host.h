#pragma once
// The program's entry: reads the command line, carries out one run mode, and always returns 0.
#include <string>
#include <vector>

int RunHost(const std::vector<std::string>& arguments);
