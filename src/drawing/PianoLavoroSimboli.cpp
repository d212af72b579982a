// The plan's operations on pillars and door units, and the point input and outline test their
// commands share: each opens the drawing it works on through the plan, once per step.
#include "drawing/BuildingOutline.h"
#include "drawing/DrawingCursor.h"
#include "drawing/DrawingRecords.h"
#include "drawing/PianoLavoro.h"
#include "drawing/PipeDeletion.h"
#include "platform/cad/DrawingControl.h"

#include <vector>

using namespace DrawingCursor;

namespace {

const QString Pilastro = QStringLiteral("PILASTRO");
// The layer number of "PILASTRO" in the main drawing: the pillars are the entities on it.
const QString LayerPilastri = QStringLiteral("3");
// Half the side of a pick copy, in drawing units whatever the drawing units per metre.
constexpr double MezzoLatoCopia = 0.25;
// The pick aperture of the pillar pick, in pixels of the current zoom.
constexpr int AperturaScelta = 20;
constexpr int ColoreProprio = 256;

struct PilastroDaScegliere {
    QString id;
    double x = 0, y = 0;
};

// Every pillar of the open main drawing with its insertion point; a coordinate that is not a number
// reads as 0.
std::vector<PilastroDaScegliere> elencoPilastri(DrawingControl& dbc) {
    std::vector<PilastroDaScegliere> elenco;
    dbc.Seek(QStringLiteral("E"));
    while (inSection(dbc, QStringLiteral("E"))) {
        if (dbc.GetField(QStringLiteral("LAYER")).trimmed() == LayerPilastri) {
            elenco.push_back(
                {dbc.GetField(QStringLiteral("ID")).trimmed(), field(dbc, "VX1"), field(dbc, "VY1")});
        }
        dbc.Skip(1);
    }
    return elenco;
}

} // namespace

class PianoLavoro::Uso {
public:
    Uso(PianoLavoro& piano, DisegnoPiano disegno) : piano_(piano), dbc_(piano.apri(disegno)) {}
    ~Uso() {
        if (!lasciato_) {
            try {
                piano_.lascia();
            } catch (...) {
                // See the header: the operation's own failure is on its way.
            }
        }
    }
    Uso(const Uso&) = delete;
    Uso& operator=(const Uso&) = delete;

    DrawingControl& dbc() { return dbc_; }
    void lascia() {
        lasciato_ = true;
        piano_.lascia();
    }

private:
    PianoLavoro& piano_;
    DrawingControl& dbc_;
    bool lasciato_ = false;
};

// ------------------------------------------------------------------ point input and outline

bool PianoLavoro::ChiediPunto(DisegnoPiano disegno, double& x, double& y) {
    Uso uso(*this, disegno);
    uso.dbc().GetPoint(QString(), x, y);
    uso.lascia();
    return uso.dbc().LastInputCode() == DrawingControl::InputPoint;
}

bool PianoLavoro::PuntoNelContorno(double x, double y) {
    const std::vector<VerticePoligono> contorno = Contorno();
    // Fewer than three vertices enclose nothing: the working drawing is not even opened.
    if (contorno.size() < 3) {
        return false;
    }
    Uso appoggio(*this, DisegnoPiano::Appoggio);
    const int dentro = BuildingOutline::PuntoInternoLocali(appoggio.dbc(), contorno, x, y, 1);
    appoggio.lascia();
    return dentro == 1;
}

// ------------------------------------------------------------------ pillars

QString PianoLavoro::AggiungiPilastro(double x, double y) {
    Uso main(*this, DisegnoPiano::Main);
    DrawingControl& dbc = main.dbc();
    const double u = disegno_.UnitaDisegno;
    dbc.SetCurrentLayer(Pilastro);
    dbc.InsertBlock(QString(), Pilastro, x, y, u, u, 0, QString());
    const QString id = dbc.GetField(QStringLiteral("ID")).trimmed();
    dbc.HighlightEntity(id, ColoreProprio);
    main.lascia();
    return id;
}

QString PianoLavoro::PilastroVicino(double x, double y) {
    Uso main(*this, DisegnoPiano::Main);
    const std::vector<PilastroDaScegliere> elenco = elencoPilastri(main.dbc());
    main.lascia();

    QString id;
    try {
        Uso appoggio(*this, DisegnoPiano::Appoggio);
        DrawingControl& dbc = appoggio.dbc();
        // The copies are squares of a fixed size in drawing units, so that the aperture alone decides
        // how near a click must be, whatever the drawing units per metre.
        dbc.SetCurrentLayer(QStringLiteral("0"));
        dbc.BeginBlock(Pilastro);
        const double h = MezzoLatoCopia;
        dbc.AddLine(QString(), -h, -h, h, -h);
        dbc.AddLine(QString(), h, -h, h, h);
        dbc.AddLine(QString(), h, h, -h, h);
        dbc.AddLine(QString(), -h, h, -h, -h);
        dbc.EndBlock();
        // Each copy carries its pillar's id, so the entity found names the pillar.
        for (const PilastroDaScegliere& p : elenco) {
            dbc.InsertBlock(p.id, Pilastro, p.x, p.y, 1, 1, 0, QString());
        }
        dbc.SetPickAperture(AperturaScelta);
        dbc.FindNearest(x, y, 0);
        if (dbc.Found()) {
            id = dbc.GetField(QStringLiteral("ID")).trimmed();
        }
        DrawingRecords::SvuotaAppoggioAperto(dbc);
        appoggio.lascia();
    } catch (...) {
        // The copies must not outlive the pick; a second failure while removing them would only hide
        // the first, which is the one to report.
        try {
            Uso appoggio(*this, DisegnoPiano::Appoggio);
            DrawingRecords::SvuotaAppoggioAperto(appoggio.dbc());
            appoggio.lascia();
        } catch (...) {
        }
        throw;
    }
    return id;
}

// ------------------------------------------------------------------ door units

USP::EntitaUSP PianoLavoro::AggiungiUSP(double x, double y, const QString& testo) {
    Uso termo(*this, DisegnoPiano::Termo);
    const USP::EntitaUSP entita =
        USP::DisegnaUSP(termo.dbc(), x, y, disegno_.UnitaDisegno, disegno_.DimTestoTermo, testo);
    termo.lascia();
    return entita;
}

void PianoLavoro::CancellaUSP(const USP::EntitaUSP& entita) {
    Uso termo(*this, DisegnoPiano::Termo);
    DrawingControl& dbc = termo.dbc();
    dbc.UseKeyOrder();
    for (const QString& id : {entita.simbolo, entita.testo, entita.mandata, entita.ritorno}) {
        if (seekEntity(dbc, id)) {
            dbc.DeleteRecord();
        }
    }
    dbc.Pack();
    termo.lascia();
}

bool PianoLavoro::SpostaEtichetta(DisegnoPiano disegno, const QString& id, double x, double y,
                                  double rotazione) {
    Uso uso(*this, disegno);
    DrawingControl& dbc = uso.dbc();
    const bool trovata = seekEntity(dbc, id);
    if (trovata) {
        setNumber(dbc, "VY1", y);
        setNumber(dbc, "VX1", x);
        // A text's angle is its second point's x.
        setNumber(dbc, "VX2", rotazione);
    }
    uso.lascia();
    return trovata;
}

bool PianoLavoro::ImpostaTestoEntita(DisegnoPiano disegno, const QString& id, const QString& testo) {
    Uso uso(*this, disegno);
    DrawingControl& dbc = uso.dbc();
    const bool trovata = seekEntity(dbc, id);
    if (trovata) {
        dbc.SetField(QStringLiteral("TEXT"), testo);
    }
    uso.lascia();
    return trovata;
}

bool PianoLavoro::CancellaTuboSuAttacco(const QString& idAttacco) {
    if (!db_) {
        return false;
    }
    Uso main(*this, DisegnoPiano::Main);
    const bool cancellato =
        PipeDeletion::CancellaTuboUSP(main.dbc(), *db_, idAttacco, NomeDisegno(DisegnoPiano::Termo));
    main.lascia();
    return cancellato;
}
