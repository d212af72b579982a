#pragma once

#include "core/modConversione.h"
#include "platform/cad/DrawingStore.h"

// The drawing-database steps of a job's conversion, on a drawing control of their own that no window
// shows (DBC): one drawing database at a time is open in it.
class mDBCAppoggio : public modConversione::PassiGrafici {
public:
    mDBCAppoggio();
    ~mDBCAppoggio() override;

    // Walks the block definitions of the plan (DBCMain) for the plant (CENTRALE) and pillar (PILASTRO)
    // blocks; a later block of the same name replaces an earlier one.
    modConversione::IdBlocchi CercaIDBlocchi(const QString& cartella) override;
    // Adds the layer "LineeVentilari" and the door-unit block "VENTILAROSBP" to DBCTermo, then to
    // DBCAppoggio, and closes them (written); gives the id of the block in DBCTermo.
    QString ConvertiDatabase(const QString& cartella) override;
    void Dimentica(const QString& cartella) override;

    DrawingStore DBC;

private:
    void aggiungiBloccoUSP();
};
