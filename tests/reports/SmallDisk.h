#pragma once
// A small file system of its own mounted on a folder (tmpfs with a size limit: the tests
// run as root), to be filled up so the next write meets a full disk; unmounted when it goes.
#include <sys/mount.h>
#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

namespace smalldisk {

class SmallDisk {
public:
    SmallDisk() = default;
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    ~SmallDisk() { unmount(); }

    // Empty on success, else why the machine refused the mount.
    QString mount(const QString& folder)
    {
        if (!QDir().mkpath(folder))
            return "cannot create " + folder;
        if (::mount("vv-impressao-cheia", QFile::encodeName(folder).constData(), "tmpfs",
                    MS_NOSUID | MS_NODEV | MS_NOEXEC, "size=256k,mode=0755") != 0)
            return QString::fromLocal8Bit(std::strerror(errno));
        path_ = folder;
        return {};
    }
    // Fills the file system with "enchimento.bin", then gives back `room` bytes (whole
    // pages of memory).
    void fillLeaving(off_t room)
    {
        const QByteArray filler = QFile::encodeName(path_ + "/enchimento.bin");
        const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        const QByteArray chunk(4096, 'x');
        off_t size = 0;
        ssize_t n = 0;
        while ((n = ::write(fd, chunk.constData(), size_t(chunk.size()))) > 0)
            size += n;
        const int full = errno;
        const int cut = ::ftruncate(fd, size > room ? size - room : 0);
        ::close(fd);
        ASSERT_EQ(full, ENOSPC);
        ASSERT_EQ(cut, 0) << std::strerror(errno);
    }
    void unmount()
    {
        if (!path_.isEmpty())
            ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
        path_.clear();
    }

private:
    QString path_;
};

}  // namespace smalldisk
