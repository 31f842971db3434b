#pragma once
// While one lives, no write can put a byte into any file of this process, as
// on a disk with no room left: the process's file size limit is 0 and the
// signal that a refused write raises is ignored. Files can still be created,
// renamed and read, as on a full disk.
#include <signal.h>
#include <sys/resource.h>

namespace testing_support {

class FullDisk {
public:
    FullDisk() {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = signal(SIGXFSZ, SIG_IGN);
        rlimit none = saved_;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, previous_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit saved_{};
    sighandler_t previous_ = SIG_DFL;
};

}  // namespace testing_support
