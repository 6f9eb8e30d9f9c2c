// A picture decoder that never answers, for the tests of the bounds that
// end such a decoder. It reads one request as the real decoder does, takes
// the processor-time bound the request asks for with the real decoder's
// own function, says that it has the request (its name becomes "asked"),
// then, by the name it was started under (a link to this program):
//   spins   works for ever, ready to run all along;
//   sleeps  waits for ever on nothing;
//   stops   stops itself.
#include "platform/Pictures/PictureDecoder/ProcessorTime.h"
#include "platform/Pictures/PictureDecoder/Protocol.h"

#include <sys/prctl.h>

#include <csignal>
#include <cstring>
#include <string_view>
#include <unistd.h>

namespace {

namespace wire = platform::pictures::wire;

// Reads `size` bytes of the request; false when the input closed.
bool readAll(void *to, std::size_t size)
{
    auto *at = static_cast<char *>(to);
    while (size > 0) {
        const ssize_t got = ::read(STDIN_FILENO, at, size);
        if (got <= 0)
            return false;
        at += got;
        size -= std::size_t(got);
    }
    return true;
}

bool readRequest(wire::Request &request)
{
    if (!readAll(&request, sizeof request) || request.magic != wire::kRequestMagic)
        return false;
    char bytes[4096];
    for (std::uint64_t left = request.fromFile ? 0 : request.byteCount; left > 0;) {
        const std::size_t piece = std::size_t(std::min<std::uint64_t>(left, sizeof bytes));
        if (!readAll(bytes, piece))
            return false;
        left -= piece;
    }
    return true;
}

[[noreturn]] void spin()
{
    // (A loop without effects may be removed by the compiler.)
    volatile unsigned long turns = 0;
    for (;;)
        turns = turns + 1;
}

} // namespace

int main(int, char **argv)
{
    const std::string_view path(argv[0]);
    const std::string_view name = path.substr(path.rfind('/') + 1);
    wire::Request request;
    if (!readRequest(request))
        return 1;
    platform::pictures::decoder::limitProcessorTime(rlim_t(request.cpuSeconds));
    ::prctl(PR_SET_NAME, "asked");
    if (name == "stops")
        ::raise(SIGSTOP);
    if (name == "spins")
        spin();
    for (;;)
        ::pause();
}
