#include <string>
#include <vector>

#include "app/wmain.hpp"
#include "cli/argument_mode.hpp"

// Without arguments the program holds its dialogue; with any, it runs from them.
int main(int argc, char** argv) {
    if (argc <= 1) return sncurve::wmain();
    return sncurve::ArgumentMain(std::vector<std::string>(argv + 1, argv + argc));
}
