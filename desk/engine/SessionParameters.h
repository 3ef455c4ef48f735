#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace engine {

// What the settings lists show when a session begins: indexes where the value
// is looked up by place, item texts where the text itself is sent.
struct SessionSelections
{
    int engineType = -1;
    int voice = -1;
    QString speed;
    QString volume;
    int textType = -1;
    QString textEncoding;
    QString backgroundSound;
    int audioCodec = -1;
    QString audioCodecText;
    QString compressionLevel;
    QString audioFormat;
};

// "ssm=1,ent=…,vcn=…,spd=…,vol=…,ttp=…,tte=…,bgs=…,aue=…,auf=…"; none when
// the engine type, voice or text type lies outside its table.
std::optional<QByteArray> SessionParameterText(const SessionSelections& selections);

}
