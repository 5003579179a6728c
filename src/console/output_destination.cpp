// The report destination: the question, the report streams on a file and
// on the printer, and the rescue of a report whose file failed.
#include "console/output_destination.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>

#include "console/console.h"
#include "console/field_input.h"
#include "console/file_names.h"
#include "console/output_system.h"
#include "console/printer.h"
#include "console/report_channel.h"
#include "console/screen_setup.h"
#include "console/status_boxes.h"
#include "run/analysis_state.h"
#include "run/command_options.h"

namespace {

constexpr std::size_t kFileBuffer = 8192;

// A report that keeps every byte written to it, so that a destination
// that fails can be replaced by another without losing any of it.
class KeptReportStream : public ReportStream {
 public:
  void Write(std::string_view text) override {
    kept_ += text;
    Pass(text);
  }
  const std::string& Kept() const { return kept_; }
  const std::string& Problem() const { return problem_; }

 protected:
  virtual void Pass(std::string_view text) = 0;
  std::string problem_;

 private:
  std::string kept_;
};

// A report file, written through an 8192-byte buffer.
class FileReportStream : public KeptReportStream {
 public:
  explicit FileReportStream(int fd) : fd_(fd) {}
  // Only a report the program left unfinished (a stop with a message) is
  // closed here, when no one is left to ask for another name.
  ~FileReportStream() override {
    if (fd_ >= 0 && !Close()) {
      std::fprintf(stderr, "The report file could not be completed: %s\n", problem_.c_str());
    }
  }
  bool Close() override {
    if (fd_ < 0) return problem_.empty();
    Flush();
    if (Output().Close(fd_) != 0 && problem_.empty()) problem_ = Reason(errno);
    fd_ = -1;
    return problem_.empty();
  }

 private:
  void Pass(std::string_view text) override {
    buffer_ += text;
    if (buffer_.size() >= kFileBuffer) Flush();
  }
  void Flush() {
    // After the first failure nothing more is tried: the rescue writes it all.
    if (problem_.empty() && !WriteAll(fd_, buffer_)) problem_ = Reason(errno);
    buffer_.clear();
  }
  int fd_;
  std::string buffer_;
};

// The printer takes the report as one job when it is finished.
class PrinterReportStream : public KeptReportStream {
 public:
  ~PrinterReportStream() override { Close(); }
  // Only a report the program left unfinished (a stop with a message) is
  // closed here; it still reaches the printer or a kept file.
  bool Close() override {
    if (sent_) return true;
    sent_ = true;
    PrintResult result = SendPrintJob({Kept(), "text/plain", ".TXT"});
    if (!result.printed && !result.fileName.empty()) {
      std::fprintf(stderr, "The printer could not be reached: %s\nThe report was kept in the file %s.\n",
                   result.problem.c_str(), result.fileName.c_str());
    }
    return result.printed || !result.fileName.empty();
  }
  void MarkSent() { sent_ = true; }

 private:
  void Pass(std::string_view) override {}
  bool sent_ = false;
};

char DefaultLetter() {
  const std::string& name = analysis.outputName;
  if (name.empty() || name == "CON") return 'S';
  return name == "PRN" ? 'P' : 'F';
}

// A file problem told on the dialog line, before the name is asked again.
void TellFileProblem(const std::string& text) {
  ConsoleLineEnd();
  ConsoleWrite("   " + text);
  Beep();
}

// Whether the report could be written to `path`, tried without changing
// what is there: a new name is created and removed again, an existing
// entry is opened for appending and left as it was.
std::string WritableProblem(const std::string& path) {
  int fd = Output().Open(path, O_WRONLY | O_CREAT | O_EXCL);
  bool created = fd >= 0;
  if (!created && errno == EEXIST) fd = Output().Open(path, O_WRONLY | O_APPEND);
  if (fd < 0) return Reason(errno);
  Output().Close(fd);
  if (created) Output().Remove(path);
  return {};
}

// The data and dictionary files of the run are never replaced by a report:
// the data would be gone before the pass reads it.
std::string RunFileNamed(const std::string& name) {
  struct stat target {};
  if (stat(ResolveFileName(name).c_str(), &target) != 0) return {};
  for (auto [file, what] : {std::pair{&analysis.dataFileName, "the data file"},
                            std::pair{&analysis.dictionaryName, "the dictionary file"}}) {
    struct stat other {};
    if (file->empty() || stat(ResolveFileName(*file).c_str(), &other) != 0) continue;
    if (other.st_dev == target.st_dev && other.st_ino == target.st_ino) return what;
  }
  return {};
}

// Asks for the name of the report file until one is accepted: not empty,
// an existing file only when the user lets it be replaced, and a place
// where the report can be written.
void AskReportFileName() {
  for (;;) {
    ConsoleLineEnd();
    ConsoleWrite("Name of output file? ");
    analysis.outputName.clear();
    ReadTextField(analysis.outputName, "", FileNameLength);
    if (analysis.outputName.empty()) continue;
    if (std::string runFile = RunFileNamed(analysis.outputName); !runFile.empty()) {
      TellFileProblem("The file cannot be written: it is " + runFile + ".");
      continue;
    }
    if (FileExists(analysis.outputName)) {
      if (!commandOptions.overwrite) {
        ConsoleLineEnd();
        ConsoleWrite("   The file already exists. Overwrite? (Y/N) ");
        if (ReadChoice('N', "YN") == 'N') continue;
      }
      if (Output().Remove(ResolveFileName(analysis.outputName)) != 0) {
        TellFileProblem("The file cannot be replaced: " + Reason(errno));
        continue;
      }
    }
    std::string problem = WritableProblem(ResolveFileName(analysis.outputName));
    if (!problem.empty()) {
      TellFileProblem("The file cannot be written: " + problem);
      continue;
    }
    ConsoleLineEnd();
    ConsoleWrite("Warning: Graph will not be saved but will be displayed.");
    Beep();
    return;
  }
}

// Opens the file named in outputName: appended to when it exists, else
// created empty; -1 with errno when it cannot be.
int OpenReportFile() {
  int flags = O_WRONLY | O_CREAT | (FileExists(analysis.outputName) ? O_APPEND : O_TRUNC);
  return Output().Open(ResolveFileName(analysis.outputName), flags);
}

// Writes a whole report whose destination failed to a file the user
// names, until one takes it.
void RescueReport(const std::string& text, std::string problem) {
  for (;;) {
    TellFileProblem("The report could not be written: " + problem);
    AskReportFileName();
    problem = WriteFile(ResolveFileName(analysis.outputName), O_WRONLY | O_CREAT | O_TRUNC, text);
    if (problem.empty()) return;
  }
}

void DeliverToPrinter(PrinterReportStream& stream) {
  stream.MarkSent();
  PrintResult result = SendPrintJob({stream.Kept(), "text/plain", ".TXT"});
  if (result.printed || !result.fileName.empty()) {
    TellPrintResult(result, "report");
    return;
  }
  ConsoleLineEnd();
  ConsoleWrite("The printer could not be reached: " + result.problem);
  RescueReport(stream.Kept(), result.keepProblem);
  analysis.outputName = "PRN";  // the printer stays the next analysis's default
}

}  // namespace

void AskOutputDestination() {
  char defaultLetter = DefaultLetter();
  ConsoleLineEnd();
  ConsoleWrite("Output to Printer, Screen or File? (P/S/F) ");
  char answer = ReadChoice(defaultLetter, "SPF");
  analysis.outputName.clear();
  if (answer == 'P') analysis.outputName = "PRN";
  if (answer == 'S') analysis.outputName = "CON";
  if (answer == 'F') AskReportFileName();
  analysis.pageLength = analysis.outputName == "CON" ? 24 : 60;
}

void OpenReport() {
  for (;;) {
    if (analysis.outputName == "CON") {
      SetReportStream(std::make_unique<ConsoleReportStream>());
      return;
    }
    if (analysis.outputName == "PRN") {
      SetReportStream(std::make_unique<PrinterReportStream>());
      return;
    }
    int fd = OpenReportFile();
    if (fd >= 0) {
      SetReportStream(std::make_unique<FileReportStream>(fd));
      return;
    }
    TellFileProblem("The report file cannot be opened: " + Reason(errno));
    // The new answer may name a device, as at the destination question.
    AskReportFileName();
    analysis.pageLength = analysis.outputName == "CON" ? 24 : 60;
  }
}

void FinishReport() {
  if (analysis.outputName != "CON") {
    ReportText("\x0C");
  } else {
    ShowMoreBox();
  }
  std::unique_ptr<ReportStream> stream = TakeReportStream();
  if (!stream) return;
  if (auto* printer = dynamic_cast<PrinterReportStream*>(stream.get())) {
    DeliverToPrinter(*printer);
    return;
  }
  if (stream->Close()) return;
  if (auto* file = dynamic_cast<FileReportStream*>(stream.get())) RescueReport(file->Kept(), file->Problem());
}
