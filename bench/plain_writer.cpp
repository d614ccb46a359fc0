// The floor that varkel-report -o FILE is measured against: a plain C++ program that writes a
// file of the given size beside the target, syncs it and renames it over the target.
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 3) return 64;
    const std::string target = argv[1];
    const std::string temporary = target + ".part";
    const std::string bytes(std::strtoul(argv[2], nullptr, 10), 'x');
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return 1;
    if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::fdatasync(fd) != 0 || ::close(fd) != 0 ||
        std::rename(temporary.c_str(), target.c_str()) != 0)
        return 1;
    return 0;
}
