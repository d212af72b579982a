#pragma once

#include <QString>

class DrawingStore;

// The four drawing databases of a job and what each holds right after it is made: their layers (whose
// order fixes their numbers, which the rest of the program relies on), their blocks with the exact
// geometry of the symbols, and their text styles. Block geometry is in metres around the insertion
// point; every insert is scaled by the job's drawing units per metre.
//
// Each function works on the window's drawing control and replaces whatever database was at `path`
// (folder/NAME, no extension): everything drawn in it before is lost. The database is closed on
// return. Nothing is trapped: a failure of the control reaches the caller.
namespace DatabaseGrafici {

// Names of the main database's layers, in creation order (layer n is the n-th of these).
inline constexpr const char* LayerMain[] = {
    "0",      "LOCALE",  "MODIFICA", "PILASTRO",     "ZONA",          "VESTIZIONE",    "ANDATARITORNO",
    "ANDATA", "RITORNO", "ABBINATI", "NUMERIANDATA", "NUMERIRITORNO", "LineeVentilari"};

// The ids the control gave the main database's blocks, without surrounding blanks.
struct BlocchiMain {
    QString pilastro; // PILASTRO
    QString centrale; // CENTRALE
};

// DBCMain: thirteen layers, the blocks PILASTRO and CENTRALE and the text styles STILE1, NUMERIANDATA
// and NUMERIRITORNO. The caller stores the ids.
BlocchiMain CreaDatabaseMain(DrawingStore& dbc, const QString& path);

// DBCAppoggio, the working database: layers LINEA, CROCE and LineeVentilari, and the ghost copies of
// the symbols that are moved on the plan (CENTRALE without its connection point, TERMOSTRISCIA,
// VENTILAROSC, VENTILAROSA, VENTILAROP, VENTILAROSBP). Their ids are not kept.
// Its blocks are written at once, although the working database's other changes wait for the window
// to close: the commands that move symbols insert them from the first step on.
void CreaDatabaseAppoggio(DrawingStore& dbc, const QString& path);

// DBCAppoggio at a job's opening: the layers and ghost blocks CreaDatabaseAppoggio makes, those it
// lacks defined again (a crash before its first write left it without them), or the whole database
// made anew when it is missing. Written at once when anything was added, and left as it is otherwise.
// Gives whether anything was added.
bool CompletaDatabaseAppoggio(DrawingStore& dbc, const QString& path);

// DBCGrid: the one layer "0"; the grid lines are drawn afterwards (Griglia::DisegnaGriglia).
void CreaDatabaseGrid(DrawingStore& dbc, const QString& path);

// The ids the control gave the unit-heater database's definitions, without surrounding blanks.
struct BlocchiTermo {
    QString termostriscia;       // TERMOSTRISCIA
    QString ventorSoffitto;      // VENTILAROSC
    QString ventorSoffittoTarvo; // VENTILAROSA
    QString ventorParete;        // VENTILAROP
    QString ventorUSP;           // VENTILAROSBP
    QString attacco;             // ATTACCO
    QString stileTesto;          // text style NUMERITERMO
};

// DBCTermo: layers "0", NUMERITERMOSTRISCE and LineeVentilari; the symbol blocks of the working
// database's copies plus ATTACCO (a circle and the connection point at the insertion point, both with
// colour "0"); the text style NUMERITERMO.
BlocchiTermo CreaDatabaseTermo(DrawingStore& dbc, const QString& path);

} // namespace DatabaseGrafici
