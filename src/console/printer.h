// The printer of a Linux system. A print job is a run of bytes handed to
// the printer in one piece; where it goes is decided by the environment:
//
//   VERTAL_PRINTER          a file path: text jobs (the report) are appended
//                           to that file; any other job is written to a new
//                           file beside it, named after it with a number and
//                           the job's ending (/tmp/printer.txt gives
//                           /tmp/printer-001.PNG for a plot image).
//   VERTAL_PRINTER_COMMAND  a command, split at blanks and tabs into an
//                           argument vector (no shell, no quoting), started
//                           with the job on its standard input and the job's
//                           type in the environment variable VERTAL_JOB_TYPE.
//   neither                 the system print spooler: "lp", job on its
//                           standard input.
//
// VERTAL_PRINTER wins when both are set. Nothing the user types ever
// becomes part of a command. The printer's own output (lp's "request id"
// line) is kept off the screen; when it fails, its first line is the
// reason shown.
//
// When the printer cannot be reached (the command cannot be started, ends
// with a non-zero status or does not take all the bytes, or the redirect
// file cannot be written), the job is kept in a new file PRINTnnn plus the
// job's ending (PRINT001.TXT, PRINT002.TXT, ...) in the current directory,
// so that nothing is lost.
//
// For the plot, for example:
//   PrintResult result = SendPrintJob({pngBytes, "image/png", ".PNG"});
//   ... back on the text screen:
//   TellPrintResult(result, "plot");
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct PrintJob {
  std::string_view bytes;
  std::string_view type;       // MIME type: "text/plain" for the report, "image/png"...
  std::string_view extension;  // ending of a file that holds the job: ".TXT", ".PNG"
};

struct PrintResult {
  // Handed to the printer command or spooler, or written where
  // VERTAL_PRINTER points.
  bool printed = false;
  // The file that holds the job when it did not go to a printer command:
  // the file beside the redirect file, or the kept file when the printer
  // was not reached; empty otherwise (and when even that file failed).
  std::string fileName;
  // Why the printer was not reached; empty when it was.
  std::string problem;
  // Why the job could not be kept in a file either; empty otherwise.
  std::string keepProblem;
};

// Where print jobs go, read from the environment at each job.
struct PrinterSetting {
  std::string redirectFile;               // VERTAL_PRINTER, or empty
  std::vector<std::string> command;       // the argument vector when not redirected
};
PrinterSetting ReadPrinterSetting();
// A command line split at blanks and tabs.
std::vector<std::string> SplitCommand(std::string_view line);

// Sends one job; writes nothing on the screen, so it may be called from
// the graphics screen.
PrintResult SendPrintJob(const PrintJob& job);

// Tells the user on the text console where a job that did not simply go
// to the printer ended up (`what` is "report" or "plot") and waits for a
// key; says nothing when the job was printed without a file of its own.
void TellPrintResult(const PrintResult& result, std::string_view what);
