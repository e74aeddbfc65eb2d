// The signal masks of this process's threads, by thread name: the engine's
// helper threads must block every signal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorn::testing {

// The blocked-signal masks of the threads of this process with that name,
// bit n - 1 for signal n.
std::vector<std::uint64_t> BlockedSignalsOfThreadsNamed(const std::string& name);

// Waits up to a second for a thread of that name (a thread names itself
// first thing) and returns the masks found.
std::vector<std::uint64_t> WaitForThreadsNamed(const std::string& name);

// The signals that stop or end a program (interruption, a reader gone, a
// file too large, ...) which mask leaves unblocked, by number; "" when it
// blocks them all.
std::string UnblockedSignalsIn(std::uint64_t mask);

// Whether the calling thread blocks signal.
bool CallingThreadBlocks(int signal);

}  // namespace vorn::testing
