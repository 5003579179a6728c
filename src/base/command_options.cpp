#include "base/command_options.h"

CommandOptions commandOptions;
