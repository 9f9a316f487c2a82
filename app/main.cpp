#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--api-url" && i + 1 < argc)
            std::cout << "Back end: " << argv[i + 1] << '\n';
    std::cout << "Morvane runner: the engine core, run state, sound and the reference back end are built;\n"
                 "the game's scenes are not, so nothing is playable yet.\n";
    return 0;
}
