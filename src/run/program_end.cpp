#include "run/program_end.h"

void EndProgram(int exitCode) { throw ProgramEnd{exitCode}; }
