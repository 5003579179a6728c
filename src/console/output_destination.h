// The report destination: the screen ("CON"), the printer ("PRN") or a file.
#pragma once

void AskOutputDestination();
void OpenReport();
void FinishReport();
