#pragma once

#include <QList>
#include <QString>
#include <cstdint>

class mProgetto;
class QMenu;

// The parts of the project window that later work builds: the window calls them at their places, and
// each does here only what keeps the window whole until its real body arrives (most do nothing).
// Replace a body; keep the call.
namespace SegnapostiProgetto {

// General-data page: its controls from DatiGenerali and back, the fluid, diffuser and series combos
// and the fluid combo's handler (pages). Nothing yet.
void CaricaDatiGenerali(mProgetto& finestra);
void AggiornaDatiGenerali(mProgetto& finestra);
void SelezionaTipoDiffusore(mProgetto& finestra, int indice);
void SelezionaPrimeVoci(mProgetto& finestra);
void SelezionaFluido(mProgetto& finestra, int indice);
void cmbFluido_Click(mProgetto& finestra);

// The side bar's page switch (pages). Until then button 0 shows the general-data frame and sets page
// 1; the other buttons do nothing.
void sdOptions_BtnClick(mProgetto& finestra, int indice, const QString& chiave);

// The background file check (pages): gives true with the file unchanged when it exists. Until the
// dialog that lets the user choose another file exists, a missing file comes back empty (no
// background) and nothing is stored.
bool ControllaFileDiSfondo(mProgetto& finestra, QString& file, bool vettoriale);

// Relabelling beyond the side bar and the conversion of the job's stored texts (language). Nothing yet.
void CambiaLingua(mProgetto& finestra);
void ConvertiLavoroPerLingua(mProgetto& finestra, std::int16_t vecchioOffset, std::int16_t nuovoOffset);

// The saved network analyses (pipe network). Saving must stay a true no-op until the analyses can be
// rebuilt: emptying the table and writing three empty roots would lose every job's saved analyses.
void CaricaAnalisiReti(mProgetto& finestra);
void SalvaAnalisiReti(mProgetto& finestra);

// Print and the window's menus (reports, menus). Nothing yet. Save-as: the new/open dialog in
// save-as mode, then the copy of the job, which closes this window and opens the copy.
void StampaRelazioni(mProgetto& finestra);
void SalvaConNome(mProgetto& finestra);
QList<QMenu*> MenuFinestra(const mProgetto& finestra);

} // namespace SegnapostiProgetto
