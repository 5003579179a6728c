// The plot's print-screen.
#include "plot/print_screen.h"

// Placeholder until the printer path lands: replaced before hand-over.
void PrintScreen() {}
void TellPrintScreenResult() {}
