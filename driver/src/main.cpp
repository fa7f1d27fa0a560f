#include <cstdio>
#include <string>
#include <vector>

#include "run_sequence.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return run_sequence(arguments, stdin, stdout);
}
