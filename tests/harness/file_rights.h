#pragma once
// A writer that meets the permission bits as any user does. The tests run as root, which writes
// any file, enters any folder and gives a file to any group: while a WithoutFileRights lasts,
// the calling thread has given up the rights that let it (capabilities belong to each thread on
// Linux, so the process and its other threads keep them), and takes them back as it goes. A run
// that is not root has none of them, and nothing changes.

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testharness {

class WithoutFileRights {
public:
    WithoutFileRights()
    {
        if (syscall(SYS_capget, &header_, kept_) != 0)
            return;
        __user_cap_data_struct fewer[_LINUX_CAPABILITY_U32S_3];
        for (int i = 0; i < _LINUX_CAPABILITY_U32S_3; ++i)
            fewer[i] = kept_[i];
        for (const int right : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER, CAP_CHOWN})
            fewer[right / 32].effective &= ~(1u << (right % 32));
        dropped_ = syscall(SYS_capset, &header_, fewer) == 0;
    }
    ~WithoutFileRights()
    {
        if (dropped_)
            syscall(SYS_capset, &header_, kept_);
    }
    WithoutFileRights(const WithoutFileRights&) = delete;
    WithoutFileRights& operator=(const WithoutFileRights&) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct kept_[_LINUX_CAPABILITY_U32S_3] = {};
    bool dropped_ = false;
};

}  // namespace testharness
