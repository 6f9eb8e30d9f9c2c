// A stand-in for the program the updater installs: when started it leaves a
// file named "started" beside itself, so a test can see that it ran.
#include <fstream>
#include <string>
#include <unistd.h>

int main()
{
    char self[4096] = {};
    const ssize_t size = readlink("/proc/self/exe", self, sizeof self - 1);
    if (size <= 0)
        return 1;
    std::string folder(self, std::size_t(size));
    folder.erase(folder.rfind('/'));
    std::ofstream(folder + "/started") << "started\n";
    return 0;
}
