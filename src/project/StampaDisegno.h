#pragma once

class FinestraLavoro;
struct PlanPrintOptions;

// Prints the plan of a project window as the print dialog's options ask, when it was closed with its
// plan button: the whole drawing area or a window picked on the plan, fitted to the page or at a scale,
// with black, white or coloured pens, with or without the background; on the printer the user chooses,
// or into a PDF file.
//
// The window is left on page 2. The print paints a picture of its own in the printing look (grid off,
// zones as outlines, the pens chosen): the window's flags, the plan's drawings, the control's palette
// and what the screen shows are neither changed nor painted again. A long print shows the busy pointer
// at once and its progress after half a second, with a Cancel that drops the document. A PDF appears at
// its path only once it is complete: an abandoned, stopped or failed one leaves an earlier file as it
// was.
void StampaDisegno(FinestraLavoro& finestra, const PlanPrintOptions& opzioni);
