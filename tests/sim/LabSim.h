#pragma once

// nvrsim --lab run from a lab test: the simulated NVRs in the lab namespace of scripts/netlab,
// told what to do through their standard input; and the lab's addresses from the environment.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace labtest {

inline std::vector<std::string> Words(const char* variable)
{
    std::vector<std::string> words;
    std::istringstream in(std::getenv(variable) ? std::getenv(variable) : "");
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

inline uint32_t Ip(const std::string& text)
{
    return ntohl(inet_addr(text.c_str()));
}

// nvrsim --lab in the lab namespace, fed commands through its standard input.
class LabSim {
public:
    explicit LabSim(const std::vector<std::string>& specs)
    {
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            std::vector<std::string> args = {"ip", "netns", "exec", std::getenv("RIVOZOR_LAB_PEER_NS"), NVRSIM_PATH, "--lab"};
            args.insert(args.end(), specs.begin(), specs.end());
            std::vector<char*> argv;
            for (auto& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execvp("ip", argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        input_ = in[1];
        output_ = ::fdopen(out[0], "r");
        char line[256];
        while (output_ != nullptr && std::fgets(line, sizeof line, output_) != nullptr)
            if (std::strncmp(line, "nvrsim: ready", 13) == 0) {
                ready_ = true;
                break;
            }
    }
    ~LabSim()
    {
        if (input_ >= 0)
            ::close(input_);  // the end of its input ends the simulator
        if (pid_ > 0) {
            int status = 0;
            for (int i = 0; i < 100 && ::waitpid(pid_, &status, WNOHANG) == 0; ++i)
                ::usleep(20 * 1000);
            if (::waitpid(pid_, &status, WNOHANG) == 0) {
                ::kill(pid_, SIGTERM);
                ::waitpid(pid_, &status, 0);
            }
        }
        if (output_ != nullptr)
            std::fclose(output_);
    }
    bool Ready() const { return ready_; }
    // Sends one command and waits until the simulator has applied it; a command it could not
    // carry out fails the test.
    void Command(const std::string& line)
    {
        const std::string text = line + "\n";
        ASSERT_EQ(::write(input_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        char reply[256];
        ASSERT_NE(std::fgets(reply, sizeof reply, output_), nullptr);
        EXPECT_NE(std::strstr(reply, " done"), nullptr) << reply;
    }
    // The simulator's answer to "query ADDRESS WHAT" (SimLabNvr::Query); "" when it gives none.
    std::string Query(const std::string& address, const std::string& what)
    {
        const std::string question = "query " + address + " " + what;
        const std::string text = question + "\n";
        char reply[256];
        if (::write(input_, text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
            std::fgets(reply, sizeof reply, output_) == nullptr) {
            ADD_FAILURE() << "the simulator did not answer " << question;
            return {};
        }
        const std::string answer(reply, std::strcspn(reply, "\n"));
        const std::string prefix = "nvrsim: " + question + " = ";
        if (answer.compare(0, prefix.size(), prefix) != 0) {
            ADD_FAILURE() << "the simulator answered " << question << " with " << answer;
            return {};
        }
        return answer.substr(prefix.size());
    }

private:
    pid_t pid_ = -1;
    int input_ = -1;
    FILE* output_ = nullptr;
    bool ready_ = false;
};

}  // namespace labtest
