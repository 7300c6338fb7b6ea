#include "SimControl.h"

#include "UserInput.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace labdriver {

namespace {

const char* Input() { return std::getenv("RIVOZOR_LAB_SIM_INPUT"); }
const char* Output() { return std::getenv("RIVOZOR_LAB_SIM_LOG"); }

// The simulator keeps the input open for reading while the lab lasts, so opening it for
// writing does not wait; without a reader it fails at once instead of blocking.
bool Send(const std::string& line)
{
    const int fd = ::open(Input(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const std::string text = line + "\n";
    const bool sent = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return sent;
}

std::streamoff OutputSize()
{
    std::ifstream output(Output(), std::ios::binary | std::ios::ate);
    return output ? static_cast<std::streamoff>(output.tellg()) : 0;
}

// The value after "<prefix>" in the output written since `from`.
std::optional<std::string> AnswerAfter(std::streamoff from, const std::string& prefix)
{
    std::ifstream output(Output(), std::ios::binary);
    output.seekg(from);
    for (std::string line; std::getline(output, line);)
        if (line.compare(0, prefix.size(), prefix) == 0)
            return line.substr(prefix.size());
    return std::nullopt;
}

// The simulator's answer to the line: what follows "nvrsim: LINE" and the separator.
std::optional<std::string> Ask(const std::string& line, const std::string& separator)
{
    const std::streamoff from = OutputSize();
    if (!Send(line))
        return std::nullopt;
    const std::string prefix = "nvrsim: " + line + separator;
    std::optional<std::string> answer;
    uidrive::WaitUntil([&] { return (answer = AnswerAfter(from, prefix)).has_value(); }, 3000);
    return answer;
}

}  // namespace

bool SimReachable() { return Input() != nullptr && Output() != nullptr; }

std::optional<std::string> SimQuery(const std::string& address, const std::string& what, const std::string& name)
{
    if (!SimReachable())
        return std::nullopt;
    std::string question = "query " + address + " " + what;
    if (!name.empty())
        question += " " + name;
    return Ask(question, " = ");
}

bool SimCommand(const std::string& line) { return SimReachable() && Ask(line, " ") == "done"; }

}  // namespace labdriver
