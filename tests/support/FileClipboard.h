#pragma once
// The desktop's doors with a clipboard that several processes share: a file named by
// the environment variable VV_TEST_CLIPBOARD. Programs run for real. A test installs it,
// and so does a helper program that stands for an outside program answering through the
// clipboard, so the two meet as they would on a desktop.
#include <QFile>

#include "desktop/Outside.h"

namespace testsupport {

class FileClipboard : public desktop::ProcessOutside {
public:
    FileClipboard() { desktop::setOutside(this); }
    ~FileClipboard() override { desktop::setOutside(nullptr); }

    static QString path() { return QString::fromLocal8Bit(qgetenv("VV_TEST_CLIPBOARD")); }
    void setClipboardText(const QString& text) override
    {
        QFile f(path());
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(text.toUtf8());
    }
    QString clipboardText() override
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

}  // namespace testsupport
