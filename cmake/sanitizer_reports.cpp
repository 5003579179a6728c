// Linked into every program of a sanitizer build: the summary line of each
// ASan, LSan or UBSan report is also appended to a file of its own in the
// directory VERTAL_SANITIZER_REPORTS names, with the program and its
// working directory. A test may keep a program's standard error to itself
// or expect the very exit code a report ends with, and g++'s UBSan writes
// only to standard error whatever log_path says: this file is still there.
// UBSan calls it only with report_error_type=1 and print_summary=1 in
// UBSAN_OPTIONS.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" void __sanitizer_report_error_summary(const char* summary) {
  std::fprintf(stderr, "%s\n", summary);  // what the sanitizer's own version does
  const char* directory = std::getenv("VERTAL_SANITIZER_REPORTS");
  if (!directory || !*directory) return;
  char path[4096];
  std::snprintf(path, sizeof path, "%s/summary.%ld", directory, static_cast<long>(getpid()));
  const int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  char program[2048] = "?", where[2048] = "?";
  const ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
  program[length > 0 ? length : 1] = '\0';
  if (!getcwd(where, sizeof where)) std::strcpy(where, "?");
  char line[8192];
  const int n = std::snprintf(line, sizeof line, "%s\n  program %s\n  in %s\n", summary, program, where);
  if (n > 0) {
    const ssize_t ignored = write(fd, line, static_cast<std::size_t>(n) < sizeof line ? static_cast<std::size_t>(n) : sizeof line - 1);
    (void)ignored;
  }
  close(fd);
}

// fontconfig, loaded with cairo for the figure, keeps its configuration
// and caches for the life of the process by design; LeakSanitizer would
// report them at every end of a run that drew a figure.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
