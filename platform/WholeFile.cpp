#include "WholeFile.h"

#include <QSaveFile>

namespace platform {

bool WriteWholeFile(const QString& path, const QByteArray& block)
{
    if (path.isEmpty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(block) != block.size())
        return false;
    return file.commit();
}

}
