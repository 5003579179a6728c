/*
 * Defines the one shared options object, from which the data reader takes its strata variable.
 */
#include "run/command_options.h"

CommandOptions commandOptions;
