#include "console/output_destination.h"

#include <cstdio>
#include <memory>
#include <string>

#include "console/console.h"
#include "console/field_input.h"
#include "console/file_names.h"
#include "console/report_channel.h"
#include "console/screen_setup.h"
#include "console/status_boxes.h"
#include "run/analysis_state.h"

namespace {

// A report file, written through the C library's buffer.
class FileReportStream : public ReportStream {
 public:
  explicit FileReportStream(std::FILE* file) : file_(file) {}
  ~FileReportStream() override { Close(); }
  void Write(std::string_view text) override {
    if (file_ && std::fwrite(text.data(), 1, text.size(), file_) != text.size()) failed_ = true;
  }
  bool Close() override {
    if (!file_) return !failed_;
    if (std::ferror(file_)) failed_ = true;
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    return !failed_;
  }

 private:
  std::FILE* file_;
  bool failed_ = false;
};

}  // namespace

void AskOutputDestination() {
  const std::string& current = analysis.outputName;
  char defaultLetter = current.empty() || current == "CON" ? 'S' : (current == "PRN" ? 'P' : 'F');
  ConsoleLineEnd();
  ConsoleWrite("Output to Printer, Screen or File? (P/S/F) ");
  char answer = ReadChoice(defaultLetter, "SPF");
  analysis.outputName.clear();
  if (answer == 'P') analysis.outputName = "PRN";
  if (answer == 'S') analysis.outputName = "CON";
  while (answer == 'F') {
    ConsoleLineEnd();
    ConsoleWrite("Name of output file? ");
    analysis.outputName.clear();
    ReadTextField(analysis.outputName, "", FileNameLength);
    if (analysis.outputName.empty()) continue;
    if (FileExists(analysis.outputName)) {
      ConsoleLineEnd();
      ConsoleWrite("   The file already exists. Overwrite? (Y/N) ");
      if (ReadChoice('N', "YN") == 'N') continue;
      std::remove(ResolveFileName(analysis.outputName).c_str());
    }
    ConsoleLineEnd();
    ConsoleWrite("Warning: Graph will not be saved but will be displayed.");
    Beep();
    break;
  }
  analysis.pageLength = analysis.outputName == "CON" ? 24 : 60;
}

void OpenReport() {
  if (analysis.outputName == "CON") {
    SetReportStream(std::make_unique<ConsoleReportStream>());
  } else if (analysis.outputName == "PRN") {
    SetReportStream(std::make_unique<TextReportStream>());
  } else {
    bool existing = FileExists(analysis.outputName);
    std::FILE* file = std::fopen(ResolveFileName(analysis.outputName).c_str(), existing ? "ab" : "wb");
    SetReportStream(std::make_unique<FileReportStream>(file));
  }
}

void FinishReport() {
  if (analysis.outputName != "CON") {
    ReportText("\x0C");
  } else {
    ShowMoreBox();
  }
  CloseReportStream();
}
