#pragma once

#include <QString>
#include <functional>

class mMain;

// The start-up procedure: the logo window (which reads the settings), a pause of 2000 ms that keeps
// the event loop running, then the maximised main window. `rigaDiComando` is the program's command-line
// text (a job folder to open). `aperta` is called with the main window once it is shown.
void Main(const QString& rigaDiComando, std::function<void(mMain&)> aperta = {});

// The logo's pause, in milliseconds.
inline constexpr int PausaLogoMs = 2000;
