#include <iostream>

int main()
{
    std::cout << "Morvane runner: the engine core, content catalogue and progress records are built;\n"
                 "nothing is playable yet.\n";
    return 0;
}
