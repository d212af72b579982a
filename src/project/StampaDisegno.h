#pragma once

class FinestraLavoro;
struct PlanPrintOptions;

// Prints the plan of a project window as the print dialog's options ask, when it was closed with its
// plan button: the whole drawing area or a window picked on the plan, fitted to the page or at a scale,
// with black, white or coloured pens, with or without the background; on the printer the user chooses,
// or into a PDF file.
//
// The window is left on page 2. From the moment the plan is switched to its printing look (grid off,
// zones as outlines, no highlight) the window's grid flag, zone codes, highlight flag, the control's
// palette and its background display are given back however the print ends (the program's Abort
// excepted). A PDF appears at its path only once it is complete: an abandoned or failed one leaves an
// earlier file as it was.
void StampaDisegno(FinestraLavoro& finestra, const PlanPrintOptions& opzioni);
