/*
 * Mounts a tmpfs of limited size on a folder that the constructor makes, and takes both away in
 * the destructor. fMounted is set only after the mount has succeeded, and the destructor and
 * FreeBytes look at it first, so a disk that was never mounted reports no room and is not
 * unmounted.
 */
#include "SmallDisk.h"

#include <cerrno>
#include <cstring>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace host {

SmallDisk::SmallDisk(const std::string& folder, size_t bytes) : fFolder(folder) {
  if (::mkdir(folder.c_str(), 0700) != 0) {
    ADD_FAILURE() << "the folder of the small disk cannot be made: " << folder << ": " << std::strerror(errno);
    return;
  }
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
  if (::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC, options.c_str()) != 0) {
    // Kept at once, since the string building and the rmdir below may change errno.
    const int error = errno;
    if (error == EPERM)
      fRefused = "a small file system cannot be mounted at " + folder + " (" + std::strerror(error) +
                 "): this test needs the right to mount one, as root has";
    else
      ADD_FAILURE() << "a small file system cannot be mounted at " << folder << ": " << std::strerror(error);
    ::rmdir(folder.c_str());
    return;
  }
  fMounted = true;
}

SmallDisk::~SmallDisk() {
  if (!fMounted) return;
  // Detached at once: a file still open there keeps only its own memory.
  if (::umount2(fFolder.c_str(), MNT_DETACH) != 0)
    ADD_FAILURE() << "the small disk at " << fFolder << " cannot be unmounted: " << std::strerror(errno);
  ::rmdir(fFolder.c_str());
}

size_t SmallDisk::FreeBytes() const {
  struct statvfs status {};
  if (!fMounted || ::statvfs(fFolder.c_str(), &status) != 0) return 0;
  // f_bavail counts blocks of f_frsize bytes: 16 blocks of 4096 bytes are 65536 bytes free.
  return static_cast<size_t>(status.f_bavail) * static_cast<size_t>(status.f_frsize);
}

}  // namespace host
