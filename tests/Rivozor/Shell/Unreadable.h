#pragma once
// A file its reader may not read, as any user but root finds a file of mode 000. The tests run
// as root, which reads any file: the loading thread gives up, for itself alone, the rights that
// let it (capabilities belong to each thread on Linux), so that the process keeps them.

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace shelltest {

inline void ReadAsAnyUser()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capget, &header, data) != 0)
        return;
    for (const int right : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
        data[right / 32].effective &= ~(1u << (right % 32));
    syscall(SYS_capset, &header, data);
}

}  // namespace shelltest
