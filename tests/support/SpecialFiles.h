#pragma once
// Names that are not plain files, for the tests of files written through the name the user gave:
// a device node made in a test folder (tests run as root), a FIFO, a symbolic link.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <string>

namespace quorvel::test {

// A character device like /dev/null (1, 3) or /dev/full (1, 7), made at `path`.
inline bool MakeCharDevice(const std::string& path, unsigned major, unsigned minor) {
  return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(major, minor)) == 0;
}

// What lies at `path` itself (links not followed): 'f' file, 'l' link, 'c' character device,
// 'p' FIFO, 'd' folder, '?' anything else, '-' nothing.
inline char KindOf(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return '-';
  if (S_ISREG(st.st_mode)) return 'f';
  if (S_ISLNK(st.st_mode)) return 'l';
  if (S_ISCHR(st.st_mode)) return 'c';
  if (S_ISFIFO(st.st_mode)) return 'p';
  if (S_ISDIR(st.st_mode)) return 'd';
  return '?';
}

// Everything a FIFO holds now, read through a descriptor opened before the writer (non-blocking).
inline std::string Drain(int fd) {
  std::string got;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) > 0) got.append(buf, static_cast<std::size_t>(n));
  return got;
}

}  // namespace quorvel::test
