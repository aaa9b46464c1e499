#pragma once

namespace vantor::cli {

// SIGINT, SIGTERM and SIGHUP caught while an instance lives, so that a conversation
// with a device ends as a cancel ends it: the port given back its settings and
// closed, nothing saved. The first of them is only noted; any second one ends the
// program at once, as if nothing had been caught (the kernel then closes the port).
class InterruptSignals {
public:
    InterruptSignals();
    ~InterruptSignals();

    InterruptSignals(const InterruptSignals&) = delete;
    InterruptSignals& operator=(const InterruptSignals&) = delete;

    // The signal that came, 0 while none has.
    static int received();
};

// The exit status of a command ended by `signal`, as the shell reports one killed by it.
inline int exitStatusOfSignal(int signal) {
    return 128 + signal;
}

}  // namespace vantor::cli
