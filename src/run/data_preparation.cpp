// One pass's data preparation: the data set and run dialogs, then the cases.
#include "run/data_preparation.h"

#include "console/console.h"
#include "console/field_input.h"
#include "run/case_preparation.h"
#include "run/dialogs.h"
#include "run/dictionary_file.h"

namespace {

// Asked until the user has once said yes in this program run.
void OfferDictionary(RunSettings& settings) {
  ConsoleLineEnd();
  ConsoleLineEnd();
  ConsoleWrite("Do you want to save a dictionary file for this data set? (Y/N) ");
  if (ReadChoice(0, "YN", {"save_dictionary", QuestionKind::Whether}) == 'Y') {
    SaveDictionary(settings);
    settings.fromDictionary = true;
  }
}

}  // namespace

RunSettings AskPassSettings(RunSettings settings, bool sameFile, ImportedData& imported,
                            const std::string& plotFile) {
  if (!sameFile) settings = DefineDataFile(std::move(settings), imported);
  if (!settings.fromDictionary) OfferDictionary(settings);
  return DefineRunOptions(std::move(settings), sameFile, imported, plotFile);
}

bool PrepareData(bool sameFile, RunSettings& settings, ImportedData& imported, const std::string& plotFile,
                 CaseTable& cases, ReportPager& pager, PassCounts& counts) {
  settings = AskPassSettings(std::move(settings), sameFile, imported, plotFile);
  return PrepareCases(settings, imported, cases, pager, counts);
}
