// One pass's data preparation: the data set and run dialogs, then the cases.
#include "run/data_preparation.h"

#include "base/analysis_state.h"
#include "console/console.h"
#include "console/field_input.h"
#include "run/case_preparation.h"
#include "run/dialogs.h"
#include "run/dictionary_file.h"

namespace {

// Asked until the user has once said yes in this program run.
void OfferDictionary() {
  ConsoleLineEnd();
  ConsoleLineEnd();
  ConsoleWrite("Do you want to save a dictionary file for this data set? (Y/N) ");
  if (ReadChoice(0, "YN", {"save_dictionary", QuestionKind::Whether}) == 'Y') {
    SaveDictionary();
    analysis.fromDictionary = true;
  }
}

}  // namespace

bool PrepareData(bool sameFile, PassCounts& counts) {
  analysis.restrictionVariable = 0;
  analysis.restrictCases = false;
  if (!sameFile) DefineDataFile();
  if (!analysis.fromDictionary) OfferDictionary();
  DefineRunOptions(sameFile);
  return PrepareCases(counts);
}
