#pragma once
// The text that --help prints.
#include <string>

std::string Usage();
