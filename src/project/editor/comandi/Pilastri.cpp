// The pillar commands: modal loops of point inputs on the window's control, each under the window's
// command lock.
#include "project/editor/comandi/Pilastri.h"

#include "core/modLingua.h"
#include "drawing/BuildingOutline.h"
#include "drawing/DrawingCursor.h"
#include "drawing/DrawingRecords.h"
#include "drawing/ImpostazioniDisegno.h"
#include "drawing/PlaneGeometry.h"
#include "platform/cad/DrawingControl.h"
#include "project/editor/PlanEditor.h"
#include "project/editor/comandi/TabellaComandi.h"

#include <cstdint>
#include <exception>
#include <vector>

using modLingua::Testo;
using namespace DrawingCursor;

namespace {

const QString Pilastro = QStringLiteral("PILASTRO");
// The layer number of "PILASTRO" in the main database: the pillars are the entities on it.
const QString LayerPilastri = QStringLiteral("3");
// Half the side of a pick copy, in drawing units whatever the drawing units per metre.
constexpr double MezzoLatoCopia = 0.25;
// The pick aperture of the pillar pick, in pixels of the current zoom.
constexpr int AperturaScelta = 20;
// How long a refusal or a failed pick stays in the prompt line.
constexpr int DurataMessaggio = 500;

// Counts the prompts these commands write. The prompt line is the main window's one status bar, so
// the count is the process's: a message's timer puts the next prompt back only when no prompt of these
// commands was written since (a cancelled loop has cleared the line, another command has its own).
std::uint64_t promptScritti = 0;

void scriviPrompt(PlanEditor& editor, const QString& testo) {
    ++promptScritti;
    editor.host().ScriviStato(testo);
}

// Shows `messaggio` and, after the pause, `poi`, unless another prompt of these commands came first or
// `ancoraValido` says no. It never blocks: the next point input may already wait, and a point given
// meanwhile counts.
template <typename Condizione>
void mostraPerUnMomento(PlanEditor& editor, const QString& messaggio, const QString& poi,
                        Condizione ancoraValido) {
    scriviPrompt(editor, messaggio);
    const std::uint64_t questo = promptScritti;
    editor.host().Temporizza(DurataMessaggio, [&editor, questo, poi, ancoraValido] {
        if (promptScritti == questo && ancoraValido()) {
            scriviPrompt(editor, poi);
        }
    });
}

// The command lock for the length of one pillar command: the side bar and the plan menus locked when
// it starts; at its end, whatever the end, the control closed, the prompt line cleared (unless a
// message is left to clear itself) and the window unlocked.
class BloccoComandi {
public:
    explicit BloccoComandi(PlanEditor& editor)
        : editor_(editor), eccezioniInCorso_(std::uncaught_exceptions()) {
        editor_.host().BloccaComandi(true);
    }
    BloccoComandi(const BloccoComandi&) = delete;
    BloccoComandi& operator=(const BloccoComandi&) = delete;

    // The prompt line holds a message that its own timer clears.
    void lasciaMessaggio() { pulisciPrompt_ = false; }

    ~BloccoComandi() noexcept(false) {
        const bool fallito = std::uncaught_exceptions() > eccezioniInCorso_;
        try {
            if (editor_.DBC().isOpen()) {
                closeDatabase(editor_.DBC());
            }
            if (pulisciPrompt_ || fallito) {
                scriviPrompt(editor_, QString());
            }
            editor_.host().BloccaComandi(false);
        } catch (...) {
            // The failure that ended the command is the one to report; one while unlocking after it
            // would only hide it.
            if (!fallito) {
                throw;
            }
        }
    }

private:
    PlanEditor& editor_;
    const int eccezioniInCorso_;
    bool pulisciPrompt_ = true;
};

// A point from the user with the main database open, as the plan's modal inputs take it; true only
// when a point was given (code 13).
bool chiediPunto(PlanEditor& editor, double& x, double& y) {
    DrawingControl& dbc = editor.DBC();
    openDatabase(dbc, editor.contesto().NomeDBGraficoMAIN);
    dbc.GetPoint(QString(), x, y);
    closeDatabase(dbc);
    return dbc.LastInputCode() == DrawingControl::InputPoint;
}

void agganciaSeSnap(PlanEditor& editor, double& x, double& y) {
    const ImpostazioniDisegno& d = editor.piano().Disegno();
    if (d.SnapAttivo) {
        PlaneGeometry::AgganciaAllaGriglia(x, y, d.PrimoNodoSnapX, d.PrimoNodoSnapY, d.PassoHSnap,
                                           d.PassoVSnap, d.UnitaDisegno);
    }
}

bool dentroIlLocale(PlanEditor& editor, double x, double y) {
    PlanContext& ctx = editor.contesto();
    return BuildingOutline::PuntoInternoLocali(ctx, ctx.NomeDBGraficoMAIN, x, y, 1) == 1;
}

struct PilastroDaScegliere {
    QString id;
    double x = 0, y = 0;
};

// Every pillar of the main database with its insertion point; a coordinate that is not a number
// reads as 0.
std::vector<PilastroDaScegliere> elencoPilastri(DrawingControl& dbc, const QString& main) {
    std::vector<PilastroDaScegliere> elenco;
    openDatabase(dbc, main);
    dbc.Seek(QStringLiteral("E"));
    while (inSection(dbc, QStringLiteral("E"))) {
        if (dbc.GetField(QStringLiteral("LAYER")).trimmed() == LayerPilastri) {
            elenco.push_back(
                {dbc.GetField(QStringLiteral("ID")).trimmed(), field(dbc, "VX1"), field(dbc, "VY1")});
        }
        dbc.Skip(1);
    }
    closeDatabase(dbc);
    return elenco;
}

// The pick steps shared by delete and move: the point from the user, unsnapped, then the pillar near
// it. Empty when the input was not a point or no pillar lies there (the message is then shown and
// left to clear itself).
QString scegliPilastro(PlanEditor& editor, BloccoComandi& blocco, int prompt) {
    scriviPrompt(editor, Testo(prompt));
    double x = 0, y = 0;
    if (!chiediPunto(editor, x, y)) {
        return {};
    }
    const QString id = ComandoPilastri::TrovaPilastro(editor, x, y);
    if (id.isEmpty()) {
        blocco.lasciaMessaggio();
        mostraPerUnMomento(editor, Testo(642), QString(), [&editor] {
            // Cleared only while the plan is idle: a command started meanwhile keeps its own prompt.
            return !editor.ComandoArmato() && !editor.inputModaleInCorso();
        });
    }
    return id;
}

} // namespace

void Avvii::mnDisegnaPilastri(PlanEditor& editor) {
    // A menu item reached while another modal input waits does nothing, as every plan item.
    if (!editor.inputModaleInCorso()) {
        ComandoPilastri(editor, ComandoPilastri::Azione::Disegna).esegui();
    }
}

void Avvii::mnCancellaPilastri(PlanEditor& editor) {
    if (!editor.inputModaleInCorso()) {
        ComandoPilastri(editor, ComandoPilastri::Azione::Cancella).esegui();
    }
}

void Avvii::mnSpostaPilastro(PlanEditor& editor) {
    if (!editor.inputModaleInCorso()) {
        ComandoPilastri(editor, ComandoPilastri::Azione::Sposta).esegui();
    }
}

void ComandoPilastri::esegui() {
    // However the loop ends, a refusal's reason is no longer to give way to its prompt.
    struct DimenticaRifiuto {
        ComandoPilastri& comando;
        ~DimenticaRifiuto() { comando.dimenticaRifiuto(); }
    } dimentica{*this};
    switch (azione_) {
    case Azione::Disegna:
        disegna();
        break;
    case Azione::Cancella:
        cancella();
        break;
    case Azione::Sposta:
        sposta();
        break;
    }
}

void ComandoPilastri::disegna() {
    PlanEditor& editor = this->editor();
    DrawingControl& dbc = editor.DBC();
    BloccoComandi blocco(editor);
    scriviPrompt(editor, Testo(639));
    double x = 0, y = 0;
    while (chiediPunto(editor, x, y)) {
        agganciaSeSnap(editor, x, y);
        if (dentroIlLocale(editor, x, y)) {
            const PlanContext& ctx = editor.contesto();
            openDatabase(dbc, ctx.NomeDBGraficoMAIN);
            dbc.SetCurrentLayer(Pilastro);
            dbc.InsertBlock(QString(), Pilastro, x, y, ctx.UnitaDisegno, ctx.UnitaDisegno, 0, QString());
            // Shown at once in its own colour: the view is not regenerated for each pillar.
            dbc.HighlightEntity(dbc.GetField(QStringLiteral("ID")).trimmed(), 256);
            closeDatabase(dbc);
        } else {
            rifiutaPunto(Testo(640), Testo(639));
        }
    }
}

void ComandoPilastri::cancella() {
    PlanEditor& editor = this->editor();
    DrawingControl& dbc = editor.DBC();
    BloccoComandi blocco(editor);
    const QString id = scegliPilastro(editor, blocco, 641);
    if (id.isEmpty()) {
        return;
    }
    openDatabase(dbc, editor.contesto().NomeDBGraficoMAIN);
    // A pillar that is no longer there is skipped without a word.
    dbc.Seek(QStringLiteral("E") + id);
    if (dbc.Found()) {
        dbc.DeleteRecord();
    }
    dbc.Pack();
    closeDatabase(dbc);
    editor.piano().RidisegnaTutto();
}

void ComandoPilastri::sposta() {
    PlanEditor& editor = this->editor();
    DrawingControl& dbc = editor.DBC();
    BloccoComandi blocco(editor);
    const QString id = scegliPilastro(editor, blocco, 643);
    if (id.isEmpty()) {
        return;
    }
    scriviPrompt(editor, Testo(644));
    double x = 0, y = 0;
    // A second input ended without a point moves nothing; the plan is redrawn all the same.
    if (chiediPunto(editor, x, y)) {
        agganciaSeSnap(editor, x, y);
        // A point outside the outline leaves the pillar where it was, without a word.
        if (dentroIlLocale(editor, x, y)) {
            openDatabase(dbc, editor.contesto().NomeDBGraficoMAIN);
            dbc.Seek(QStringLiteral("E") + id);
            if (dbc.Found()) {
                setNumber(dbc, "VX1", x);
                setNumber(dbc, "VY1", y);
            }
            closeDatabase(dbc);
        }
    }
    editor.piano().RidisegnaTutto();
}

QString ComandoPilastri::TrovaPilastro(PlanEditor& editor, double x, double y) {
    DrawingControl& dbc = editor.DBC();
    const PlanContext& ctx = editor.contesto();
    const std::vector<PilastroDaScegliere> elenco = elencoPilastri(dbc, ctx.NomeDBGraficoMAIN);
    const QString appoggio = ctx.NomeDBGraficoAPP;
    const auto svuota = [&] {
        DrawingRecords::SvuotaDatabaseAppoggio(dbc, appoggio);
        closeDatabase(dbc);
    };

    QString id;
    try {
        openDatabase(dbc, appoggio);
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
        closeDatabase(dbc);
    } catch (...) {
        // The copies must not outlive the pick; a second failure while removing them would only hide
        // the first, which is the one to report.
        try {
            svuota();
        } catch (...) {
        }
        throw;
    }
    svuota();
    return id;
}
