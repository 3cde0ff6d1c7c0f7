#include <iostream>
#include <string>
#include <vector>

#include "app/AppMain.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return app::AppMain::Run(arguments, std::cout, std::cerr);
}
