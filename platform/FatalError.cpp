/*
 * Ends the process on an unrecoverable error, writing the message to standard error first and
 * showing a modal box only when a widget application runs on a real screen.
 */
#include "FatalError.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

// A platform without a screen has nobody to close a modal box.
bool CanShowBox()
{
    // A missing or console-only application object cannot host a QMessageBox.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

}

void FatalError(const QString& message)
{
    const QString text = QStringLiteral("运行时出错!\n\n错误信息：") + message;
    std::fputs(text.toLocal8Bit().constData(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    if (CanShowBox())
        QMessageBox::critical(nullptr, QStringLiteral("错误"), text);
    // _Exit skips static destructors and Qt post routines, so no sound stop runs.
    std::_Exit(-1);
}

void AllocationFailed(qint64 bytes)
{
    FatalError(QStringLiteral("分配 %1 字节内存失败!").arg(bytes));
}

}
