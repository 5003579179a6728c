/*
 * Joins the answers in the order their questions are asked, so moving an operand shifts all later
 * keys.
 */
#include "support/dialog_keys.h"

std::string Keys(const RunOptionAnswers& a) {
  return a.time + a.response + a.uncensoredCode + a.group + a.id + a.selectCases + a.title + a.cutpoint +
         a.period + a.destination + a.symbolsOff + a.automaticAxis + a.printAllTimes + a.dataOk;
}

std::string Keys(const DataSetAnswers& a) {
  std::string keys = a.dataFile + a.dictionary;
  if (a.dictionary == "\r") keys += a.variables + a.saveDictionary;
  return keys;
}

std::string Keys(const PassAnswers& a) {
  // A later pass leaves dataFile empty, which also drops the dictionary defaults.
  std::string keys = a.dataSet.dataFile.empty() ? "" : Keys(a.dataSet);
  return keys + Keys(a.options) + a.groups + a.plotKey + a.another;
}
