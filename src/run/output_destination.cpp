// The report destination: the question, the report streams on a file and
// on the printer, and the rescue of a report whose file failed.
#include "run/output_destination.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "base/run_settings.h"
#include "base/program_end.h"
#include "console/answer_source.h"
#include "console/console.h"
#include "console/field_input.h"
#include "console/file_name_question.h"
#include "console/file_names.h"
#include "console/output_file.h"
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
// is kept into a new file that replaces the named one when it is closed.
class FileReportStream : public KeptReportStream {
 public:
  explicit FileReportStream(std::unique_ptr<OutputFile> file) : file_(std::move(file)) {}
  // A report the program left unfinished (a stop) leaves the named file
  // as it was: the new file is removed with it.
  ~FileReportStream() override = default;
  bool Close() override {
    if (!file_->IsOpen()) return problem_.empty();
    Flush();
    if (!file_->Commit() && problem_.empty()) problem_ = file_->Problem();
    return problem_.empty();
  }

 private:
  void Pass(std::string_view) override {
    if (Kept().size() - written_ >= kFileBuffer) Flush();
  }
  void Flush() {
    // After the first failure nothing more is tried: the rescue writes it all.
    const std::string_view unwritten = std::string_view(Kept()).substr(written_);
    if (problem_.empty() && !unwritten.empty() && !file_->Write(unwritten)) problem_ = file_->Problem();
    written_ = Kept().size();
  }
  std::unique_ptr<OutputFile> file_;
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

char DefaultLetter(ReportDestination destination) {
  switch (destination) {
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

// A file problem told on the dialog line, before the name is asked again.
void TellFileProblem(const std::string& text) {
  ConsoleLineEnd();
  ConsoleWrite("   " + text);
  Beep();
}

// The data and dictionary files of the run are never replaced by a report:
// the data would be gone before the pass reads it.
std::string RunFileNamed(const RunSettings& settings, const std::string& name) {
  if (NamesSameFile(name, settings.dataFileName)) return "the data file";
  if (NamesSameFile(name, settings.dictionaryName)) return "the dictionary file";
  return {};
}

// A report file problem, told on a line of its own.
FileNameVerdict AskAgainTelling(const std::string& problem) {
  return {FileNameAnswer::AskAgain, "   " + problem, true};
}

// A name refused at the question, told on the screen and, at the end, on
// standard error.
FileNameVerdict RefuseReportFile(const std::string& path, const std::string& problem) {
  NoteRefusedFile("the report file " + path + " was refused: " + problem);
  return AskAgainTelling("The file cannot be written: " + problem);
}

// The report file's name is accepted when it is not empty, names an
// existing file only when the user lets it be replaced, and names a place
// where the report can be written.
FileNameVerdict CheckReportFileName(RunSettings& settings, const std::string& name) {
  if (name.empty()) return {FileNameAnswer::AskAgain};
  if (std::string runFile = RunFileNamed(settings, name); !runFile.empty()) {
    return AskAgainTelling("The file cannot be written: it is " + runFile + ".");
  }
  const std::string path = ResolveFileName(name);
  if (std::string problem = OutputTargetProblem(path); !problem.empty()) return RefuseReportFile(path, problem);
  // Y marks the file for replacement; it is replaced only when the new
  // report is whole.
  if (FileExists(name) && !MayReplaceFile(true, 'N', false, {"report_file"}, name)) {
    return {FileNameAnswer::AskAgain, "", false, name + " exists and is kept"};
  }
  settings.replaceOutputFile = FileExists(name);
  if (std::string problem = OutputFileProblem(path); !problem.empty()) return RefuseReportFile(path, problem);
  return {FileNameAnswer::Accept};
}

void AskReportFileName(RunSettings& settings) {
  AskFileName(settings.outputName, {"Name of output file? ", 1, FileNameLength, {"report_file"}},
              [&settings](const std::string& name) { return CheckReportFileName(settings, name); });
  settings.outputDestination = DestinationNamed(settings.outputName);
  ConsoleLineEnd();
  ConsoleWrite("Warning: Graph will not be saved but will be displayed.");
  if (!settings.plotFileOfPass.empty()) {
    ConsoleLineEnd();
    ConsoleWrite("The plot is also written to " + settings.plotFileOfPass + ".");
  }
  Beep();
}

// Opens the report's file: a new file that will replace the named one,
// starting with its content when it exists and was not marked for
// replacement (the report is appended to it).
std::unique_ptr<OutputFile> OpenReportFile(RunSettings& settings) {
  const OutputStart start =
      FileExists(settings.outputName) && !settings.replaceOutputFile ? OutputStart::TargetContent : OutputStart::Empty;
  settings.replaceOutputFile = false;
  auto file = std::make_unique<OutputFile>();
  file->Open(ResolveFileName(settings.outputName), start);
  return file;
}

// Writes a whole report whose destination failed to a file the user
// names, until one takes it.
void RescueReport(RunSettings& settings, const std::string& text, std::string problem) {
  for (;;) {
    TellFileProblem("The report could not be written: " + problem);
    if (AnswerNotTyped({"report_file"})) StopOnAnswer({"report_file"}, "the report could not be written: " + problem);
    AskReportFileName(settings);
    settings.replaceOutputFile = false;
    problem = WriteWholeFile(ResolveFileName(settings.outputName), text);
    if (problem.empty()) return;
  }
}

void DeliverToPrinter(RunSettings& settings, PrinterReportStream& stream) {
  stream.MarkSent();
  PrintResult result = SendPrintJob({stream.Kept(), "text/plain", ".TXT"});
  if (result.printed || !result.fileName.empty()) {
    TellPrintResult(result, "report");
    return;
  }
  ConsoleLineEnd();
  ConsoleWrite("The printer could not be reached: " + result.problem);
  RescueReport(settings, stream.Kept(), result.keepProblem);
  settings.outputDestination = ReportDestination::Printer;  // the next analysis's default
}

// The pages of the report on the destination of `settings`.
PageSetup PagesOf(const RunSettings& settings) {
  return {settings.outputDestination == ReportDestination::Screen, PageLength(settings.outputDestination),
          settings.title};
}

}  // namespace

void AskOutputDestination(RunSettings& settings, const std::string& plotFile) {
  settings.plotFileOfPass = plotFile;
  char defaultLetter = DefaultLetter(settings.outputDestination);
  ConsoleLineEnd();
  ConsoleWrite("Output to Printer, Screen or File? (P/S/F) ");
  char answer = ReadChoice(defaultLetter, "SPF", {"report_destination"});
  settings.outputName.clear();
  if (answer == 'P') settings.outputDestination = ReportDestination::Printer;
  if (answer == 'S') settings.outputDestination = ReportDestination::Screen;
  if (answer == 'F') AskReportFileName(settings);
}

void OpenReport(ReportPager& pager, RunSettings& settings) {
  for (;;) {
    if (settings.outputDestination == ReportDestination::Screen) {
      pager.Open(std::make_unique<ConsoleReportStream>(), PagesOf(settings));
      return;
    }
    if (settings.outputDestination == ReportDestination::Printer) {
      pager.Open(std::make_unique<PrinterReportStream>(), PagesOf(settings));
      return;
    }
    std::unique_ptr<OutputFile> file = OpenReportFile(settings);
    if (file->IsOpen()) {
      pager.Open(std::make_unique<FileReportStream>(std::move(file)), PagesOf(settings));
      return;
    }
    NoteRefusedFile("the report file " + file->Path() + " could not be opened: " + file->Problem());
    TellFileProblem("The report file cannot be opened: " + file->Problem());
    if (AnswerNotTyped({"report_file"})) {
      StopOnAnswer({"report_file"}, "the report file cannot be opened: " + file->Problem());
    }
    // The new answer may name a device, as at the destination question.
    AskReportFileName(settings);
  }
}

void FinishReport(ReportPager& pager, RunSettings& settings) {
  if (settings.outputDestination != ReportDestination::Screen) {
    pager.Text("\x0C");
  } else {
    ShowMoreBox();
  }
  std::unique_ptr<ReportStream> stream = pager.Take();
  if (!stream) return;
  if (auto* printer = dynamic_cast<PrinterReportStream*>(stream.get())) {
    DeliverToPrinter(settings, *printer);
    return;
  }
  if (stream->Close()) return;
  if (auto* file = dynamic_cast<FileReportStream*>(stream.get())) {
    RescueReport(settings, file->Kept(), file->Problem());
  }
}
