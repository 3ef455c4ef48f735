#include "RunDirectory.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

QString RunDirectory()
{
    // Works before and without an application object, unlike QCoreApplication::applicationDirPath.
    const QFileInfo program(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")));
    return QDir::cleanPath(program.absolutePath());
}

}
