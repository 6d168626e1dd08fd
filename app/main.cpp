#include <cstdio>

int main(int argc, char** argv)
{
    std::puts("vesk-timetable: the main window is not built yet.");
    return 0;
}
