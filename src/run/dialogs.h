// The dialogs that define a data set and a run.
#pragma once

void DefineDataFile();
void DefineRunOptions(bool sameFile);
