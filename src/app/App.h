#pragma once
namespace app {
// The whole program: parses the command line, sets up the engine and its
// services, adds the screens and runs the window loop or the script.
int run(int argc, char** argv);
}  // namespace app
