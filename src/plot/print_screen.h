// The print-screen of the plot: the graphics screen as a picture for the
// printer, handed over while the plot is shown; the outcome is told on
// the text screen once the plot has closed.
#pragma once

void PrintScreen();
// Says where the picture went when it did not simply go to the printer.
void TellPrintScreenResult();
