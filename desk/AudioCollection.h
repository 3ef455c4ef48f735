#pragma once

#include <QDateTime>
#include <QString>

namespace desk {

// Polls the open session until its audio is complete, plays it and, when the
// save box is ticked, writes it into the program's directory.
void CollectSynthesizedAudio();

// "语音" + the date-time text + ".wav"
QString WavFileName(const QDateTime& moment);

}
