// The report destination: the question, the report streams on a file and
// on the printer, and the rescue of a report whose file failed.
#include "run/output_destination.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "base/analysis_state.h"
#include "console/console.h"
#include "console/field_input.h"
#include "console/file_name_question.h"
#include "console/file_names.h"
#include "console/output_system.h"
#include "console/printer.h"
#include "console/report_channel.h"
#include "console/screen_setup.h"
#include "console/status_boxes.h"

namespace {

constexpr std::size_t kFileBuffer = 8192;
constexpr std::size_t KeptReserve = std::size_t{1} << 20;

// A report that keeps every byte written to it, so that a destination
// that fails can be replaced by another without losing any of it.
class KeptReportStream : public ReportStream {
 public:
  // Room for the largest report at once, so that it is never copied as it
  // grows; pages not yet written take no memory.
  KeptReportStream() { kept_.reserve(KeptReserve); }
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

// A report file, written 8192 bytes or more at a time straight from what
// is kept.
class FileReportStream : public KeptReportStream {
 public:
  // `created`: the file did not exist before, so a failed one is removed.
  FileReportStream(int fd, std::string path, bool created)
      : fd_(fd), path_(std::move(path)), created_(created) {}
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
    // A cut-off report would pass for a whole one (and keeps a full device full).
    if (!problem_.empty() && created_) Output().Remove(path_);
    return problem_.empty();
  }

 private:
  void Pass(std::string_view) override {
    if (Kept().size() - written_ >= kFileBuffer) Flush();
  }
  void Flush() {
    // After the first failure nothing more is tried: the rescue writes it all.
    const std::string_view unwritten = std::string_view(Kept()).substr(written_);
    if (problem_.empty() && !unwritten.empty() && !WriteAll(fd_, unwritten)) problem_ = Reason(errno);
    written_ = Kept().size();
  }
  int fd_;
  std::string path_;
  bool created_;
  std::size_t written_ = 0;  // the bytes of Kept() passed to the file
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
  switch (analysis.outputDestination) {
    case ReportDestination::Printer: return 'P';
    case ReportDestination::File: return 'F';
    default: return 'S';
  }
}

// The device names typed for a file still name the screen and the printer.
ReportDestination DestinationNamed(std::string_view name) {
  if (name == "CON") return ReportDestination::Screen;
  if (name == "PRN") return ReportDestination::Printer;
  return ReportDestination::File;
}

void SetPageLength() {
  analysis.pageLength = analysis.outputDestination == ReportDestination::Screen ? 24 : 60;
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
  if (NamesSameFile(name, analysis.dataFileName)) return "the data file";
  if (NamesSameFile(name, analysis.dictionaryName)) return "the dictionary file";
  return {};
}

// A report file problem, told on a line of its own.
FileNameVerdict AskAgainTelling(const std::string& problem) {
  return {FileNameAnswer::AskAgain, "   " + problem, true};
}

// The report file's name is accepted when it is not empty, names an
// existing file only when the user lets it be replaced, and names a place
// where the report can be written.
FileNameVerdict CheckReportFileName(const std::string& name) {
  if (name.empty()) return {FileNameAnswer::AskAgain};
  if (std::string runFile = RunFileNamed(name); !runFile.empty()) {
    return AskAgainTelling("The file cannot be written: it is " + runFile + ".");
  }
  if (FileExists(name)) {
    if (!MayReplaceFile(true, 'N', false)) return {FileNameAnswer::AskAgain};
    if (Output().Remove(ResolveFileName(name)) != 0) {
      return AskAgainTelling("The file cannot be replaced: " + Reason(errno));
    }
  }
  if (std::string problem = WritableProblem(ResolveFileName(name)); !problem.empty()) {
    return AskAgainTelling("The file cannot be written: " + problem);
  }
  return {FileNameAnswer::Accept};
}

void AskReportFileName() {
  AskFileName(analysis.outputName, {"Name of output file? "}, CheckReportFileName);
  analysis.outputDestination = DestinationNamed(analysis.outputName);
  ConsoleLineEnd();
  ConsoleWrite("Warning: Graph will not be saved but will be displayed.");
  Beep();
}

// Opens the file named in outputName: appended to when it exists, else
// created empty; -1 with errno when it cannot be.
int OpenReportFile(bool& created) {
  created = !FileExists(analysis.outputName);
  int flags = O_WRONLY | O_CREAT | (created ? O_TRUNC : O_APPEND);
  return Output().Open(ResolveFileName(analysis.outputName), flags);
}

// Writes a whole report whose destination failed to a file the user
// names, until one takes it.
void RescueReport(const std::string& text, std::string problem) {
  for (;;) {
    TellFileProblem("The report could not be written: " + problem);
    AskReportFileName();
    const std::string path = ResolveFileName(analysis.outputName);
    const bool created = !FileExists(analysis.outputName);
    problem = WriteFile(path, O_WRONLY | O_CREAT | O_TRUNC, text);
    if (problem.empty()) return;
    if (created) Output().Remove(path);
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
  analysis.outputDestination = ReportDestination::Printer;  // the next analysis's default
}

}  // namespace

void AskOutputDestination() {
  char defaultLetter = DefaultLetter();
  ConsoleLineEnd();
  ConsoleWrite("Output to Printer, Screen or File? (P/S/F) ");
  char answer = ReadChoice(defaultLetter, "SPF");
  analysis.outputName.clear();
  if (answer == 'P') analysis.outputDestination = ReportDestination::Printer;
  if (answer == 'S') analysis.outputDestination = ReportDestination::Screen;
  if (answer == 'F') AskReportFileName();
  SetPageLength();
}

void OpenReport() {
  for (;;) {
    if (analysis.outputDestination == ReportDestination::Screen) {
      SetReportStream(std::make_unique<ConsoleReportStream>());
      return;
    }
    if (analysis.outputDestination == ReportDestination::Printer) {
      SetReportStream(std::make_unique<PrinterReportStream>());
      return;
    }
    bool created = false;
    int fd = OpenReportFile(created);
    if (fd >= 0) {
      SetReportStream(
          std::make_unique<FileReportStream>(fd, ResolveFileName(analysis.outputName), created));
      return;
    }
    TellFileProblem("The report file cannot be opened: " + Reason(errno));
    // The new answer may name a device, as at the destination question.
    AskReportFileName();
    SetPageLength();
  }
}

void FinishReport() {
  if (analysis.outputDestination != ReportDestination::Screen) {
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
