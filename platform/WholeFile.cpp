#include "WholeFile.h"

#include <QSaveFile>

#include <cerrno>

namespace platform {

namespace {

bool Failed(QString* reason, const QString& why)
{
    if (reason)
        *reason = why;
    return false;
}

}

bool WriteWholeFile(const QString& path, const QByteArray& block, QString* reason)
{
    if (path.isEmpty())
        return Failed(reason, QStringLiteral("No file name given"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Failed(reason, file.errorString());
    errno = 0;
    if (file.write(block) != block.size()) {
        // A write cut short (a full disk, a size limit) sets no error of the file's own: errno says why.
        const int error = errno;
        return Failed(reason, file.error() != QFileDevice::NoError ? file.errorString() : qt_error_string(error));
    }
    if (!file.commit())
        return Failed(reason, file.errorString());
    return true;
}

}
