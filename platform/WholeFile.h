#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Writes the whole block as the file at the path, creating or replacing it;
// false on any failure, with the system's reason in `reason` when one is given.
// The block goes to a temporary file beside the target first, so a failed
// write leaves no truncated file and no damaged old one.
bool WriteWholeFile(const QString& path, const QByteArray& block, QString* reason = nullptr);

}
