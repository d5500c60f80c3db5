/* Opens an Internet socket: under the network guard this run must fail, which shows the guard
 * is in place. */
#include <sys/socket.h>
#include <unistd.h>

int main(void) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd >= 0) close(fd);
  return 0;
}
