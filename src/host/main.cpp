/*
 * Passes the arguments after the program name to RunHost; its result is the exit status.
 */
#include <string>
#include <vector>

#include "host/Host.h"

int main(int argc, char** argv) {
  return RunHost(std::vector<std::string>(argv + 1, argv + argc));
}
