#pragma once

// The sound device that espeak-ng plays into in the test program, in place of libpcaudio's,
// which the program defines and exports. Like libpcaudio's, it takes audio once opened and
// refuses to be opened again while it is open ("File exists").

#include <cstddef>

namespace standinsound {

// Bytes of audio played into it so far.
std::size_t bytesPlayed();

}
