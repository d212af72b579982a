#include "project/OspiteRelazioni.h"

#include "platform/cad/DrawingControl.h"
#include "project/FrameDatiGenerali.h"
#include "project/GriglieFinestra.h"
#include "project/PagineFinestra.h"
#include "project/mProgetto.h"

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
bool OspiteRelazioni::ImpostaEvidenziaZona(bool attiva) {
    return std::exchange(f_.EvidenziaZona, attiva);
}
std::int16_t OspiteRelazioni::GetOpzioneSfondo() const {
    return f_.GetOpzioneSfondo();
}
QString OspiteRelazioni::GetNomeFileSfondo() const {
    return f_.GetNomeFileSfondo();
}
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
    return f_.IDBloccoTermostriscia();
}
QString OspiteRelazioni::IDBloccoVentorSoffitto() const {
    return f_.IDBloccoVentorSoffitto();
}
QString OspiteRelazioni::IDBloccoVentorSoffittoTarvo() const {
    return f_.IDBloccoVentorSoffittoTarvo();
}
QString OspiteRelazioni::IDBloccoVentorParete() const {
    return f_.IDBloccoVentorParete();
}
QString OspiteRelazioni::IDBloccoAttacco() const {
    return f_.IDBloccoAttacco();
}
QString OspiteRelazioni::IDBloccoPilastro() const {
    return f_.IDBloccoPilastro();
}
QString OspiteRelazioni::IDBloccoCentrale() const {
    return f_.IDBloccoCentrale();
}
QString OspiteRelazioni::IDBloccoVentorUSP() const {
    return f_.IDBloccoVentorUSP();
}

QImage OspiteRelazioni::VistaDisegno() const {
    return f_.DBC() ? f_.DBC()->renderImage() : QImage();
}
void OspiteRelazioni::ZonePrimaRiga() {
    f_.griglie().selezionaPrimaRiga(f_.griglie().grdDatiZone());
}
