// Key scripts of the dialogs built from named answers. Each answer holds
// the keys typed at its question, and those of the questions it leads to
// (the restriction's, the report file's name, the axis maximum, the time
// values); an answer left out is Enter, which takes what the question
// offers. A new question is one more member with its default here.
#pragma once

#include <string>

// The run options of one pass, in the order they are asked.
struct RunOptionAnswers {
  std::string time = "\r";
  std::string response = "\r";
  std::string uncensoredCode = "\r";
  std::string group = "\r";
  std::string id = "\r";
  std::string selectCases = "\r";  // "Y" and the restriction's keys
  std::string title = "\r";
  std::string cutpoint = "\r";
  std::string period = "\r";
  std::string destination = "\r";  // "F" and the file's name
  std::string symbolsOff = "\r";
  std::string automaticAxis = "\r";  // "N" and the maximum
  std::string printAllTimes = "\r";  // "N", the count and the values
  std::string dataOk = "\r";

  // A first pass offers no uncensored code and no cutpoint: these are
  // typed (1 and 0).
  static RunOptionAnswers FirstPass() {
    RunOptionAnswers answers;
    answers.uncensoredCode = "1\r";
    answers.cutpoint = "0\r";
    return answers;
  }
};

std::string Keys(const RunOptionAnswers& answers);

// The data set of a first pass: the file, the dictionary to load (Enter
// for none: then the variable list typed), and the offer to save one.
struct DataSetAnswers {
  std::string dataFile;
  std::string dictionary = "\r";
  std::string variables;  // the count, the names and "Data Ok?" of a typed list
  std::string saveDictionary = "N";  // asked when no dictionary was loaded
};

std::string Keys(const DataSetAnswers& answers);

// One pass of a run: the data set (on the first pass only), the run
// options, the group dialog, the key that closes the plot, and the
// answer to "additional analyses?".
struct PassAnswers {
  DataSetAnswers dataSet;  // used when dataSet.dataFile is not empty
  RunOptionAnswers options;
  std::string groups;  // the group mode and its questions, when asked
  std::string plotKey = " ";
  std::string another = "N";
};

std::string Keys(const PassAnswers& answers);
