// The one way a file's name is asked for: the prompt, the field, a check
// of the typed name with its notice, and the question again until the
// check accepts the name or gives up. The report, the data file and the
// dictionary to load or to save all ask for their files through it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/run_settings.h"
#include "console/answer_source.h"

struct FileNameQuestion {
  std::string_view prompt;
  int lineEnds = 1;  // before the prompt
  int maxLength = FileNameLength;
  Question answer = {};  // the key of an analysis file that answers it
};

enum class FileNameAnswer { Accept, AskAgain, GiveUp };

struct FileNameVerdict {
  FileNameAnswer answer;
  // Written with a beep before the answer takes effect; nothing when empty.
  std::string notice = {};
  bool noticeOnNewLine = false;  // else it follows the typed name
  // Why a name a file gave is refused, where the notice does not say it;
  // a name given up with a reason is refused too.
  std::string why = {};
};

// The check may ask questions of its own (whether to replace the file).
using FileNameCheck = std::function<FileNameVerdict(const std::string& name)>;

// Asks until the check accepts the name typed into `name` (true) or gives
// up (false, `name` holding what was typed last).
bool AskFileName(std::string& name, const FileNameQuestion& question, const FileNameCheck& check);

// The question whether an existing file may be replaced; true without it
// when the command line said so. `defaultAnswer` 0 means no default. An
// answer not typed that keeps the file `name` ends the run on `fileAnswer`,
// since the question of the name would come back for ever.
bool MayReplaceFile(bool onNewLine, char defaultAnswer, bool beep, const Question& fileAnswer,
                    const std::string& name);
