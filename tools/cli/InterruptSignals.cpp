#include "InterruptSignals.h"

#include <signal.h>

#include <csignal>
#include <iterator>

namespace vantor::cli {

namespace {

constexpr int kCaught[] = {SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t receivedSignal = 0;
struct sigaction previous[std::size(kCaught)];

// Only async-signal-safe calls: the next signal finds the default action.
void note(int signal) {
    receivedSignal = signal;
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    for (const int caught : kCaught) sigaction(caught, &fallback, nullptr);
}

}  // namespace

InterruptSignals::InterruptSignals() {
    receivedSignal = 0;
    struct sigaction action {};
    action.sa_handler = note;
    sigemptyset(&action.sa_mask);
    for (const int caught : kCaught) sigaddset(&action.sa_mask, caught);
    // Calls in progress go on: the conversation looks at the note between its waits,
    // which are short.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kCaught); ++i)
        sigaction(kCaught[i], &action, &previous[i]);
}

InterruptSignals::~InterruptSignals() {
    for (std::size_t i = 0; i < std::size(kCaught); ++i)
        sigaction(kCaught[i], &previous[i], nullptr);
}

int InterruptSignals::received() {
    return receivedSignal;
}

}  // namespace vantor::cli
