#pragma once

// A small tmpfs of the test's own, to run out of room on. Mounting needs root (CAP_SYS_ADMIN):
// the calling thread moves into a mount namespace of its own first, so the mount is seen by
// this process only and goes with it. Elsewhere Ok() is false and Error() says why.

#include <QString>
#include <QTemporaryDir>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

class TSmallFileSystem {
public:
    explicit TSmallFileSystem(int kilobytes) {
        if (::geteuid() != 0) {
            Failure = "mounting a tmpfs needs root";
            return;
        }
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            Failure = std::string("no mount namespace of our own: ") + std::strerror(errno);
            return;
        }
        const std::string options = "size=" + std::to_string(kilobytes) + "k";
        if (!Dir.isValid() || ::mount("tmpfs", Dir.path().toLocal8Bit().constData(), "tmpfs", 0,
                                      options.c_str()) != 0) {
            Failure = std::string("no tmpfs: ") + std::strerror(errno);
            return;
        }
        Mounted = true;
    }
    ~TSmallFileSystem() {
        if (Mounted) {
            ::umount2(Dir.path().toLocal8Bit().constData(), MNT_DETACH);
        }
    }
    TSmallFileSystem(const TSmallFileSystem&) = delete;
    TSmallFileSystem& operator=(const TSmallFileSystem&) = delete;

    bool Ok() const { return Mounted; }
    const std::string& Error() const { return Failure; }
    QString Path(const char* name) const { return Dir.filePath(QLatin1String(name)); }

private:
    QTemporaryDir Dir;
    bool Mounted = false;
    std::string Failure;
};
