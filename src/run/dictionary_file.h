// The dictionary file: a data file's variable names kept for later runs.
#pragma once

bool LoadDictionary();
void SaveDictionary();
