// Plays at a sound server named by a host whose name lookup never ends, waits until libpulse
// has given the connection up, stops every sound and returns from main with the lookup still
// held, as a program whose window closed would. What is still stuck must not keep the process.

#include "SoundPlayback.h"

#include "BlockedNameLookup.h"
#include "WaveImages.h"

#include <QCoreApplication>

namespace {

using namespace std::chrono_literals;

// Far longer than libpulse's own 5 s give-up.
constexpr auto Deadline = 60s;

// Exit codes of a run that did not get as far as returning.
enum Failure {
    SoundNotTaken = 2,
    NoLookup = 3,
    NotGivenUp = 4,
};

}

int main(int argc, char** argv)
{
    using namespace soundtest;
    // Set before anything connects to a sound server.
    qputenv("PULSE_SERVER", QByteArray("tcp:") + BlockedHostName + ":4713");
    QCoreApplication application(argc, argv);
    BlockLookups();
    const PcmLayout layout;
    if (!platform::PlayAudioBlock(WaveImage(layout, Tone(layout, 600, 200))))
        return SoundNotTaken;
    if (!WaitForHeldLookup(Deadline))
        return NoLookup;
    if (!WaitForResolverLetGo(Deadline))
        return NotGivenUp;
    platform::StopAllSounds();
    // The lookup is never released.
    return 0;
}
