#pragma once

#include <cstdio>

namespace sncurve {

// Waits for one key after the dialogue's last answer, whose line, line feed
// included, has been read already (so it does not count as the key). At a
// terminal the wait blocks in non-canonical mode without echo until one key
// arrives, and the terminal settings are restored afterwards, also when a
// signal ends the process during the wait. Any other input (pipe, file, closed
// descriptor) ends the wait at its next byte or at its end.
void WaitForKey(std::FILE* in);

}  // namespace sncurve
