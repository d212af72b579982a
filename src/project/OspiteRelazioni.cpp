/*
 * Answers what the reports ask about a project window by passing each question to the window, its
 * plan, its general-data page or its grids. Nothing is stored here, so an answer reflects the
 * window at the moment of the call. ImpostaEvidenziaZona and ZonePrimaRiga also act on the window:
 * the first changes a flag, the second a grid's selection.
 */
#include "project/OspiteRelazioni.h"

#include "drawing/PianoLavoro.h"
#include "platform/cad/DrawingControl.h"
#include "project/FinestraLavoro.h"
#include "project/FrameDatiGenerali.h"
#include "project/GriglieFinestra.h"
#include "project/PagineFinestra.h"

#include <QComboBox>
#include <utility>

QString OspiteRelazioni::Caption() const {
    return f_.Caption();
}
QString OspiteRelazioni::NomeDirLavoro() const {
    return f_.NomeDirLavoro();
}
QString OspiteRelazioni::NomeFileLavoro() const {
    return f_.NomeFileLavoro();
}
QString OspiteRelazioni::NomeDBGraficoMAIN() const {
    return f_.piano().percorsi().NomeDBGraficoMAIN;
}
QString OspiteRelazioni::NomeDBGraficoTERMO() const {
    return f_.piano().percorsi().NomeDBGraficoTERMO;
}
std::shared_ptr<Database> OspiteRelazioni::database() const {
    return f_.database();
}
// Returns the previous value so that the caller can put it back: if the flag was true, a call with
// false returns true, to be passed in again afterwards. No redraw is started here.
bool OspiteRelazioni::ImpostaEvidenziaZona(bool attiva) {
    return std::exchange(f_.EvidenziaZona, attiva);
}
std::int16_t OspiteRelazioni::GetOpzioneSfondo() const {
    return f_.piano().Disegno().OpzioneSfondo;
}
QString OspiteRelazioni::GetNomeFileSfondo() const {
    return f_.piano().Disegno().NomeFileSfondo;
}
// Taken from the list on the page, not from the job's database; -1 means that no entry is chosen.
// The next two work alike.
int OspiteRelazioni::IndiceParete() const {
    return f_.pagineFinestra().frameDatiGenerali()->cmbParete()->currentIndex();
}
int OspiteRelazioni::IndiceSoffitto() const {
    return f_.pagineFinestra().frameDatiGenerali()->cmbSoffitto()->currentIndex();
}
int OspiteRelazioni::IndiceTipoDiffusore() const {
    return f_.pagineFinestra().frameDatiGenerali()->cmbTipoDiffusore()->currentIndex();
}
QString OspiteRelazioni::IDBloccoTermostriscia() const {
    return f_.piano().blocchi().Termostriscia;
}
QString OspiteRelazioni::IDBloccoVentorSoffitto() const {
    return f_.piano().blocchi().VentorSoffitto;
}
QString OspiteRelazioni::IDBloccoVentorSoffittoTarvo() const {
    return f_.piano().blocchi().VentorSoffittoTarvo;
}
QString OspiteRelazioni::IDBloccoVentorParete() const {
    return f_.piano().blocchi().VentorParete;
}
QString OspiteRelazioni::IDBloccoAttacco() const {
    return f_.piano().blocchi().Attacco;
}
QString OspiteRelazioni::IDBloccoPilastro() const {
    return f_.piano().blocchi().Pilastro;
}
QString OspiteRelazioni::IDBloccoCentrale() const {
    return f_.piano().blocchi().Centrale;
}
QString OspiteRelazioni::IDBloccoVentorUSP() const {
    return f_.piano().blocchi().VentorUSP;
}

// Without a drawing control the result is a null image, which the caller can recognise with
// isNull().
QImage OspiteRelazioni::VistaDisegno() const {
    return f_.DBC() ? f_.DBC()->renderImage() : QImage();
}
void OspiteRelazioni::ZonePrimaRiga() {
    f_.griglie().selezionaPrimaRiga(f_.griglie().grdDatiZone());
}
