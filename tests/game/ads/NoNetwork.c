/* Preloaded into the game for a test run: any Internet socket the process opens, or any
 * connection it makes to an Internet address, ends the run at once with exit code 97 and one
 * line on standard error. Local sockets (the desktop's own services) pass through. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <netinet/in.h>
#include <stdio.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

enum { CaughtExit = 97 };

static void caught(const char* call, int family) {
  char line[128];
  int n = snprintf(line, sizeof line, "network guard: %s with address family %d\n", call, family);
  if (n > 0) {
    ssize_t ignored = write(2, line, (size_t)n);
    (void)ignored;
  }
  _exit(CaughtExit);
}

static int internet(int family) { return family == AF_INET || family == AF_INET6; }

int socket(int domain, int type, int protocol) {
  if (internet(domain)) caught("socket", domain);
  int (*next)(int, int, int) = (int (*)(int, int, int))dlsym(RTLD_NEXT, "socket");
  if (!next) {
    errno = ENOSYS;
    return -1;
  }
  return next(domain, type, protocol);
}

int connect(int fd, const struct sockaddr* address, socklen_t length) {
  if (address && length >= (socklen_t)sizeof(sa_family_t) && internet(address->sa_family)) {
    caught("connect", address->sa_family);
  }
  int (*next)(int, const struct sockaddr*, socklen_t) =
      (int (*)(int, const struct sockaddr*, socklen_t))dlsym(RTLD_NEXT, "connect");
  if (!next) {
    errno = ENOSYS;
    return -1;
  }
  return next(fd, address, length);
}
